// Documents read as the framework's parser reads them, also where an attribute holds many
// character references, which that parser reads in a time that grows with their square.
#include "core/storage/XmlReading.h"
#include "support/HangBound.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using namespace storage;

namespace
{
    /** Enough references that the value is decoded apart from the framework's parser. */
    juce::String many (const juce::String& unit) { return juce::String::repeatedString (unit, 100); }

    struct DocumentCase
    {
        const char* name;
        juce::String text;

        friend void PrintTo (const DocumentCase& c, std::ostream* out) { *out << c.name; }
    };

    std::vector<DocumentCase> documents()
    {
        using TestHelpers::utf8;
        return {
            { "LineBreaks", "<HLVS fmt=\"1\"><EXTRA id=\"note\" value=\"" + many ("Glue&#10;") + "\"/></HLVS>" },
            { "EveryNamedReference", "<HLVS><EXTRA value=\"" + many ("&amp;&lt;&gt;&quot;&apos;&AMP;&Quot;x") + "\"/></HLVS>" },
            { "NumbersAndOtherScripts",
              utf8 ("<HLVS><EXTRA value=\"") + many (utf8 ("\xc3\xa9&#233;&#xE9;&#x1F600;&#26085;\xe6\x97\xa5")) + "\"/></HLVS>" },
            { "SingleQuotesAroundDoubleOnes", "<HLVS><EXTRA value='" + many ("\"&apos;&#10;") + "' id='x'/></HLVS>" },
            { "ValuesAroundIt", "<HLVS a=\"1\"><PARAM id=\"r\" value=\"2\"/><EXTRA id=\"n\" value=\"" + many ("a&#13;&#10;")
                                    + "\" b='&lt;'/><EXTRA id=\"t\" value=\"" + many ("&amp;") + "\"/></HLVS>" },
            { "CommentsCdataAndInstructions", "<?xml version=\"1.0\"?><!-- a \"quote' --><HLVS><!-- x=\"&amp;\" -->"
                                              "<![CDATA[ \" ' > ]]><EXTRA value=\"" + many ("&#10;") + "\"/><?pi \"?></HLVS>" },
            { "TextBetweenElements",
              "<HLVS>text \" with ' quotes &gt; and more<EXTRA value=\"" + many ("&#9;") + "\">inner &amp; text</EXTRA></HLVS>" },
            // Left to the framework's parser, which reads these in its own way:
            { "SameAttributeTwice", "<HLVS><EXTRA value=\"short\" value=\"" + many ("&#10;") + "\"/></HLVS>" },
            { "ZeroCharacter", "<HLVS><EXTRA value=\"" + many ("&#10;") + "&#0;\"/></HLVS>" },
            { "Surrogate", "<HLVS><EXTRA value=\"" + many ("&#10;") + "&#xD800;\"/></HLVS>" },
            { "BeyondUnicode", "<HLVS><EXTRA value=\"" + many ("&#10;") + "&#99999999;\"/></HLVS>" },
            { "UnknownEntity", "<HLVS><EXTRA value=\"" + many ("&#10;") + "&nbsp;\"/></HLVS>" },
            { "DocumentType", "<!DOCTYPE HLVS [<!ENTITY e \"x\">]><HLVS><EXTRA value=\"" + many ("&#10;") + "&e;\"/></HLVS>" },
            { "UnclosedValue", "<HLVS><EXTRA value=\"" + many ("&#10;") },
            { "LooksLikeTheStandIn", "<HLVS><EXTRA a=\"halvessa-decoded-value-0\" value=\"" + many ("&#10;") + "\"/></HLVS>" },
        };
    }

    juce::String describe (const juce::XmlElement* element)
    {
        return element == nullptr ? juce::String ("(none)") : element->toString (juce::XmlElement::TextFormat().withoutHeader());
    }
}

class XmlReadingDocuments : public ::testing::TestWithParam<DocumentCase>
{
};

TEST_P (XmlReadingDocuments, ReadAsTheFrameworksParserReadsThem)
{
    const auto& text = GetParam().text;
    const auto expected = juce::parseXML (text);
    const auto read = parseXmlText (text);
    ASSERT_EQ (read == nullptr, expected == nullptr) << describe (read.get());
    EXPECT_EQ (describe (read.get()), describe (expected.get()));
}

INSTANTIATE_TEST_SUITE_P (Documents, XmlReadingDocuments, ::testing::ValuesIn (documents()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (XmlReading, AValueOfAMegabyteOfLinesIsReadAtOnce)
{
    constexpr int lines = 200000; // five bytes of text each, nine in the file
    const auto value = juce::String::repeatedString ("Glue\n", lines);
    juce::XmlElement root ("HLVS");
    root.createNewChildElement ("EXTRA")->setAttribute ("value", value);
    const auto text = root.toString();

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto read = parseXmlText (text);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, HangBound::ms (1000.0)) << "it took seconds";
    ASSERT_NE (read, nullptr);
    ASSERT_NE (read->getFirstChildElement(), nullptr);
    EXPECT_EQ (read->getFirstChildElement()->getStringAttribute ("value"), value);
}

TEST (XmlReading, TheContainerIsReadAsTheProcessorsReaderReadsIt)
{
    juce::XmlElement root ("HLVS");
    root.setAttribute ("value", many ("&"));
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);

    const auto read = readXmlContainer (block.getData(), block.getSize());
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&root, false));

    // Cut short, its length says more than there is: what there is, is read.
    EXPECT_EQ (readXmlContainer (block.getData(), block.getSize() - 3) == nullptr,
               juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize() - 3) == nullptr);
    EXPECT_EQ (readXmlContainer (block.getData(), 8), nullptr) << "nothing after the header";
    auto bytes = static_cast<char*> (block.getData());
    bytes[0] = 'X';
    EXPECT_EQ (readXmlContainer (block.getData(), block.getSize()), nullptr) << "not the container's magic";
}

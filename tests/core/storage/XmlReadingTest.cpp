// Documents read as the framework's parser reads them, field for field and byte for byte, also
// where an attribute holds many character references, which that parser reads in a time that
// grows with their square: every kind of reference, the ones it reports as wrong too.
#include "core/storage/PresetFile.h"
#include "core/storage/XmlReading.h"
#include "support/HangBound.h"
#include "support/StorageTestSupport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using namespace storage;

namespace
{
    /** Enough references that the parser copies the value many times over. */
    juce::String many (const juce::String& unit) { return juce::String::repeatedString (unit, 100); }

    /** A string's bytes as it holds them, unchecked: the parser keeps whatever bytes a
        reference makes. */
    std::string bytesOf (const juce::String& s) { return s.toRawUTF8(); }

    std::string describeBytes (const std::string& bytes)
    {
        constexpr size_t shown = 48;
        std::string out;
        for (size_t i = 0; i < bytes.size() && i < shown; ++i)
        {
            const auto c = (unsigned char) bytes[i];
            out += (c >= 0x20 && c < 0x7f) ? std::string (1, (char) c) : "\\x" + juce::String::toHexString ((int) c).toStdString();
        }
        return out + (bytes.size() > shown ? "... (" + std::to_string (bytes.size()) + " bytes)" : "");
    }

    std::string describeMismatch (const std::string& what, const std::string& read, const std::string& expected)
    {
        size_t at = 0;
        while (at < read.size() && at < expected.size() && read[at] == expected[at])
            ++at;
        return what + " differs from byte " + std::to_string (at) + ": read \"" + describeBytes (read.substr (at)) + "\", the parser's \""
             + describeBytes (expected.substr (at)) + "\"";
    }

    /** Where two documents differ: null or not, tag names, attributes (names, values, order,
        repeated names), text and children, every string byte for byte; empty when nowhere. */
    std::string findDifference (const juce::XmlElement* read, const juce::XmlElement* expected, const std::string& path = "document")
    {
        if ((read == nullptr) != (expected == nullptr))
            return path + (read == nullptr ? ": none read, the parser made one" : ": one read, the parser made none");
        if (read == nullptr)
            return {};

        if (bytesOf (read->getTagName()) != bytesOf (expected->getTagName()))
            return describeMismatch (path + "'s tag", bytesOf (read->getTagName()), bytesOf (expected->getTagName()));
        if (read->getNumAttributes() != expected->getNumAttributes())
            return path + ": " + std::to_string (read->getNumAttributes()) + " attributes, the parser's "
                 + std::to_string (expected->getNumAttributes());
        for (int i = 0; i < read->getNumAttributes(); ++i)
        {
            const auto where = path + "'s attribute " + std::to_string (i);
            if (bytesOf (read->getAttributeName (i)) != bytesOf (expected->getAttributeName (i)))
                return describeMismatch (where + " name", bytesOf (read->getAttributeName (i)), bytesOf (expected->getAttributeName (i)));
            if (bytesOf (read->getAttributeValue (i)) != bytesOf (expected->getAttributeValue (i)))
                return describeMismatch (where + " (" + read->getAttributeName (i).toStdString() + ")",
                                         bytesOf (read->getAttributeValue (i)), bytesOf (expected->getAttributeValue (i)));
        }

        if (read->getNumChildElements() != expected->getNumChildElements())
            return path + ": " + std::to_string (read->getNumChildElements()) + " children, the parser's "
                 + std::to_string (expected->getNumChildElements());
        for (int i = 0; i < read->getNumChildElements(); ++i)
        {
            const auto difference = findDifference (read->getChildElement (i), expected->getChildElement (i),
                                                    path + "/" + std::to_string (i) + ":" + read->getChildElement (i)->getTagName().toStdString());
            if (! difference.empty())
                return difference;
        }
        return {};
    }

    struct DocumentCase
    {
        const char* name;
        juce::String text;

        friend void PrintTo (const DocumentCase& c, std::ostream* out) { *out << c.name; }
    };

    std::vector<DocumentCase> documents()
    {
        using TestHelpers::utf8;
        const auto lines = many ("&#10;");
        return {
            { "LineBreaks", "<HLVS fmt=\"1\"><EXTRA id=\"note\" value=\"" + many ("Glue&#10;") + "\"/></HLVS>" },
            { "EveryNamedReference", "<HLVS><EXTRA value=\"" + many ("&amp;&lt;&gt;&quot;&apos;&AMP;&Quot;&lT;&gT;&APOS;x") + "\"/></HLVS>" },
            { "NumbersAndOtherScripts",
              utf8 ("<HLVS><EXTRA value=\"") + many (utf8 ("\xc3\xa9&#233;&#xE9;&#X1F600;&#26085;\xe6\x97\xa5")) + "\"/></HLVS>" },
            { "SingleQuotesAroundDoubleOnes", "<HLVS><EXTRA value='" + many ("\"&apos;&#10;") + "' id='x'/></HLVS>" },
            { "ValuesAroundIt", "<HLVS a=\"1\"><PARAM id=\"r\" value=\"2\"/><EXTRA id=\"n\" value=\"" + many ("a&#13;&#10;")
                                    + "\" b='&lt;'/><EXTRA id=\"t\" value=\"" + many ("&amp;") + "\"/></HLVS>" },
            { "OneReference", "<HLVS><EXTRA id=\"&lt;\" value=\"Warm &amp; wide\"/></HLVS>" },
            { "CommentsCdataAndInstructions", "<?xml version=\"1.0\"?><!-- a \"quote' --><HLVS><!-- x=\"&amp;\" -->"
                                              "<![CDATA[ \" ' > ]]><EXTRA value=\"" + lines + "\"/><?pi \"?></HLVS>" },
            { "CommentInsideATag", "<HLVS><EXTRA <!-- id=\"x\" --> value=\"" + lines + "\"/></HLVS>" },
            { "TextBetweenElements",
              "<HLVS>text \" with ' quotes &gt; and more<EXTRA value=\"" + many ("&#9;") + "\">inner &amp; text</EXTRA></HLVS>" },
            { "CarriageReturnsInValuesAndText", "<HLVS>a\r\nb\r<EXTRA value=\"x\r\ny\r" + lines + "\r\n\"/>\r\n</HLVS>" },
            { "SameAttributeTwice", "<HLVS><EXTRA value=\"short\" value=\"" + lines + "\"/></HLVS>" },
            { "SameAttributeTwiceBothDecoded", "<HLVS><EXTRA value=\"" + many ("a&#10;") + "\" value=\"" + many ("b&#9;") + "\"/></HLVS>" },
            { "LettersOfOtherScriptsInNames", utf8 ("<HLVS><\xc3\x89XTRA v\xc3\xa4lue=\"") + lines + "\"/></HLVS>" },

            // Numbers the parser takes as they come: 0 adds nothing, surrogates and values past
            // U+10FFFF come out as bytes that are no UTF-8, longer numbers are cut.
            { "ZeroCharacter", "<HLVS><EXTRA value=\"" + lines + "&#0;&#x0;&#00000000;\"/></HLVS>" },
            { "Surrogate", "<HLVS><EXTRA value=\"" + lines + "&#xD800;\"/></HLVS>" },
            { "SurrogatePairAsTwoReferences", "<HLVS><EXTRA value=\"" + lines + "&#xD83D;&#xDE00;&#56832;\"/></HLVS>" },
            { "BeyondUnicode", "<HLVS><EXTRA value=\"" + lines + "&#99999999;&#x110000;&#x7FFFFFFF;&#xFFFFFFFF;\"/></HLVS>" },
            { "TwelveAndThirteenDecimalDigits", "<HLVS><EXTRA value=\"" + lines + "&#999999999999;&#1234567890123;\"/></HLVS>" },
            { "NineHexDigits", "<HLVS><EXTRA value=\"" + lines + "&#x123456789;&#x0000000041;\"/></HLVS>" },
            { "HexWithoutDigitsOrWithOthers", "<HLVS><EXTRA value=\"" + lines + "&#x;&#xG1;&#X4g;&#x4 1;\"/></HLVS>" },
            { "DecimalWithOtherCharacters", "<HLVS><EXTRA value=\"" + lines + "&#1a;&#9z9;&#4 2;&#7<;\"/></HLVS>" },
            { "NoNumberAfterTheHash", "<HLVS><EXTRA value=\"" + lines + "&#;&#a;&#\"/></HLVS>" },
            { "UnknownEntity", "<HLVS><EXTRA value=\"" + lines + "&nbsp;&;&a&b;\"/></HLVS>" },

            // References that read on past the value's closing quote.
            { "NameReadAcrossTheClosingQuote", "<HLVS><EXTRA value=\"" + lines + "&x\" id=\"y;z\"/></HLVS>" },
            { "DecimalReadAcrossTheClosingQuote", "<HLVS><EXTRA value=\"" + lines + "&#1\" id=\"2;\"/></HLVS>" },
            { "HexSteppingOverTheClosingQuote", "<HLVS><EXTRA value=\"" + lines + "&#x1\" id=\"2\"/></HLVS>" },
            { "NameWithoutASemicolonAfterIt", "<HLVS value=\"" + lines + "& id=\"&#xG\"/>" },
            { "NameWithoutASemicolonInsideAnElement", "<HLVS><EXTRA value=\"" + lines + "&abc\"/></HLVS>" },

            // An error the parser reports and reads on after clears one it reported before.
            { "ReportedReferenceAfterAnError", "<HLVS><A !/><EXTRA value=\"" + lines + "&#xG;\"/></HLVS>" },
            { "ErrorAfterAReportedReference", "<HLVS><EXTRA value=\"" + lines + "&#xG;\"/><A !/></HLVS>" },

            // Values the text ends in.
            { "UnclosedValue", "<HLVS><EXTRA value=\"" + lines },
            { "UnclosedValueEndingInANumber", "<HLVS value=\"" + lines + "&#1\"" },
            { "UnclosedValueEndingInAName", "<HLVS value=\"" + lines + "&amp;" },
            { "UnclosedEmptyValue", "<HLVS value=\"" },

            // Names between elements: kept as text, or read as elements where they begin like one.
            { "NameBetweenElementsReadAsElements", "<HLVS>&<EXTRA id='x'/>;<PARAM value=\"" + lines + "\"/></HLVS>" },
            { "NameBetweenElementsHidesATag", "<HLVS>&x<EXTRA value=\"" + many ("Glue&#10;") + "\"/>;<PARAM id=\"y\"/></HLVS>" },

            // Text made to read like what a decoded value once stood in for.
            { "LooksLikeTheStandIn", "<HLVS><EXTRA a=\"halvessa-decoded-value-0\" value=\"" + lines + "\"/></HLVS>" },
            { "DecodesToTheStandIn", "<HLVS>&x<EXTRA value=\"" + many ("Glue&#10;") + "\"/>;<PARAM id=\"halvessa&#45;decoded-value-0\"/></HLVS>" },

            { "DocumentType", "<!DOCTYPE HLVS [<!ENTITY e \"x\">]><HLVS><EXTRA value=\"" + lines + "&e;" + lines + "\"/></HLVS>" },
            { "DocumentTypeEntityBetweenElements", "<!DOCTYPE HLVS [<!ENTITY e \"<X a='1'/>\">]><HLVS>&e;<EXTRA value=\"" + lines + "\"/></HLVS>" },
            { "EmptyDocumentType", "<!DOCTYPE ><HLVS>&x;<EXTRA value=\"" + lines + "&y;\"/></HLVS>" },
        };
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
    EXPECT_EQ (findDifference (read.get(), expected.get()), "");
}

INSTANTIATE_TEST_SUITE_P (Documents, XmlReadingDocuments, ::testing::ValuesIn (documents()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (XmlReading, TextsTheParserNeverFinishesGiveNoDocument)
{
    // It skips the instruction, rolls back to it for the text, and skips it again, for ever.
    EXPECT_EQ (parseXmlText ("<HLVS><?pi?>text</HLVS>"), nullptr);
    // It steps over the end of the text that ends the digits, and reads what lies beyond.
    EXPECT_EQ (parseXmlText ("<HLVS value=\"" + many ("&#10;") + "&#x"), nullptr);
}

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

namespace
{
    // Reading the whole of such a text took the parser up to half a minute; read here, tens of
    // milliseconds.
    constexpr double readAtOnceMs = HangBound::ms (2000.0);

    /** The text of a preset file as large as a preset may be: its description the unit as many
        times as there is room for, letters to fill what is left, and the last reference. */
    std::string makePresetTextAtTheLimit (const std::string& unit, const std::string& last, int& units, size_t& letters)
    {
        const std::string head = "<HLVS fmt=\"1\"><EXTRA id=\"vx_halvesa_presetnote\" value=\"", tail = "\"/></HLVS>";
        constexpr size_t containerBytes = 9; // magic, length, the zero after the text
        const auto room = (size_t) PresetFileLimits::maxFileBytes - containerBytes - head.size() - last.size() - tail.size();
        units = (int) (room / unit.size());
        letters = room % unit.size();
        std::string text;
        text.reserve ((size_t) PresetFileLimits::maxFileBytes);
        text += head;
        for (int i = 0; i < units; ++i)
            text += unit;
        return text + std::string (letters, 'a') + last + tail;
    }

    /** The unit's value as the parser decodes it, from a document of one. */
    std::string decodeOnce (const std::string& unit)
    {
        const auto xml = juce::parseXML ("<EXTRA value=\"" + juce::String (juce::CharPointer_UTF8 (unit.c_str())) + "\"/>");
        return xml != nullptr ? bytesOf (xml->getAttributeValue (0)) : std::string ("(no document)");
    }

    std::string repeated (const std::string& unit, int times)
    {
        std::string out;
        out.reserve (unit.size() * (size_t) times);
        for (int i = 0; i < times; ++i)
            out += unit;
        return out;
    }

    struct LimitCase
    {
        const char* name;
        std::string unit, last;

        friend void PrintTo (const LimitCase& c, std::ostream* out) { *out << c.name; }
    };
}

class PresetAtTheSizeLimit : public StorageTest::CleanStorage, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P (PresetAtTheSizeLimit, IsReadAtOnceAndAsTheParserDecodesIt)
{
    const auto& unit = GetParam().unit;
    const auto& last = GetParam().last;
    int units = 0;
    size_t letters = 0;
    const auto text = makePresetTextAtTheLimit (unit, last, units, letters);
    StorageTest::ScratchFolder scratch;
    const auto file = scratch / "Long.HalvessaPreset";
    StorageTest::writePresetText (file, text);
    ASSERT_EQ (file.getSize(), PresetFileLimits::maxFileBytes);

    PresetSnapshot snapshot;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (readPresetFile (file, snapshot));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, readAtOnceMs) << "held the thread that read it";

    const auto expected = repeated (decodeOnce (unit), units) + std::string (letters, 'a') + decodeOnce (last);
    const auto description = bytesOf (snapshot.description);
    EXPECT_EQ (description.size(), expected.size());
    EXPECT_TRUE (description == expected) << describeMismatch ("the description", description, expected);
}

INSTANTIATE_TEST_SUITE_P (References, PresetAtTheSizeLimit, ::testing::Values (
    LimitCase { "LinesThenZero", "aaaaaaaaaaaaaaa&#10;", "&#0;" },
    LimitCase { "LinesThenSurrogate", "aaaaaaaaaaaaaaa&#10;", "&#xD800;" },
    LimitCase { "LinesThenBeyondUnicode", "aaaaaaaaaaaaaaa&#10;", "&#x110000;" },
    LimitCase { "EveryKindAPresetMayHold",
                "aaaa&#10;&amp;&QUOT;&Apos;&lt;&GT;&#65;&#x42;&#X43;&#0;&#xD800;&#xDFFF;&#x110000;&#xFFFFFFFF;&#999999999999;"
                "\xc3\xa9&#233;", "&#x0;" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (XmlReading, ATextOfReferencesOfEveryKindAtTheSizeLimitIsReadAtOnce)
{
    // Kinds a preset file may not hold as well (the reader refuses them before they are parsed),
    // and text between the values, which the parser reads in a time that grows with its length.
    const std::string unit = "aaaa&#10;&amp;&lt;&#0;&#xD800;&#x110000;&#99999999;&#x123456789;&#1234567890123;"
                             "&#xZ;&#;&#1a;&nbsp;&x y;";
    int units = 0;
    size_t letters = 0;
    auto text = makePresetTextAtTheLimit (unit, "", units, letters);
    text.insert (text.find ("<EXTRA"), repeated ("&#10;&amp;&#0;", 1000));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto read = parseXmlText (juce::String (juce::CharPointer_UTF8 (text.c_str())));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, readAtOnceMs) << "held the thread that read it";
    ASSERT_NE (read, nullptr);
    ASSERT_NE (read->getChildByName ("EXTRA"), nullptr);
    const auto value = bytesOf (read->getChildByName ("EXTRA")->getAttributeValue (1));
    const auto expected = repeated (decodeOnce (unit), units) + std::string (letters, 'a');
    EXPECT_TRUE (value == expected) << describeMismatch ("the value", value, expected);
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
    const auto cut = readXmlContainer (block.getData(), block.getSize() - 3);
    const auto cutByTheProcessor = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize() - 3);
    ASSERT_NE (cutByTheProcessor, nullptr) << "what the case is about: the text without its closing";
    EXPECT_EQ (findDifference (cut.get(), cutByTheProcessor.get()), "");

    EXPECT_EQ (readXmlContainer (block.getData(), 8), nullptr) << "nothing after the header";
    auto bytes = static_cast<char*> (block.getData());
    bytes[0] = 'X';
    EXPECT_EQ (readXmlContainer (block.getData(), block.getSize()), nullptr) << "not the container's magic";
}

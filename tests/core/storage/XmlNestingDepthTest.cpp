/*
 * Checks getMaxXmlNestingDepth, which measures how deep a document's elements nest straight from
 * its bytes, or returns XmlNesting::unsafe for text it refuses to measure. Each case must give the
 * same answer on its own and wrapped by makeContainer. Deep input is measured without recursion. A
 * random test checks that the measure is never below the depth of the tree JUCE's parser builds
 * from text the measure lets through.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/XmlNestingDepth.h"

using namespace storage;

namespace
{
using namespace StorageTest;

int depthOf (const std::string& text)
{
    // The size is passed with the data, so a zero byte inside the string reaches the measure, as
    // the last case needs.
    return getMaxXmlNestingDepth (text.data(), text.size());
}

struct DepthCase
{
    const char* label;
    std::string text;
    int expected;
};

class XmlNestingDepthCases : public ::testing::TestWithParam<DepthCase> {};

TEST_P (XmlNestingDepthCases, MatchesTheParsersNesting)
{
    EXPECT_EQ (depthOf (GetParam().text), GetParam().expected);
    EXPECT_EQ (depthOf (makeContainer (GetParam().text)), GetParam().expected) << "inside the container";
}

constexpr int unsafe = XmlNesting::unsafe;

// Text after the root element closes adds nothing. '/>' closes a level only inside a tag, and
// close tags inside comments or CDATA are ignored. Doctypes, declarations and processing
// instructions inside the root are refused rather than measured, as are unknown entities, unquoted
// attributes and any malformed UTF-8.
INSTANTIATE_TEST_SUITE_P (Texts, XmlNestingDepthCases, ::testing::Values (
    DepthCase { "empty", "", 0 },
    DepthCase { "selfClosedRoot", "<HLVS/>", 1 },
    DepthCase { "flat", "<?xml version=\"1.0\"?>\r\n<HLVS fmt=\"1\">\r\n  <PARAM id=\"a\" value=\"1\"/>\r\n  <PARAM id=\"b\" value=\"2\"/>\r\n</HLVS>\r\n", 2 },
    DepthCase { "nested", "<a><b><c/></b><b></b></a>", 3 },
    DepthCase { "closeTagsInTextDoNotLowerIt", "<a>/></a>", 1 },
    DepthCase { "slashGreaterInTextDoesNotHideLevels", "<a>/><b>/><c>/></c></b></a>", 3 },
    DepthCase { "slashGreaterInAttributeValues", "<a x=\"/>\"><b y='/>'/></a>", 2 },
    DepthCase { "closeTagsInCommentsDoNotCount", "<a><!--</a>--><b><!--</b>--><c/></b></a>", 3 },
    DepthCase { "closeTagsInCdataDoNotCount", "<a><![CDATA[</a></a>]]><b/></a>", 2 },
    DepthCase { "processingInstructionsBeforeTheRoot", "<?pi </a> ?> <!-- c --> <a><b/></a>", 2 },
    DepthCase { "processingInstructionInsideIsRefused", "<a><?x?>text</a>", unsafe },
    DepthCase { "closeTagBeforeTheRootIsRefused", "</x></x><a><b/></a>", unsafe },
    DepthCase { "nothingAfterTheRootCounts", "<a/><b><c><d/></c></b>", 1 },
    DepthCase { "doctypeIsRefused", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", unsafe },
    DepthCase { "declarationInsideIsRefused", "<a><!ELEMENT x></a>", unsafe },
    DepthCase { "unknownEntityIsRefused", "<a>&e;</a>", unsafe },
    DepthCase { "unterminatedCharacterReferenceIsRefused", "<a>&#x</a><a>&#x</a>", unsafe },
    DepthCase { "characterReferencesAreFine", "<a x=\"&#60;&#x3C;&lt;&AMP;\">&quot;&apos;&gt;<b/></a>", 2 },
    DepthCase { "unquotedAttributeIsRefused", "<a x=b \"><c><d/></c></a>", unsafe },
    DepthCase { "spaceAfterLessThanIsRefused", "<a>< b></b></a>", unsafe },
    DepthCase { "nonAsciiNameIsRefused", "<a><\xc3\xa9/></a>", unsafe },
    DepthCase { "strayContinuationByteIsRefused", "<a>\xbc" "b>\xbc" "c/></a>", unsafe },
    DepthCase { "overlongLessThanIsRefused", "<a>\xc0\xbc" "b/></a>", unsafe },
    DepthCase { "truncatedSequenceIsRefused", "<a>\xe2\x82</a>", unsafe },
    DepthCase { "surrogateIsRefused", "<a>\xed\xa0\x80</a>", unsafe },
    DepthCase { "beyondUnicodeIsRefused", "<a>\xf4\x90\x80\x80</a>", unsafe },
    DepthCase { "validMultibyteText", "<a x=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9b\">\xe2\x80\x94<b/></a>", 2 },
    DepthCase { "zeroCharacterEndsTheText", std::string ("<a>\0<b><c>", 10), 1 }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (XmlNestingDepth, DeepDocumentsAreMeasuredWithoutRecursion)
{
    std::string deep;
    // 200000 unclosed '<a>' tags must give 200000; with one nested call per level, this would take
    // 200000 nested calls.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    EXPECT_EQ (depthOf (deep), 200000);
}

TEST (XmlNestingDepth, NeverBelowWhatTheParserBuilds)
{
    // Random documents from a small alphabet of XML pieces; where the guard lets one through
    // and JUCE parses it, the tree it builds is never deeper than the guard said.
    const char* pieces[] = { "<a>", "</a>", "<b x=\"/>\">", "/>", "<c/>", "<!--", "-->", "<![CDATA[", "]]>",
                             "\"", "'", "&lt;", "&#x", ";", " ", "<?", "?>", "</", ">", "=" };
    // The fixed seed makes every run build the same 20000 documents, so a failure repeats with the
    // text it prints.
    juce::Random random (7);
    // A text child adds no level, and an element with no element children counts as 1, so a lone
    // root measures 1, as in the case table.
    std::function<int (const juce::XmlElement&)> treeDepth = [&] (const juce::XmlElement& e)
    {
        int d = 0;
        for (auto* child : e.getChildIterator())
            if (! child->isTextElement())
                d = juce::jmax (d, treeDepth (*child));
        return d + 1;
    };

    int parsed = 0;
    for (int round = 0; round < 20000; ++round)
    {
        std::string text = "<r>";
        const auto n = random.nextInt (24);
        for (int i = 0; i < n; ++i)
            text += pieces[random.nextInt ((int) std::size (pieces))];
        text += "</r>";

        const auto guard = depthOf (text);
        if (guard == unsafe)
            continue; // refused unparsed: some of these would hang JUCE's parser

        if (auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size())))
        {
            ++parsed;
            ASSERT_LE (treeDepth (*xml), guard) << text;
        }
    }
    // At least 1000 of the 20000 documents must parse, so the bound cannot pass only because
    // nearly everything was refused.
    EXPECT_GT (parsed, 1000);
}
}

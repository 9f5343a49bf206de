// The help bar's texts: which control says what, and what the filter lets through.
#include "core/ParameterIds.h"
#include "editor/HelpTexts.h"

#include <gtest/gtest.h>

TEST (HelpTexts, ControlsAreFoundByTheirExactNameAndStepLabelsByTheirParts)
{
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "chrome.menu", "Help Menu" },
        { "chrome.ab", "A/B slots. Click to switch. Not saved in presets." },
        { ParameterIds::bypass, "Hear the signal without compression." },
        { ParameterIds::hammer, "More low weight and top gloss." },
        { ParameterIds::osMode, "HD is sharper. Eco saves CPU." },
        { "ratio3btn", "Higher ratios clamp the volume harder." },
        { "schp7btn", "Raise it if bass makes the track pump." },
        { "ratio", "" },                     // a step label always ends in "btn"
        { "VX_HALVESA_BYPASS_BTN", "" },     // names compare case-sensitively
        { ParameterIds::gainReduction, "" }, // no control of its own
        { "", "" },
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ (HelpTexts::getTooltipText (name), text) << name;
}

TEST (HelpTexts, SanitiserKeepsAsciiTextAndPunctuationAndCutsAt55)
{
    const juce::String allowed = "Az09 .,:;!?()[]{}/\\+-*=<>%&#@'_|~^$\"";
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { allowed, allowed },
        { juce::String::fromUTF8 ("\xe2\x80\xb9  Back"), "  Back" },          // U+2039 dropped
        { juce::String::fromUTF8 ("Caf\xc3\xa9 cr\xc3\xa8me"), "Caf crme" },   // accented letters dropped
        { "tab\there\nnewline`tick", "tabherenewlinetick" },
        { juce::String::repeatedString ("x", 55), juce::String::repeatedString ("x", 55) },
        { juce::String::repeatedString ("y", 60), juce::String::repeatedString ("y", 55) },
        // The cut counts what is left after filtering.
        { juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9") + "z", 56), juce::String::repeatedString ("z", 55) },
        { "", "" },
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ (HelpTexts::sanitiseTooltipText (input), expected) << input;
}

TEST (HelpTexts, FittingSetStartsWithTheDefaultAndHoldsEachTextOnce)
{
    const auto texts = HelpTexts::getAllHelpTexts();
    ASSERT_FALSE (texts.isEmpty());
    EXPECT_EQ (texts[0], HelpTexts::defaultText);
    EXPECT_EQ (texts.size(), 22); // the default and 21 controls, all different
    EXPECT_TRUE (texts.contains ("Help Menu"));
    EXPECT_TRUE (texts.contains ("External sidechain"));

    auto unique = texts;
    unique.removeDuplicates (false);
    unique.removeEmptyStrings();
    EXPECT_EQ (unique.size(), texts.size());
}

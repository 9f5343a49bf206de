/*
 * Checks the plugin's parameter set through freshly made processors: which parameters exist under
 * each wrapper and in what order, their defaults and attributes, and how each turns values into
 * host text and typed text back into values. The anonymous helpers look a parameter up by id in
 * parameterState and convert between plain values and the 0 to 1 range, so the tables below are
 * written in plain units. The last three tests call ParameterText's parsing functions directly,
 * without a processor.
 */
#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/ParameterText.h"
#include "core/PluginProcessor.h"
#include "support/TestHelpers.h"

using WrapperType = juce::AudioProcessor::WrapperType;

namespace
{
    // Looks the id up in the processor's parameter state; an unknown id records a test failure
    // that names the id.
    juce::RangedAudioParameter& param (PluginProcessor& p, const juce::String& id)
    {
        auto* result = p.parameterState.getParameter (id);
        EXPECT_NE (result, nullptr) << id;
        return *result;
    }

    // Normalises the plain value with the parameter's own range before asking for its text, capped
    // at 64 characters, as a host would display it.
    juce::String textFor (PluginProcessor& p, const juce::String& id, float value)
    {
        auto& pr = param (p, id);
        return pr.getText (pr.convertTo0to1 (value), 64);
    }

    // Parses the text to a normalised value, then maps it back to plain units so cases can state
    // results like ratio index 2 rather than 0.333.
    float valueFor (PluginProcessor& p, const juce::String& id, const juce::String& text)
    {
        auto& pr = param (p, id);
        return pr.convertFrom0to1 (pr.getValueForText (text));
    }
}

// One wrapper type and how many parameters the processor should expose under it.
struct LayoutCase { WrapperType wrapper; int expectedCount; };

class ParameterLayoutByWrapper : public ::testing::TestWithParam<LayoutCase> {};

// Gain Reduction is last in the expected order, so looping only up to expectedCount (15) checks
// every other name without it.
TEST_P (ParameterLayoutByWrapper, HoldsGainReductionOnlyUnderVst3AndAax)
{
    const auto& c = GetParam();
    auto p = TestHelpers::makeProcessor (c.wrapper);
    // Both the processor's id list and JUCE's parameter list must agree on the count.
    EXPECT_EQ (p->parameterIds.size(), c.expectedCount);
    EXPECT_EQ ((int) p->getParameters().size(), c.expectedCount);

    const juce::StringArray expectedOrder { "InfoDump", "Bypass", "Phase Flip", "OS Mode", "SC SW", "Attack", "Release",
                                            "Ratio", "IN", "Out", "Mix", "Link", "Sc/HPF", "Hammer SW", "Match", "Gain Reduction" };
    for (int i = 0; i < c.expectedCount; ++i)
        EXPECT_EQ (p->getParameters()[i]->getName (64), expectedOrder[i]) << i;

    // The gain reduction parameter must exist exactly when 16 parameters are expected.
    EXPECT_EQ (p->parameterState.getParameter (ParameterIds::gainReduction) != nullptr, c.expectedCount == 16);
}

INSTANTIATE_TEST_SUITE_P (Wrappers, ParameterLayoutByWrapper,
                          ::testing::Values (LayoutCase { WrapperType::wrapperType_VST3, 16 },
                                             LayoutCase { WrapperType::wrapperType_AAX, 16 },
                                             LayoutCase { WrapperType::wrapperType_LV2, 15 },
                                             LayoutCase { WrapperType::wrapperType_Standalone, 15 },
                                             LayoutCase { WrapperType::wrapperType_Undefined, 15 }));

// Runs under VST3 so the gain reduction parameter is present and all 16 rows can be checked.
TEST (ParameterLayout, DefaultsAttributesAndIdsFollowTheTable)
{
    auto p = TestHelpers::makeProcessor (WrapperType::wrapperType_VST3);
    struct Expect { juce::String id; float defaultValue; bool automatable; };
    // Defaults are plain values: ratio 2 is the "4:1" step and stereo link 1 shows as "100"; OS
    // mode, match and gain reduction are the ones hosts may not automate.
    const Expect expectations[] = {
        { ParameterIds::infoDump, 0, true }, { ParameterIds::bypass, 0, true }, { ParameterIds::phaseFlip, 0, true },
        { ParameterIds::osMode, 0, false }, { ParameterIds::scSwitch, 0, true }, { ParameterIds::attack, 0, true },
        { ParameterIds::release, 0, true }, { ParameterIds::ratio, 2, true }, { ParameterIds::in, 0, true },
        { ParameterIds::out, 0, true }, { ParameterIds::mix, 0, true }, { ParameterIds::stereoLink, 1, true },
        { ParameterIds::scHpf, 0, true }, { ParameterIds::hammer, 0, true }, { ParameterIds::match, 0, false },
        { ParameterIds::gainReduction, 0, false },
    };
    for (const auto& e : expectations)
    {
        auto& pr = param (*p, e.id);
        EXPECT_FLOAT_EQ (pr.convertFrom0to1 (pr.getDefaultValue()), e.defaultValue) << e.id;
        EXPECT_EQ (pr.isAutomatable(), e.automatable) << e.id;
        EXPECT_EQ (pr.getParameterID(), e.id);
        EXPECT_EQ (pr.getVersionHint(), 1);
    }
    EXPECT_TRUE (param (*p, ParameterIds::match).isMetaParameter());
    EXPECT_EQ (param (*p, ParameterIds::gainReduction).getCategory(),
               juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
    EXPECT_EQ (p->getBypassParameter(), p->parameterState.getParameter (ParameterIds::bypass));
    // Pins the hammer id's spelling, whose prefix differs from the other ids'.
    EXPECT_TRUE (param (*p, ParameterIds::hammer).getParameterID().contains ("halvessa"));
}

// Ratio spans steps 0 to 6, so normalised 0.5 lands on step 3, which reads "7:1".
TEST (ParameterLayout, RatioMidpointIsSevenToOne)
{
    auto p = TestHelpers::makeProcessor();
    auto& ratio = param (*p, ParameterIds::ratio);
    EXPECT_EQ (ratio.getText (0.5f, 64), "7:1");
}

struct TextCase { const char* id; float value; const char* text; };

class ValueToText : public ::testing::TestWithParam<TextCase> {};

TEST_P (ValueToText, ShowsTheValueAsHostsSeeIt)
{
    auto p = TestHelpers::makeProcessor();
    const auto& c = GetParam();
    EXPECT_EQ (textFor (*p, c.id, c.value), juce::String (c.text));
}

// Choice-like parameters show words (ECO/HD, OFF/ON) or step labels; ratio steps 0, 2 and 6 read
// "1.5:1", "4:1" and "40:1"; stereo link 0.35 shows as "35"; high-pass step 0 is "OFF" and steps 1
// and 9 are 10 Hz and 350 Hz.
INSTANTIATE_TEST_SUITE_P (Table, ValueToText, ::testing::Values (
    TextCase { "vx_halvesa_infodump_btn", 0, "0" }, TextCase { "vx_halvesa_infodump_btn", 1, "1" },
    TextCase { "vx_halvesa_phaseflip_btn", 1, "1" }, TextCase { "vx_halvesa_sc_btn", 0, "0" },
    TextCase { "vx_halvesa_ostype_sldr", 0, "ECO" }, TextCase { "vx_halvesa_ostype_sldr", 1, "HD" },
    TextCase { "vx_halvesa_attack_sldr", -100, "-100.0" }, TextCase { "vx_halvesa_release_sldr", 12.3f, "12.3" },
    TextCase { "vx_halvesa_ratio_sldr", 0, "1.5:1" }, TextCase { "vx_halvesa_ratio_sldr", 2, "4:1" },
    TextCase { "vx_halvesa_ratio_sldr", 6, "40:1" }, TextCase { "vx_halvesa_in_sldr", -3.25f, "-3.25 dB" },
    TextCase { "vx_halvesa_out_sldr", 0, "0.00 dB" }, TextCase { "vx_halvesa_mix_sldr", 25, "25.0 %D" },
    TextCase { "vx_halvesa_link_sldr", 1, "100" }, TextCase { "vx_halvesa_link_sldr", 0.35f, "35" },
    TextCase { "vx_halvesa_schpf_freq_sldr", 0, "OFF" }, TextCase { "vx_halvesa_schpf_freq_sldr", 1, "10 Hz" },
    TextCase { "vx_halvesa_schpf_freq_sldr", 9, "350 Hz" }, TextCase { "vx_halvessa_hammer_btn", 1, "ON" },
    TextCase { "vx_halvessa_hammer_btn", 0, "OFF" }, TextCase { "vx_halvesa_match_btn", 1, "ON" },
    TextCase { "vx_halvesa_match_btn", 0, "OFF" }));

// current is set on the parameter first, so cases can check which texts leave it unchanged.
struct ParseCase { const char* id; float current; const char* text; float expected; };

class TextToValue : public ::testing::TestWithParam<ParseCase> {};

TEST_P (TextToValue, ReadsTypedTextAndKeepsTheValueOnJunk)
{
    auto p = TestHelpers::makeProcessor();
    const auto& c = GetParam();
    auto& pr = param (*p, c.id);
    // Setting the current value first lets cases such as "" or "inf" prove the parse fell back to
    // it.
    pr.setValueNotifyingHost (pr.convertTo0to1 (c.current));
    EXPECT_NEAR (valueFor (*p, c.id, c.text), c.expected, 1e-4f) << c.id << " '" << c.text << "'";
}

// Surrounding spaces are ignored; "3.6" rounds to ratio step 4 and "x" gives 0, while "" and "inf"
// keep the current 5; "105" Hz picks step 6 like "100", and "1000" stops at the last step 9; an OS
// type index of "2" is held to 1; "nan" and blank text keep the current value.
INSTANTIATE_TEST_SUITE_P (Table, TextToValue, ::testing::Values (
    ParseCase { "vx_halvesa_ratio_sldr", 5, "4:1", 2 }, ParseCase { "vx_halvesa_ratio_sldr", 5, "  4:1 ", 2 },
    ParseCase { "vx_halvesa_ratio_sldr", 5, "40:1", 6 }, ParseCase { "vx_halvesa_ratio_sldr", 5, "3", 3 },
    ParseCase { "vx_halvesa_ratio_sldr", 5, "3.6", 4 }, ParseCase { "vx_halvesa_ratio_sldr", 5, "x", 0 },
    ParseCase { "vx_halvesa_ratio_sldr", 5, "", 5 }, ParseCase { "vx_halvesa_ratio_sldr", 5, "inf", 5 },
    ParseCase { "vx_halvesa_schpf_freq_sldr", 3, "OFF", 0 }, ParseCase { "vx_halvesa_schpf_freq_sldr", 3, "0", 0 },
    ParseCase { "vx_halvesa_schpf_freq_sldr", 3, "100", 6 }, ParseCase { "vx_halvesa_schpf_freq_sldr", 3, "105", 6 },
    ParseCase { "vx_halvesa_schpf_freq_sldr", 3, "1000", 9 }, ParseCase { "vx_halvesa_link_sldr", 1, "50", 0.5f },
    ParseCase { "vx_halvesa_ostype_sldr", 0, "hd", 1 }, ParseCase { "vx_halvesa_ostype_sldr", 0, "1", 1 },
    ParseCase { "vx_halvesa_ostype_sldr", 0, "2", 1 }, ParseCase { "vx_halvessa_hammer_btn", 0, "on", 1 },
    ParseCase { "vx_halvessa_hammer_btn", 1, "Off", 0 }, ParseCase { "vx_halvesa_in_sldr", 3, "-6.5 dB", -6.5f },
    ParseCase { "vx_halvesa_in_sldr", 3, "nan", 3 }, ParseCase { "vx_halvesa_mix_sldr", 40, "   ", 40 },
    ParseCase { "vx_halvesa_attack_sldr", 10, "1e1", 10 }));

// Numbers other than the on and off words reach the hammer parser's result unchanged, so "0.7"
// stays 0.7.
TEST (ParameterText, HammerReadsOtherNumbersAsTheyStand)
{
    auto parse = ParameterText::makeTextToValue (ParameterIds::hammer);
    EXPECT_FLOAT_EQ (parse ("0.7"), 0.7f);
}

// An index is only held at zero from below: "2" stays 2 with two choices while "-1" becomes 0, and
// a choice written " eco " still matches typed "ECO".
TEST (ParameterText, ChoiceIndexMayLieBeyondTheLastChoice)
{
    EXPECT_FLOAT_EQ (ParameterText::parseChoiceIndex ({ "ECO", "HD" }, "2"), 2.0f);
    EXPECT_FLOAT_EQ (ParameterText::parseChoiceIndex ({ "ECO", "HD" }, "-1"), 0.0f);
    EXPECT_FLOAT_EQ (ParameterText::parseChoiceIndex ({ " eco ", "HD" }, "ECO"), 0.0f);
}

// Empty text falls back to the current value, and a NaN current value falls back further to 0.
TEST (ParameterText, CurrentValueFallsBackToZeroWhenItIsNotFinite)
{
    auto parse = ParameterText::makeTextToValue (ParameterIds::in);
    EXPECT_FLOAT_EQ (ParameterText::parseParameterText ("", parse, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

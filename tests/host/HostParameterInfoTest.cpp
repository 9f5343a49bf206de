/*
 * Checks, once per format, that the hosted plug-in lists the expected parameters with the right
 * defaults, automation flags and default texts, then passes probe values through each parameter's
 * text form and back. Both tests walk the same parameterCases table. The first test checks which
 * parameters exist and fails on any that is missing. The second test skips parameters that are
 * absent, so it measures only the round trip.
 */
#include "host/HostedPluginTest.h"

namespace
{
    struct ParameterCase
    {
        const char* name;
        float defaultNormalised;
        const char* defaultText; // as the product writes it; VST3 shows the product's texts
        bool automatable;
        // For stepped parameters this is half a step plus snapMargin. For example, Ratio's seven
        // steps are 1/6 apart, so the tolerance is 0.0833 + 0.0001 = 0.0834.
        float roundTripTolerance; // normalised: how far a value may move through its text form
    };

    // Stepped values snap to the nearest step: up to half a step away, plus float rounding.
    constexpr float snapMargin = 1e-4f;
    // A two-state switch snaps every value to 0 or 1, so a probe of 0.25 comes back as 0, a move
    // of 0.25, which is within 0.5001.
    constexpr float switchTolerance = 0.5f + snapMargin;
    constexpr float ratioTolerance = 0.5f / 6.0f + snapMargin;   // seven steps
    constexpr float cornerTolerance = 0.5f / 9.0f + snapMargin;  // ten steps

    // The table holds all sixteen VST3 names, including the meter. Only VST3 compares defaultText,
    // and only where it is non-empty.
    const ParameterCase parameterCases[] = {
        { "InfoDump",       0.0f,        "0",       true,  switchTolerance },
        { "Bypass",         0.0f,        "",        true,  switchTolerance },
        { "Phase Flip",     0.0f,        "0",       true,  switchTolerance },
        { "OS Mode",        0.0f,        "ECO",     false, switchTolerance },
        { "SC SW",          0.0f,        "0",       true,  switchTolerance },
        { "Attack",         0.5f,        "0.0",     true,  0.01f },
        { "Release",        0.5f,        "0.0",     true,  0.01f },
        { "Ratio",          2.0f / 6.0f, "4:1",     true,  ratioTolerance },
        { "IN",             0.5f,        "0.00 dB", true,  0.001f },
        { "Out",            0.5f,        "0.00 dB", true,  0.001f },
        { "Mix",            0.0f,        "0.0 %D",  true,  0.001f },
        { "Link",           1.0f,        "100",     true,  0.01f },
        { "Sc/HPF",         0.0f,        "OFF",     true,  cornerTolerance },
        { "Hammer SW",      0.0f,        "OFF",     true,  switchTolerance },
        { "Match",          0.0f,        "OFF",     false, switchTolerance },
        { "Gain Reduction", 0.0f,        "",        false, 0.001f },
    };

    // The probes cover both ends and values between steps. For example, 0.73 on Ratio snaps to 4/6
    // ≈ 0.667, a move of 0.063, which is inside ratioTolerance.
    const float probeValues[] = { 0.0f, 0.1f, 0.25f, 0.5f, 0.73f, 0.9f, 1.0f };
}

using HostParameterInfo = HostedPluginTest;

TEST_P (HostParameterInfo, ListsEveryParameterWithItsDefaultAndAutomationFlag)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    // The meter parameter is counted only under VST3, giving 16 against 15.
    EXPECT_EQ (HostFixture::productParameters (*p).size(), isVst3() ? 16 : 15);

    for (const auto& c : parameterCases)
    {
        auto* param = HostFixture::findParameter (*p, c.name);
        // Under LV2 the meter must be absent, so it is checked before the ASSERT below and then
        // skipped.
        if (juce::String (c.name) == "Gain Reduction" && ! isVst3())
        {
            EXPECT_EQ (param, nullptr) << "the meter parameter exists only under VST3";
            continue;
        }
        ASSERT_NE (param, nullptr) << c.name;
        EXPECT_NEAR (param->getDefaultValue(), c.defaultNormalised, 1e-4f) << c.name;
        // The default and the live value are compared separately, so a default that is declared
        // but never applied still fails.
        EXPECT_NEAR (param->getValue(), c.defaultNormalised, 1e-4f) << c.name << ": a new instance starts at its defaults";

        if (isVst3()) // LV2 ports carry no automation flag or text functions
        {
            EXPECT_EQ (param->isAutomatable(), c.automatable) << c.name;
            // Bypass and Gain Reduction have an empty defaultText, so their text comparison is
            // skipped.
            if (*c.defaultText != 0)
                EXPECT_EQ (param->getText (param->getDefaultValue(), 64), c.defaultText) << c.name;
        }
    }
}

TEST_P (HostParameterInfo, EveryValueSurvivesItsTextForm)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);

    for (const auto& c : parameterCases)
    {
        auto* param = HostFixture::findParameter (*p, c.name);
        // The only case reached here is Gain Reduction under LV2.
        if (param == nullptr)
            continue; // presence is checked above

        for (float v : probeValues)
        {
            const auto text = param->getText (v, 64);
            EXPECT_TRUE (text.isNotEmpty()) << c.name << " at " << v;
            const auto parsed = param->getValueForText (text);
            EXPECT_NEAR (parsed, v, c.roundTripTolerance) << c.name << " at " << v << ": \"" << text << "\"";
            // Converting the parsed value back to text must give the same text, so a second round
            // trip changes nothing.
            EXPECT_EQ (param->getText (parsed, 64), text) << c.name << " at " << v << ": the text is not stable";
        }
    }
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostParameterInfo);

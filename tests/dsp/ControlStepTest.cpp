#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "DspTestSupport.h"
#include "core/ParameterIds.h"
#include "support/TestHelpers.h"

#include <iostream>
#include <set>
#include <vector>

using namespace ChainTest;
namespace Id = ParameterIds;

// A stepped or switched control moved while a tone plays must change the sound quickly but
// smoothly: the output may not jump from one sample to the next by more than the same tone
// gives with the control held still at any of the values it passes through (the tone's own
// steps differ from value to value with the level). A jump of the gain within one sample is
// a click, and shows as a sample step several times the tone's own.
namespace
{
    constexpr double rate = 48000.0;
    constexpr int hostBlock = 128;
    constexpr int segmentSamples = 112 * hostBlock;  // ~0.3 s per value: long enough to settle
    constexpr int settleSamples = segmentSamples;    // the first value's onset is not measured
    constexpr double toneHz = 200.0;
    const double toneAmplitude = std::pow (10.0, -12.0 / 20.0); // -12 dBFS, the compressor's working range
    // Within this factor of the held tone's own steps the change sounds like a fast, smooth
    // move; the clicks were 2.5 to 5.5 times the tone's own.
    constexpr double allowedFactor = 1.5;

    struct ControlSteps
    {
        const char* name;
        const juce::String* id;
        std::vector<float> values;   // plain values, one per segment
        Layout layout = Layout::stereo;
    };
    void PrintTo (const ControlSteps& c, std::ostream* os) { *os << c.name; }

    /** The tone on the main channels (the right 12 dB lower, so that Link matters) and, with a
        sidechain, a louder tone of another pitch as the external key. */
    juce::AudioBuffer<double> material (const PluginProcessor& p, int numSamples)
    {
        juce::AudioBuffer<double> b (bufferChannels (p), numSamples);
        b.clear();
        const auto tone = sine (1, numSamples, toneHz, rate, toneAmplitude);
        const auto key = sine (1, numSamples, 1000.0, rate, 0.7);
        b.copyFrom (0, 0, tone, 0, 0, numSamples);
        if (p.getMainBusNumInputChannels() > 1)
        {
            b.copyFrom (1, 0, tone, 0, 0, numSamples);
            b.applyGain (1, 0, numSamples, 0.25);
        }
        for (int ch = p.getMainBusNumInputChannels(); ch < b.getNumChannels(); ++ch)
            b.copyFrom (ch, 0, key, 0, 0, numSamples);
        return b;
    }

    /** Largest |y[n] - y[n-1]| on the main output channels from start on. */
    double largestJump (const PluginProcessor& p, const juce::AudioBuffer<double>& b, int start)
    {
        double largest = 0.0;
        for (int ch = 0; ch < p.getMainBusNumOutputChannels(); ++ch)
            for (int i = juce::jmax (1, start); i < b.getNumSamples(); ++i)
                largest = juce::jmax (largest, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
        return largest;
    }

    /** Renders the material with the control set to values[k] at the start of segment k, as
        host automation at block starts. A clock that follows the audio and frozen drifts keep
        it repeatable. */
    juce::AudioBuffer<double> renderSteps (const ControlSteps& c, const std::vector<float>& values)
    {
        TestHelpers::FakeClock clock;
        DspTestSupport::FrozenRandom random { 0.5 };
        auto p = makePrepared (rate, hostBlock, c.layout, { { *c.id, values.front() } });
        auto audio = material (*p, segmentSamples * (int) values.size());
        TestHelpers::processInBlocks (*p, audio, { hostBlock }, [&] (int firstSample)
        {
            TestHelpers::FakeClock::set (1000000 + (juce::uint32) (firstSample * 1000.0 / rate));
            if (firstSample > 0 && firstSample % segmentSamples == 0)
                TestHelpers::setPlain (*p, *c.id, values[(size_t) (firstSample / segmentSamples)]);
        });
        return audio;
    }

    class SteppedControl : public ::testing::TestWithParam<ControlSteps> {};
}

TEST_P (SteppedControl, MovesTheGainWithoutAJump)
{
    const auto& c = GetParam();
    const auto probe = makePrepared (rate, hostBlock, c.layout);

    double heldJump = 0.0;
    for (auto value : std::set<float> (c.values.begin(), c.values.end()))
    {
        const auto held = renderSteps (c, { value, value });
        heldJump = juce::jmax (heldJump, largestJump (*probe, held, settleSamples));
    }
    const auto moved = renderSteps (c, c.values);
    const auto movedJump = largestJump (*probe, moved, settleSamples);

    std::cout << "[ figures  ] " << c.name << ": largest jump " << movedJump << " moved, " << heldJump
              << " held, ratio " << movedJump / heldJump << "\n";
    EXPECT_LE (movedJump, allowedFactor * heldJump) << "moved / held = " << movedJump / heldJump;
}

INSTANTIATE_TEST_SUITE_P (Controls, SteppedControl, ::testing::Values (
    // 1.5:1 up to 40:1 a step at a time, back to 1.5:1 at once, then 40:1 and down again
    ControlSteps { "Ratio", &Id::ratio, { 0, 1, 2, 3, 4, 5, 6, 0, 6, 5, 4, 3, 2, 1, 0 } },
    ControlSteps { "ScHpf", &Id::scHpf, { 0, 9, 0, 1, 5, 9, 4, 0 } },
    ControlSteps { "Hammer", &Id::hammer, { 0, 1, 0, 1, 0 } },
    ControlSteps { "Link", &Id::stereoLink, { 1, 0, 1, 0.5f, 0 } },
    ControlSteps { "ScSw", &Id::scSwitch, { 0, 1, 0, 1, 0 }, Layout::stereoWithSidechain }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

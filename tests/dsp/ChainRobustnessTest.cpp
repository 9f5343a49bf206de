/*
 * Checks that the processing chain holds up against bad input and real-time limits. Samples that
 * are NaN, infinite or too large must leave the output exactly as if they had been silence, and
 * zeroNonFiniteSamples must clear only such samples. processBlock must not allocate once the
 * processor is prepared, in any tested layout. The sidechain key must come from the first
 * sidechain channel, or from the main input when the switch is off or no sidechain exists. The
 * work channel count must match each layout.
 */
#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "DspTestSupport.h"
#include "core/ParameterIds.h"
#include "dsp/NonFiniteSamples.h"
#include "support/AllocationCounter.h"
#include "support/TestHelpers.h"

#include <limits>

using namespace ChainTest;
namespace Id = ParameterIds;

// name becomes the test-instance suffix, value is the sample written into the input, and inDb is
// the value set on Id::in for that case.
struct BadInput { const char* name; double value; float inDb; };

class NonFiniteInput : public ::testing::TestWithParam<BadInput> {};

TEST_P (NonFiniteInput, CountsAsSilence)
{
    const auto c = GetParam();
    TestHelpers::FakeClock clock;
    DspTestSupport::FrozenRandom random (0.5);
    constexpr double rate = 48000.0;
    // Both processors get identical settings, so the input is the only thing that differs between
    // them.
    const std::initializer_list<std::pair<juce::String, float>> settings { { Id::in, c.inDb }, { Id::mix, 20.0f } };
    auto p = makePrepared (rate, 64, Layout::stereo, settings);
    auto reference = makePrepared (rate, 64, Layout::stereo, settings);

    auto input = noise (*p, 96000, 0.3f);
    auto cleanInput = input;
    // Ten bad samples go into channel 0 at 1000–1009, and their negation goes into channel 1 at
    // 1003–1012, so the channels differ in both position and sign; the reference input has zeros
    // in the same spots.
    for (int i = 1000; i < 1010; ++i)
    {
        input.setSample (0, i, c.value);
        input.setSample (1, i + 3, -c.value);
        cleanInput.setSample (0, i, 0.0);
        cleanInput.setSample (1, i + 3, 0.0);
    }

    // Both signals run through 64-sample blocks, and the check below is exact equality, so any
    // state a bad sample leaks into shows up as a mismatch.
    const auto out = render (*p, input, 64);
    const auto expected = render (*reference, cleanInput, 64);

    // Nothing of the bad samples reaches a filter or a level follower: the output is, sample
    // for sample, what it would have been had they been silence.
    EXPECT_TRUE (TestHelpers::isCleanAudio (out));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 96000; ++i)
            ASSERT_EQ (out.getSample (ch, i), expected.getSample (ch, i)) << ch << " " << i;
}

// The lambda names each instance from its name field, for example
// Values/NonFiniteInput.CountsAsSilence/NaN.
INSTANTIATE_TEST_SUITE_P (Values, NonFiniteInput, ::testing::Values (
    BadInput { "NaN", std::numeric_limits<double>::quiet_NaN(), 0.0f },
    BadInput { "Inf", std::numeric_limits<double>::infinity(), 0.0f },
    BadInput { "Huge", 1.0e200, 0.0f },
    BadInput { "FarBeyondAnyRealSignal", 1.0e30, 0.0f },
    BadInput { "JustBeyondTheLargestSample", largestInputSample * 1.01, 24.0f },
    BadInput { "OverflowingGain", 1.0e308, 6.0f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (ZeroNonFiniteSamples, ReplacesOnlyTheSamplesNoRealSignalHolds)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    // The bad values are non-finite values, values beyond largestInputSample, and subnormals.
    const std::vector<double> bad { nan, inf, -inf, 1.0e30, -1.0e30, largestInputSample * 1.01,
                                    std::numeric_limits<double>::denorm_min(), -1.0e-40 }; // -1e-40: a subnormal float
    // The kept values include both ±largestInputSample and -smallestInputSample, so those limits
    // are expected to pass unchanged.
    const std::vector<double> kept { 0.25, -largestInputSample, largestInputSample, -smallestInputSample, 0.0 };

    // Good and bad samples on both channels, so neither channel is zeroed wholesale.
    juce::AudioBuffer<double> b (2, (int) (bad.size() + kept.size()));
    // Sample i goes into channel i % 2; the kept loop below lands at index 8 + i with the same
    // parity because bad.size() is 8, so the 0.5 filler never overwrites a test value.
    for (size_t i = 0; i < bad.size(); ++i)
        b.setSample ((int) i % 2, (int) i, bad[i]);
    for (size_t i = 0; i < kept.size(); ++i)
        b.setSample ((int) i % 2, (int) (bad.size() + i), kept[i]);
    for (int i = 0; i < b.getNumSamples(); ++i)
        b.setSample (1 - i % 2, i, 0.5);
    zeroNonFiniteSamples (b);

    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ (b.getSample ((int) i % 2, (int) i), 0.0) << bad[i];
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ (b.getSample ((int) i % 2, (int) (bad.size() + i)), kept[i]);
    // The 0.5 fill on the other channel must survive, which shows that zeroing acts per sample and
    // not per channel.
    for (int i = 0; i < b.getNumSamples(); ++i)
        EXPECT_EQ (b.getSample (1 - i % 2, i), 0.5);
}

class AudioThread : public ::testing::TestWithParam<Layout> {};

TEST_P (AudioThread, AllocatesNothingAfterPrepare)
{
    auto p = makePrepared (44100.0, 512, GetParam(), { { Id::mix, 40.0f }, { Id::scSwitch, 1.0f } });
    auto input = noise (*p, 512, 0.5f);
    // A float buffer is processed too, so both sample types are counted.
    juce::AudioBuffer<float> floatInput (input.getNumChannels(), 512);
    TestHelpers::fillNoise (floatInput, 0.5f);
    juce::MidiBuffer midi;

    std::size_t allocations = 0;
    // Across 20 rounds, Id::in cycles through 0–4, mix goes 0–95, phaseFlip alternates, and bypass
    // is on in rounds 3, 10 and 17.
    for (int round = 0; round < 20; ++round)
    {
        // Message-thread style changes between blocks; the audio thread takes them over.
        TestHelpers::setPlain (*p, Id::in, (float) (round % 5));
        TestHelpers::setPlain (*p, Id::mix, (float) (round * 5));
        TestHelpers::setPlain (*p, Id::phaseFlip, (float) (round % 2));
        TestHelpers::setPlain (*p, Id::bypass, round % 7 == 3 ? 1.0f : 0.0f);
        // The block copies and parameter changes happen before counting starts, so only the three
        // processing calls inside the scope are measured.
        auto block = input;
        auto floatBlock = floatInput;
        AllocationCounter::reset();
        {
            AllocationCounter::Scope counting;
            p->processBlock (block, midi);
            p->processBlock (floatBlock, midi);
            p->processBlockBypassed (block, midi);
        }
        allocations += AllocationCounter::counts().total();
    }
    EXPECT_EQ (allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P (Layouts, AudioThread, ::testing::Values (Layout::mono, Layout::stereo, Layout::stereoWithSidechain,
                                                                  Layout::monoWithStereoSidechain));

TEST (SidechainRouting, KeysEveryMainChannelWithTheFirstSidechainChannel)
{
    // Builds a stereo-with-sidechain processor (main on 0–1, sidechain on 2–3), replaces channel 3
    // with noise from its own seed, renders 32 samples and returns a copy of the key.
    auto keyAfter = [] (float scSwitch, juce::int64 secondSidechainSeed, juce::int64 mainSeed)
    {
        auto p = makePrepared (48000.0, 32, Layout::stereoWithSidechain, { { Id::scSwitch, scSwitch } });
        auto input = noise (*p, 32, 0.5f, mainSeed);
        juce::AudioBuffer<double> second (1, 32);
        TestHelpers::fillNoise (second, 0.5f, secondSidechainSeed);
        input.copyFrom (3, 0, second, 0, 0, 32);
        render (*p, input, 32);
        return juce::AudioBuffer<double> (p->sidechainBuffer);
    };

    const auto a = keyAfter (1.0f, 7, 1);
    // Only channel 3 changes, so identical keys show that the second sidechain channel is ignored.
    const auto b = keyAfter (1.0f, 8, 1); // only the second sidechain channel differs
    ASSERT_EQ (a.getNumChannels(), 2);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 32; ++i)
        {
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i));
            ASSERT_EQ (a.getSample (0, i), a.getSample (1, i)); // both keyed by the same channel
        }

    // With the switch off, a different main seed must change the key.
    const auto internal = keyAfter (0.0f, 7, 1);
    const auto internalOtherMain = keyAfter (0.0f, 7, 2);
    EXPECT_NE (internal.getSample (0, 31), internalOtherMain.getSample (0, 31)); // SC SW off: the main input
}

TEST (SidechainRouting, WithoutSidechainChannelsTheKeyIsTheMainInput)
{
    // Layout::stereo has its sidechain bus disabled, so switch on and switch off must produce the
    // same key.
    auto p = makePrepared (48000.0, 32, Layout::stereo, { { Id::scSwitch, 1.0f } });
    auto q = makePrepared (48000.0, 32, Layout::stereo, { { Id::scSwitch, 0.0f } });
    const auto input = noise (*p, 320, 0.5f);
    render (*p, input, 32);
    render (*q, input, 32);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ (p->sidechainBuffer.getSample (ch, i), q->sidechainBuffer.getSample (ch, i));
}

TEST (Layouts, WorkChannelCountCoversMainAndSidechain)
{
    // Mono reports 2, so the count is not simply the number of input channels.
    EXPECT_EQ (makePrepared (48000.0, 32, Layout::monoWithStereoSidechain)->workChannelCount, 3);
    EXPECT_EQ (makePrepared (48000.0, 32, Layout::stereoWithSidechain)->workChannelCount, 4);
    EXPECT_EQ (makePrepared (48000.0, 32, Layout::mono)->workChannelCount, 2);
}

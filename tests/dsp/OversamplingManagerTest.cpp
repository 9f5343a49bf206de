/*
 * Tests OversamplingManager. prepareAt sets the mode, prepares, then enables. runThrough feeds a
 * buffer in chunks, passing each chunk in place as the main buffer with a copy as the key and a
 * callback that does nothing, so the output is the input through resampling and delay alone. The
 * checks cover the factor index and total latency for each rate and mode, an impulse arriving at
 * the reported latency, mode switches that keep the latency and leave nothing of an earlier run,
 * and unchanged audio when the manager is not enabled.
 */
#include <gtest/gtest.h>

#include "dsp/OversamplingManager.h"
#include "support/TestHelpers.h"

namespace
{
    void prepareAt (OversamplingManager& m, double rate, int mode, int block = 32, int channels = 2)
    {
        // Without the setEnabled call the factor index and latency stay 0, as the not-enabled test
        // shows.
        m.setMode (mode);
        m.prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
        m.setEnabled (true);
    }

    /** Runs the input through in chunks and returns the main output. */
    juce::AudioBuffer<double> runThrough (OversamplingManager& m, const juce::AudioBuffer<double>& input, int chunk = 32)
    {
        juce::AudioBuffer<double> out (input);
        for (int start = 0; start < out.getNumSamples(); start += chunk)
        {
            const auto n = juce::jmin (chunk, out.getNumSamples() - start);
            // Refers to out's own memory at offset start, so processing writes straight into the
            // result; the last chunk may be shorter.
            juce::AudioBuffer<double> main (out.getArrayOfWritePointers(), out.getNumChannels(), start, n);
            juce::AudioBuffer<double> key (main.getNumChannels(), n);
            key.makeCopyOf (main, true);
            m.process (main, key, [] (auto&, auto&) {});
        }
        return out;
    }

    // The first index of the largest magnitude on channel 0, with ties keeping the earlier sample.
    int peakPosition (const juce::AudioBuffer<double>& b)
    {
        int best = 0;
        for (int i = 1; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (0, i)) > std::abs (b.getSample (0, best)))
                best = i;
        return best;
    }
}

// hdFactor is the expected index in mode 1 and ecoFactor in mode 0; the latency is expected to be
// the same in both modes.
struct RateCase { double rate; int hdFactor, ecoFactor, latency; };

class OversamplingByRate : public ::testing::TestWithParam<RateCase> {};

TEST_P (OversamplingByRate, ChoosesTheFactorAndKeepsTheLargestFactorsLatency)
{
    const auto c = GetParam();
    for (const int mode : { 1, 0 })
    {
        OversamplingManager m;
        prepareAt (m, c.rate, mode);
        EXPECT_EQ (m.getFactorIndex(), mode == 1 ? c.hdFactor : c.ecoFactor) << c.rate;
        EXPECT_EQ (m.getLatency(), c.latency) << c.rate << " mode " << mode;
        EXPECT_EQ (m.getDelayLine (0).getDelay (0), c.latency);
        EXPECT_EQ (m.getDelayLine (1).getDelay (1), c.latency);
        // The padding makes up the difference between the reported latency and the current
        // factor's own oversampler latency.
        EXPECT_EQ (m.getPadding(), c.latency - (int) m.getOversamplerLatency (m.getFactorIndex()));
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, OversamplingByRate, ::testing::Values (
    RateCase { 44100.0, 3, 2, 64 },
    RateCase { 48000.0, 3, 2, 64 },
    RateCase { 64000.0, 1, 1, 49 },
    RateCase { 88200.0, 2, 1, 59 },
    RateCase { 96000.0, 2, 1, 59 },
    RateCase { 176400.0, 1, 1, 49 },
    RateCase { 192000.0, 1, 1, 49 }));

TEST (OversamplingManager, BothModesPlaceAnImpulseAtTheReportedLatency)
{
    for (const int mode : { 0, 1 })
    {
        OversamplingManager m;
        prepareAt (m, 48000.0, mode);
        juce::AudioBuffer<double> impulse (2, 256);
        impulse.clear();
        impulse.setSample (0, 0, 1.0);
        impulse.setSample (1, 0, 1.0);
        const auto out = runThrough (m, impulse);
        // Within one sample of the reported latency, in both modes.
        EXPECT_NEAR (peakPosition (out), m.getLatency(), 1) << "mode " << mode;
    }
}

// At 44.1 kHz the latency stays 64 through each mode switch.
TEST (OversamplingManager, ModeChangesKeepTheLatencyAndStartTheNewFactorClean)
{
    juce::AudioBuffer<double> noise (2, 2048);
    TestHelpers::fillNoise (noise, 0.8f);
    juce::AudioBuffer<double> silence (2, 512);
    silence.clear();

    OversamplingManager m;
    prepareAt (m, 44100.0, 1);
    runThrough (m, noise);
    m.setMode (0);
    EXPECT_EQ (m.getLatency(), 64);
    runThrough (m, noise);
    m.setMode (1);
    EXPECT_EQ (m.getLatency(), 64);

    // The 8x oversampler last ran 2048 samples ago: nothing of that may come back.
    const auto out = runThrough (m, silence);
    // Bitwise silence: no leftover state from the earlier mode-1 run may leak out.
    EXPECT_EQ (out.getMagnitude (0, 0, 512), 0.0);
    EXPECT_EQ (out.getMagnitude (1, 0, 512), 0.0);
}

// Never enabled: factor index 0, no latency, and the output equals the input bitwise.
TEST (OversamplingManager, WhenNotEnabledRunsAtOneTimesWithoutLatency)
{
    OversamplingManager m;
    m.prepare ({ 48000.0, 32, 2 });
    EXPECT_EQ (m.getFactorIndex(), 0);
    EXPECT_EQ (m.getLatency(), 0);
    juce::AudioBuffer<double> noise (2, 64);
    TestHelpers::fillNoise (noise, 0.5f);
    const auto out = runThrough (m, noise);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (out.getSample (0, i), noise.getSample (0, i));
}

TEST (OversamplingManager, MonoRunsThroughTheTwoChannelStages)
{
    OversamplingManager m;
    // A one-channel layout through mode 1 at 48 kHz still peaks at the 64-sample latency and stays
    // clean.
    prepareAt (m, 48000.0, 1, 32, 1);
    juce::AudioBuffer<double> impulse (1, 256);
    impulse.clear();
    impulse.setSample (0, 0, 1.0);
    const auto out = runThrough (m, impulse);
    EXPECT_NEAR (peakPosition (out), 64, 1);
    EXPECT_TRUE (TestHelpers::isCleanAudio (out));
}

TEST (OversamplingManager, GrowsForABlockLongerThanItWasPreparedFor)
{
    OversamplingManager m;
    prepareAt (m, 48000.0, 1, 32);
    juce::AudioBuffer<double> noise (2, 1024);
    TestHelpers::fillNoise (noise, 0.5f);
    // Prepared for 32 samples but given 1024 at once, the output must stay clean and the latency
    // unchanged.
    const auto out = runThrough (m, noise, 1024);
    EXPECT_TRUE (TestHelpers::isCleanAudio (out));
    EXPECT_EQ (m.getLatency(), 64);
}

TEST (OversamplingManager, TheCallbackSeesTheOversampledBlocks)
{
    OversamplingManager m;
    prepareAt (m, 96000.0, 1);
    juce::AudioBuffer<double> main (2, 32), key (1, 32);
    main.clear();
    key.clear();
    size_t mainLength = 0, keyChannels = 0;
    m.process (main, key, [&] (juce::dsp::AudioBlock<double>& up, juce::dsp::AudioBlock<double>& keyUp)
    {
        mainLength = up.getNumSamples();
        keyChannels = keyUp.getNumChannels();
    });
    // At 96 kHz mode 1 uses factor index 2, and the callback sees 32 samples as 128 while the key
    // keeps its one channel.
    EXPECT_EQ (mainLength, 128u);
    EXPECT_EQ (keyChannels, 1u);
}

/*
 * Tests the T31 dynamic EQ band, both as the two bands a prepared PluginProcessor holds and as a
 * standalone band set up by hand. runSine feeds a sine as both audio and key in 32-sample chunks
 * and reports the output-to-input power gain over the last quarter second. The cases cover a full
 * 3 dB move under a loud key and transparency below threshold. They also cover tracking the
 * processor's ratio parameter, a band passing audio unchanged, boost and cut modes, ratio changes
 * after preparation, a mono key, long blocks, and stability at rates from 22.05 to 384 kHz.
 */
#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "dsp/T31.h"
#include "support/TestHelpers.h"

#include <cmath>

namespace
{
    constexpr int chunk = 32;
    // This is the test-sine frequency used for the low-mid band.
    constexpr double lowMidHz = 130.155;

    /** Amplitude of a sine whose RMS is the given level in dBFS. */
    double sineAmplitude (double rmsDb) { return std::sqrt (2.0) * std::pow (10.0, rmsDb / 20.0); }

    /** Runs a sine through the band with the audio as its own key, as the chain does, and
        returns the output/input gain in dB over the last 0.25 s. */
    double runSine (T31& band, double rate, double frequencyHz, double amplitude, double seconds, int channels = 2)
    {
        juce::AudioBuffer<double> buffer (channels, chunk);
        const auto total = (int) (seconds * rate);
        // At 1.5 s and 48 kHz, total is 72000 and measuring starts at 60000, so the last 375
        // chunks count.
        const auto measureFrom = total - (int) (0.25 * rate);
        double inPower = 0, outPower = 0;
        for (int start = 0; start < total; start += chunk)
        {
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < chunk; ++i)
                    buffer.setSample (ch, i, amplitude * std::sin (juce::MathConstants<double>::twoPi * frequencyHz * (start + i) / rate));
            // Channel 0's squared chunk RMS is summed before the in-place processing and again
            // after; the ratio of the sums is the power gain.
            if (start >= measureFrom)
                inPower += juce::square (buffer.getRMSLevel (0, 0, chunk));
            // The same buffer is passed as audio and key, so the band keys on its own input.
            band.process (buffer, buffer);
            if (start >= measureFrom)
                outPower += juce::square (buffer.getRMSLevel (0, 0, chunk));
        }
        return 10.0 * std::log10 (outPower / inPower);
    }

    std::unique_ptr<PluginProcessor> preparedProcessor (double rate)
    {
        auto p = TestHelpers::makeProcessor();
        p->prepareToPlay (rate, 512);
        return p;
    }
}

//==============================================================================
TEST (DynamicEqLowMidBand, RisesByTheFullThreeDecibelsUnderALoudLowKey)
{
    auto p = preparedProcessor (48000.0);
    // The ratio choice starts at index 2.
    ASSERT_EQ (p->parameterState.getRawParameterValue (ParameterIds::ratio)->load(), 2.0f);

    // 10 dB over the −14 dB threshold at ratio 4.23606 asks for up to −7.6 dB (the detector's
    // sub-millisecond release lets it ripple with the sine); the band takes 3 of it.
    const auto gainDb = runSine (p->dynamicEq1, 48000.0, lowMidHz, sineAmplitude (-4.0), 1.5);
    // The detector asks for several dB, between -3 and -8 at the last sample.
    EXPECT_LT (p->dynamicEq1.getLastGainDb (0), -3.0f);
    EXPECT_GT (p->dynamicEq1.getLastGainDb (0), -8.0f);
    // Peak gains are linear, so they are converted to dB; each channel must sit at +3 dB within
    // 1e-4.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (p->dynamicEq1.getPeakGain (0)), 3.0f, 1e-4f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (p->dynamicEq1.getPeakGain (1)), 3.0f, 1e-4f);
    // At the band's frequency the measured output gain is that same +3 dB, within 0.05 dB.
    EXPECT_NEAR (gainDb, 3.0, 0.05);
}

TEST (DynamicEqLowMidBand, IsTransparentBelowThreshold)
{
    auto p = preparedProcessor (48000.0);
    juce::AudioBuffer<double> buffer (2, chunk), original (2, chunk);
    for (int c = 0; c < 48000 / chunk; ++c)
    {
        // The seed c + 1 gives every chunk different noise.
        TestHelpers::fillNoise (buffer, 0.05f, c + 1);   // well under −14 dB RMS in every band
        original.makeCopyOf (buffer);
        p->dynamicEq1.process (buffer, buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < chunk; ++i)
                ASSERT_NEAR (buffer.getSample (ch, i), original.getSample (ch, i), 1e-9);
    }
    EXPECT_FLOAT_EQ (p->dynamicEq1.getPeakGain (0), 1.0f);
}

TEST (DynamicEqLowMidBand, FollowsTheRatioParameter)
{
    auto p = preparedProcessor (48000.0);
    auto* ratio = p->parameterState.getParameter (ParameterIds::ratio);
    // Sets the ratio choice to its first value through its normalised form.
    ratio->setValueNotifyingHost (ratio->convertTo0to1 (0.0f));
    EXPECT_FLOAT_EQ (p->dynamicEq1.getParameter (T31::ratio), 1.618033f);
    // The second band reads ratio 1 at this setting while the first reads 1.618033.
    EXPECT_FLOAT_EQ (p->dynamicEq2.getParameter (T31::ratio), 1.0f);
}

TEST (DynamicEqPresenceBand, PassesTheSignalUnchanged)
{
    auto p = preparedProcessor (48000.0);
    juce::AudioBuffer<double> buffer (2, chunk), original (2, chunk);
    for (int c = 0; c < 48000 / chunk; ++c)
    {
        // Full-scale noise plus a 0.9 sine at 6012.7 Hz must still come out within 1e-9 of the
        // input.
        TestHelpers::fillNoise (buffer, 1.0f, c + 1);
        for (int i = 0; i < chunk; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.addSample (ch, i, 0.9 * std::sin (juce::MathConstants<double>::twoPi * 6012.7 * (c * chunk + i) / 48000.0));
        original.makeCopyOf (buffer);
        p->dynamicEq2.process (buffer, buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < chunk; ++i)
                ASSERT_NEAR (buffer.getSample (ch, i), original.getSample (ch, i), 1e-9);
    }
}

//==============================================================================
struct ModeCase { const char* name; float mode, ratio; double keyDb, expectedDb; };

class DynamicEqModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P (DynamicEqModes, MoveTheBandByAtMostThreeDecibels)
{
    const auto& c = GetParam();
    T31 band;
    band.prepare ({ 48000.0, 512, 2 });
    band.setParameter (T31::peakFrequency, 1000.0f);
    band.setParameter (T31::peakQ, 1.0f);
    // Mode 0 boosts and mode 1 cuts; the case with mode 2 expects a boost like mode 0.
    band.setParameter (T31::bandMode, c.mode);
    band.setParameter (T31::threshold, -20.0f);
    band.setParameter (T31::ratio, c.ratio);
    band.setParameter (T31::attack, 24.1f);
    band.setParameter (T31::release, 5.3f);
    band.setParameter (T31::keyHighPassFrequency, 60.0f);
    band.setParameter (T31::keyLowPassFrequency, 20000.0f);

    // With threshold -20 dB, a -10 dB key at ratio 4 drives the band to its 3 dB limit; ratio 1
    // with a 0 dB key leaves it flat.
    EXPECT_NEAR (runSine (band, 48000.0, 1000.0, sineAmplitude (c.keyDb), 1.5), c.expectedDb, 0.05);
}

INSTANTIATE_TEST_SUITE_P (T31, DynamicEqModes, ::testing::Values (
    ModeCase { "BoostFull", 0.0f, 4.0f, -10.0, 3.0 },
    ModeCase { "CutFull", 1.0f, 4.0f, -10.0, -3.0 },
    ModeCase { "OtherModeValuesBoost", 2.0f, 4.0f, -10.0, 3.0 },
    ModeCase { "RatioOneStaysFlat", 1.0f, 1.0f, 0.0, 0.0 }),
    [] (const ::testing::TestParamInfo<ModeCase>& caseInfo) { return std::string (caseInfo.param.name); });

// A band at ratio 1 skips its key path; a ratio given later must still move it, and taking the
// ratio back to 1 must return it to its offset.
TEST (T31, ARatioGivenLaterMovesTheBandAndRatioOneReturnsItFlat)
{
    T31 band;
    band.prepare ({ 48000.0, 512, 2 });
    band.setParameter (T31::peakFrequency, 1000.0f);
    band.setParameter (T31::bandMode, 1.0f);
    band.setParameter (T31::threshold, -20.0f);
    band.setParameter (T31::keyHighPassFrequency, 60.0f);
    band.setParameter (T31::keyLowPassFrequency, 20000.0f);
    const auto loud = sineAmplitude (-10.0);

    // With no ratio set, half a second passes through exactly.
    EXPECT_NEAR (runSine (band, 48000.0, 1000.0, loud, 0.5), 0.0, 1e-9);
    band.setParameter (T31::ratio, 4.0f);
    // Mode 1 is cut, so ratio 4 given later brings the band to -3 dB.
    EXPECT_NEAR (runSine (band, 48000.0, 1000.0, loud, 1.5), -3.0, 0.05);
    band.setParameter (T31::ratio, 1.0f);
    runSine (band, 48000.0, 1000.0, loud, 1.0);
    // After a second at ratio 1, the last gain and peak gain must be exactly flat, not merely near
    // it.
    EXPECT_EQ (band.getLastGainDb (0), 0.0f);
    EXPECT_EQ (band.getPeakGain (0), 1.0f);
}

TEST (T31, AMonoKeyLeavesTheSecondChannelFlat)
{
    T31 band;
    band.prepare ({ 48000.0, 512, 2 });
    band.setParameter (T31::peakFrequency, 1000.0f);
    band.setParameter (T31::threshold, -20.0f);
    band.setParameter (T31::ratio, 4.0f);
    band.setParameter (T31::keyHighPassFrequency, 60.0f);
    band.setParameter (T31::keyLowPassFrequency, 20000.0f);

    // The key has one channel while the audio has two.
    juce::AudioBuffer<double> audio (2, chunk), key (1, chunk);
    for (int c = 0; c < 48000 / chunk; ++c)
    {
        // The audio stays silent, so the check reads the band's peak gain rather than measuring
        // output.
        audio.clear();
        for (int i = 0; i < chunk; ++i)
            key.setSample (0, i, std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (c * chunk + i) / 48000.0));
        band.process (audio, key);
    }
    EXPECT_NEAR (juce::Decibels::gainToDecibels (band.getPeakGain (0)), 3.0f, 1e-4f);
    // Only channel 0 moves; channel 1 stays at unity gain.
    EXPECT_FLOAT_EQ (band.getPeakGain (1), 1.0f);
}

TEST (T31, ProcessesBlocksLongerThanPrepared)
{
    T31 band;
    // Prepared for 32 samples, the band is then given 100 in one call.
    band.prepare ({ 48000.0, 32, 2 });
    juce::AudioBuffer<double> buffer (2, 100);
    TestHelpers::fillNoise (buffer, 1.0f);
    band.process (buffer, buffer);
    EXPECT_TRUE (TestHelpers::isCleanAudio (buffer));
}

//==============================================================================
class DynamicEqRates : public ::testing::TestWithParam<double> {};

TEST_P (DynamicEqRates, BothBandsStayCleanUnderLoudNoise)
{
    const auto rate = GetParam();
    auto p = preparedProcessor (rate);
    juce::AudioBuffer<double> buffer (2, chunk);
    // Half a second of chunks at each rate.
    for (int c = 0; c < (int) (0.5 * rate) / chunk; ++c)
    {
        TestHelpers::fillNoise (buffer, 1.0f, c + 1);
        // The two bands run in series in place, second band first, on the same noise.
        p->dynamicEq2.process (buffer, buffer);
        p->dynamicEq1.process (buffer, buffer);
        ASSERT_TRUE (TestHelpers::isCleanAudio (buffer)) << "chunk " << c;
        // Each chunk's peak must stay below 4 as well as being clean.
        ASSERT_LT (buffer.getMagnitude (0, chunk), 4.0);
    }
}

INSTANTIATE_TEST_SUITE_P (T31, DynamicEqRates, ::testing::Values (22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0));

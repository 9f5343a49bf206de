#include "dsp/CompressorCore.h"
#include "dsp/GainCurve.h"
#include "dsp/SignalPathTables.h"
#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
    constexpr double rate = 384000.0; // the engine's rate at 48 kHz with 8x oversampling
    constexpr double thresholdDb = -14.0;

    /** The downward curve written out from its definition, in double precision. */
    double expectedReductionDb (double levelDb, double ratio, double kneeDb)
    {
        const auto d = levelDb - thresholdDb;
        const auto h = kneeDb / 2.0;
        const auto slope = 1.0 - 1.0 / ratio;
        if (d <= -h)
            return 0.0;
        if (d <= h)
            return slope * (d + h) * (d + h) / (2.0 * kneeDb);
        return std::min (slope * d, CompressorCore::rangeDb);
    }

    /** Runs a steady key through the core; returns the last applied gain in dB per channel and
        the reported reductions. */
    struct SteadyResult { double gainDb[2]; std::pair<double, double> reported; };

    SteadyResult runSteady (CompressorCore& core, double keyLeft, double keyRight, int numChannels = 2)
    {
        juce::AudioBuffer<double> audio (numChannels, 32), key (numChannels, 32);
        SteadyResult result {};
        for (int block = 0; block < (int) (rate * 0.1) / 32; ++block)
        {
            for (int i = 0; i < 32; ++i)
            {
                for (int ch = 0; ch < numChannels; ++ch)
                    audio.setSample (ch, i, 1.0);
                key.setSample (0, i, keyLeft);
                if (numChannels > 1)
                    key.setSample (1, i, keyRight);
            }
            result.reported = core.processLinked (juce::dsp::AudioBlock<double> (audio),
                                                  juce::dsp::AudioBlock<const double> (key));
        }
        for (int ch = 0; ch < numChannels; ++ch)
            result.gainDb[ch] = DspTestSupport::toDb (audio.getSample (ch, 31));
        if (numChannels == 1)
            result.gainDb[1] = result.gainDb[0];
        return result;
    }

    void prepareCore (CompressorCore& core, double ratio, double kneeDb, double link = 1.0, int channels = 2)
    {
        core.setLinkTarget (link);
        core.prepare ({ rate, 256, (juce::uint32) channels });
        core.setThresholdDb (thresholdDb);
        core.setRatio (ratio);
        core.setKneeDb (kneeDb);
    }

    using CurveCase = std::tuple<float, float, double>; // ratio, knee dB, key level dB
    class CoreStaticCurve : public ::testing::TestWithParam<CurveCase> {};
}

TEST_P (CoreStaticCurve, SteadyKeyIsReducedByTheSoftKneeCurve)
{
    const auto [ratio, knee, levelDb] = GetParam();
    CompressorCore core ("test");
    prepareCore (core, ratio, knee);

    const auto key = std::pow (10.0, levelDb / 20.0);
    const auto result = runSteady (core, key, key);
    const auto expected = expectedReductionDb (levelDb, ratio, knee);

    EXPECT_NEAR (-result.gainDb[0], expected, 0.02);
    EXPECT_NEAR (-result.gainDb[1], expected, 0.02);
    EXPECT_NEAR (result.reported.first, expected, 0.02);
    EXPECT_NEAR (result.reported.second, expected, 0.02);
}

INSTANTIATE_TEST_SUITE_P (RatiosByKnees, CoreStaticCurve, ::testing::Combine (
    ::testing::ValuesIn (SignalPathTables::coreRatios),
    ::testing::Values (0.0f, 4.0f, 12.0f),
    ::testing::Values (-40.0, -20.5, -16.0, -14.0, -11.0, -6.0, 0.0, 6.0)));

TEST (CompressorCore, BelowTheKneeTheGainIsExactlyOne)
{
    CompressorCore core;
    prepareCore (core, 4.854099, 12.0);
    const auto result = runSteady (core, 0.05, 0.05); // -26 dB, the knee starts at -20 dB
    EXPECT_EQ (result.gainDb[0], 0.0);
    EXPECT_EQ (result.reported.first, 0.0);
}

TEST (CompressorCore, ThirtyDecibelsOverGivesAboutTwentyFourOfReduction)
{
    CompressorCore core;
    prepareCore (core, 4.854099, 0.0);
    const auto result = runSteady (core, std::pow (10.0, 16.0 / 20.0), std::pow (10.0, 16.0 / 20.0));
    EXPECT_NEAR (result.reported.first, 23.82, 0.02);
}

TEST (CompressorCore, ReductionIsHeldAtTheRangeFloor)
{
    CompressorCore core;
    prepareCore (core, 51.776, 0.0);
    const auto key = std::pow (10.0, 60.0 / 20.0); // 74 dB over: the curve asks for ~72.6 dB
    const auto result = runSteady (core, key, key);
    EXPECT_NEAR (-result.gainDb[0], 50.0, 1e-4);
    EXPECT_NEAR (result.reported.first, 50.0, 1e-4);
    EXPECT_TRUE (core.isAtRangeFloor());
}

namespace
{
    class CoreLink : public ::testing::TestWithParam<double> {};
}

// A key in the left channel only: the right channel's reduction moves linearly (in dB) from
// its own (none) to the left one's as Link goes from 0 to 1.
TEST_P (CoreLink, OneSidedKeyReducesTheOtherChannelByTheLinkShare)
{
    const auto link = GetParam();
    CompressorCore core;
    prepareCore (core, 4.854099, 0.0, link);

    const auto result = runSteady (core, std::pow (10.0, 6.0 / 20.0), 0.0);
    const auto left = expectedReductionDb (6.0, 4.854099, 0.0);

    EXPECT_NEAR (-result.gainDb[0], left, 0.02);
    EXPECT_NEAR (-result.gainDb[1], link * left, 0.02);
    EXPECT_NEAR (result.reported.second, link * left, 0.02);
}

INSTANTIATE_TEST_SUITE_P (Amounts, CoreLink, ::testing::Values (1.0, 0.5, 0.0));

TEST (CompressorCore, LinkGlidesOverThirtyMilliseconds)
{
    CompressorCore core;
    prepareCore (core, 4.854099, 0.0, 0.0);
    runSteady (core, 2.0, 0.0);
    core.setLinkTarget (1.0);

    juce::AudioBuffer<double> audio (2, 1), key (2, 1);
    const auto samplesToHalf = (int) (0.015 * rate);
    for (int i = 0; i < samplesToHalf; ++i)
    {
        audio.setSample (0, 0, 1.0); audio.setSample (1, 0, 1.0);
        key.setSample (0, 0, 2.0);   key.setSample (1, 0, 0.0);
        core.processLinked (juce::dsp::AudioBlock<double> (audio), juce::dsp::AudioBlock<const double> (key));
    }
    const auto left = -DspTestSupport::toDb (audio.getSample (0, 0));
    EXPECT_NEAR (-DspTestSupport::toDb (audio.getSample (1, 0)), 0.5 * left, 0.05 * left);
}

// A Ratio step moves the curve over curveGlideSeconds at an even pace in dB, never within one
// sample, and then runs exactly as a core given the new setting at once.
TEST (CompressorCore, ARatioAndKneeStepGlidesThenMatchesTheSettingAppliedAtOnce)
{
    CompressorCore gliding, atOnce;
    for (auto* core : { &gliding, &atOnce })
    {
        prepareCore (*core, 51.776, 0.0);
        runSteady (*core, 2.0, 2.0); // 20 dB over the threshold
    }
    gliding.glideRatio (2.157377);
    gliding.glideKneeDb (12.0);
    atOnce.setRatio (2.157377);
    atOnce.setKneeDb (12.0);

    const auto glideSamples = (int) std::floor (CompressorCore::curveGlideSeconds * rate);
    juce::AudioBuffer<double> audio (2, 1), key (2, 1);
    std::vector<double> gainsDb;
    for (int i = 0; i < 2 * glideSamples; ++i)
    {
        double gain[2] {};
        for (auto* core : { &gliding, &atOnce })
        {
            audio.setSample (0, 0, 1.0); audio.setSample (1, 0, 1.0);
            key.setSample (0, 0, 2.0);   key.setSample (1, 0, 2.0);
            core->processLinked (juce::dsp::AudioBlock<double> (audio), juce::dsp::AudioBlock<const double> (key));
            gain[core == &atOnce ? 1 : 0] = audio.getSample (0, 0);
        }
        gainsDb.push_back (DspTestSupport::toDb (gain[0]));
        if (i >= glideSamples)
            ASSERT_EQ (gain[0], gain[1]) << "sample " << i;
    }
    EXPECT_FALSE (gliding.isGliding());

    const auto stepDb = std::abs (gainsDb.back() - gainsDb.front()) / glideSamples;
    ASSERT_GT (gainsDb.back() - gainsDb.front(), 5.0) << "the step moves the gain a long way";
    for (size_t i = 1; i < gainsDb.size(); ++i)
        ASSERT_LE (std::abs (gainsDb[i] - gainsDb[i - 1]), 1.5 * stepDb) << "sample " << i;
}

TEST (CompressorCore, MonoRunsOneChannelAndReportsItTwice)
{
    CompressorCore core;
    prepareCore (core, 4.854099, 0.0, 1.0, 1);
    const auto result = runSteady (core, 1.0, 0.0, 1);
    const auto expected = expectedReductionDb (0.0, 4.854099, 0.0);
    EXPECT_NEAR (-result.gainDb[0], expected, 0.02);
    EXPECT_DOUBLE_EQ (result.reported.first, result.reported.second);
}

TEST (CompressorCore, ReportedReductionSettlesWithinOneWindow)
{
    CompressorCore core;
    prepareCore (core, 4.854099, 0.0);
    core.getDetector (0).getBallistics().setAttackMs (0.0);
    core.getDetector (1).getBallistics().setAttackMs (0.0);
    core.getDetector (0).updateCoefficients();
    core.getDetector (1).updateCoefficients();

    juce::AudioBuffer<double> audio (2, 1), key (2, 1);
    std::pair<double, double> reported;
    const auto windowLength = (int) std::lround (rate * 32.0 / 48000.0);
    for (int i = 0; i < windowLength; ++i)
    {
        audio.setSample (0, 0, 1.0); audio.setSample (1, 0, 1.0);
        key.setSample (0, 0, 1.0);   key.setSample (1, 0, 1.0);
        reported = core.processLinked (juce::dsp::AudioBlock<double> (audio), juce::dsp::AudioBlock<const double> (key));
    }
    EXPECT_NEAR (reported.first, expectedReductionDb (0.0, 4.854099, 0.0), 0.02);
}

namespace
{
    /** The gain exactly as the curve defines it, going through dB and back at every step. */
    double unfoldedGain (double level, double ratio, double kneeDb)
    {
        const auto levelDb = GainCurve::toDecibels (level);
        const auto curveDb = GainCurve::gainDb (levelDb, thresholdDb, kneeDb, ratio);
        const float gain = curveDb <= (float) GainCurve::silenceDb ? 0.0f : std::pow (10.0f, curveDb / 20.0f);
        const auto gainDb = GainCurve::toDecibels ((double) gain);
        return (double) (float) std::pow (10.0, std::max (gainDb, -CompressorCore::rangeDb) / 20.0);
    }

    using FoldCase = std::tuple<double, double, double>; // ratio, knee dB, link
    class CoreGainFolding : public ::testing::TestWithParam<FoldCase> {};
}

// The core carries each gain in linear and dB form instead of converting back and forth, and
// skips the logarithm well below the knee: the gains must still be the curve's to float rounding,
// and exactly 1 wherever the curve gives no reduction.
TEST_P (CoreGainFolding, GainsMatchTheUnfoldedCurveToFloatRounding)
{
    const auto [ratio, kneeDb, link] = GetParam();
    CompressorCore core;
    prepareCore (core, ratio, kneeDb, link);
    for (int ch = 0; ch < 2; ++ch)
    {
        // Instant ballistics: the detector level is the key itself.
        auto& ballistics = core.getDetector (ch).getBallistics();
        ballistics.setAttackMs (0.0);
        ballistics.setReleaseMs (0.0);
        core.getDetector (ch).updateCoefficients();
    }

    // Levels swept from silence to far over, densest across the knee and the range floor.
    std::vector<double> levelsDb;
    for (double dB = -130.0; dB <= 40.0; dB += 0.37)
        levelsDb.push_back (dB);
    for (double dB = thresholdDb - kneeDb / 2.0 - 0.05; dB <= thresholdDb + kneeDb / 2.0 + 0.05; dB += 0.001)
        levelsDb.push_back (dB);

    juce::AudioBuffer<double> audio (2, 1), key (2, 1);
    for (size_t i = 0; i < levelsDb.size(); ++i)
    {
        const auto left = std::pow (10.0, levelsDb[i] / 20.0);
        const auto right = std::pow (10.0, levelsDb[levelsDb.size() - 1 - i] / 20.0);
        audio.setSample (0, 0, 1.0);
        audio.setSample (1, 0, 1.0);
        key.setSample (0, 0, left);
        key.setSample (1, 0, -right);
        core.processLinked (juce::dsp::AudioBlock<double> (audio), juce::dsp::AudioBlock<const double> (key));

        const auto g0 = unfoldedGain (left, ratio, kneeDb), g1 = unfoldedGain (right, ratio, kneeDb);
        const auto blend = [link = link] (double own, double other)
        {
            const auto ownDb = 20.0 * std::log10 (own), otherDb = 20.0 * std::log10 (other);
            return ownDb <= otherDb ? own : std::pow (10.0, (ownDb + link * (otherDb - ownDb)) / 20.0);
        };
        const double expected[2] { blend (g0, g1), blend (g1, g0) };
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto got = audio.getSample (ch, 0);
            if (expected[ch] == 1.0)
                ASSERT_EQ (got, 1.0) << "channel " << ch << " at " << levelsDb[i] << " dB";
            else
                ASSERT_NEAR (got / expected[ch], 1.0, 1.0e-6) << "channel " << ch << " at " << levelsDb[i] << " dB";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (RatiosKneesLinks, CoreGainFolding, ::testing::Values (
    FoldCase { 4.0, 6.0, 0.0 }, FoldCase { 4.0, 6.0, 1.0 }, FoldCase { 2.0, 10.0, 0.5 },
    FoldCase { 20.0, 0.0, 0.3 }, FoldCase { 1.5, 20.0, 1.0 }));

namespace
{
    struct SplitCase
    {
        int channels;
        double link;
        double glideTo; // a new Link target set a third of the way in (the same value: none)
        int blockLength;
    };

    void PrintTo (const SplitCase& c, std::ostream* os)
    {
        *os << c.channels << " channels, link " << c.link << " then " << c.glideTo << ", blocks of " << c.blockLength;
    }

    class CoreBlockSplits : public ::testing::TestWithParam<SplitCase> {};

    /** Noise audio and a key that swells from silence to far past the range floor and back, the
        right channel a little behind the left; keyed like the engine's at 384 kHz. */
    void fillCoreMaterial (juce::AudioBuffer<double>& audio, juce::AudioBuffer<double>& key)
    {
        juce::Random random (11);
        const auto n = audio.getNumSamples();
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            {
                const auto phase = (double) (i + 500 * ch) / n;
                const auto levelDb = -110.0 + 180.0 * std::sin (juce::MathConstants<double>::pi * phase);
                key.setSample (ch, i, std::pow (10.0, levelDb / 20.0) * (random.nextDouble() - 0.5));
                audio.setSample (ch, i, random.nextDouble() - 0.5);
            }
    }
}

// The core works through a block in passes (detectors, curve, gains); blocks of any length must
// give the very samples and floor flag of one sample at a time, and the reported reductions
// (window means summed run by run) to within rounding of a double.
TEST_P (CoreBlockSplits, GiveTheSamplesOfOneSampleAtATime)
{
    const auto c = GetParam();
    CompressorCore single, blocks;
    for (auto* core : { &single, &blocks })
    {
        prepareCore (*core, 51.776, 4.712, c.link, c.channels);
        for (int ch = 0; ch < 2; ++ch)
        {
            core->getDetector (ch).getBallistics().setAttackMs (0.4);
            core->getDetector (ch).getBallistics().setReleaseMs (30.0);
            core->getDetector (ch).updateCoefficients();
        }
    }

    constexpr int length = 6000;
    juce::AudioBuffer<double> audio (c.channels, length), key (c.channels, length);
    fillCoreMaterial (audio, key);
    auto expected = audio;
    auto actual = audio;

    const auto run = [&] (CompressorCore& core, juce::AudioBuffer<double>& out, int blockLength, int start, int end)
    {
        std::pair<double, double> reported;
        for (int at = start; at < end; at += blockLength)
        {
            const auto n = (size_t) std::min (blockLength, end - at);
            reported = core.processLinked (juce::dsp::AudioBlock<double> (out).getSubBlock ((size_t) at, n),
                                           juce::dsp::AudioBlock<const double> (key).getSubBlock ((size_t) at, n));
        }
        return reported;
    };

    const auto glideAt = (length / 3 / c.blockLength) * c.blockLength; // on a block boundary of both
    std::pair<double, double> reportedSingle, reportedBlocks;
    for (auto [start, end] : { std::pair { 0, glideAt }, std::pair { glideAt, length } })
    {
        reportedSingle = run (single, expected, 1, start, end);
        reportedBlocks = run (blocks, actual, c.blockLength, start, end);
        constexpr double withinRoundingDb = 1e-12;
        ASSERT_NEAR (reportedBlocks.first, reportedSingle.first, withinRoundingDb);
        ASSERT_NEAR (reportedBlocks.second, reportedSingle.second, withinRoundingDb);
        ASSERT_EQ (blocks.isAtRangeFloor(), single.isAtRangeFloor());
        single.setLinkTarget (c.glideTo);
        blocks.setLinkTarget (c.glideTo);
    }
    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P (LinksAndBlocks, CoreBlockSplits, ::testing::Values (
    SplitCase { 2, 1.0, 1.0, 256 }, SplitCase { 2, 1.0, 1.0, 65 }, SplitCase { 2, 0.5, 0.5, 256 },
    SplitCase { 2, 0.0, 0.0, 7 }, SplitCase { 2, 0.0, 1.0, 256 }, SplitCase { 2, 1.0, 0.3, 97 },
    SplitCase { 1, 1.0, 1.0, 256 }, SplitCase { 1, 1.0, 0.0, 64 }));

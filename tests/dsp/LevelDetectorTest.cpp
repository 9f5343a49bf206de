/*
 * Tests LevelDetector and MonoLevelDetector, whose attack, release and time-scale settings go
 * through their shared DetectorBallistics type. It also tests the program-dependent attack and
 * release times derived from the key, and GainComputer's static curve. The time rule maps a
 * setting of t ms with time scale T to a time constant of t / (2*pi*T) seconds, measured as the
 * samples a step takes to cross the 1/e point. Most tests set ballistics before prepare. The
 * paired-detector test prepares first and then calls updateCoefficients.
 */
#include "dsp/GainComputer.h"
#include "dsp/GainCurve.h"
#include "dsp/LevelDetector.h"
#include "dsp/MonoLevelDetector.h"
#include "DspTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    struct TimeConstantCase
    {
        const char* name;
        double sampleRate;
        double attackMs, releaseMs;
        float timeScale;
        bool mono;
    };

    /** Samples until a follower driven by a step crosses the 1/e point of the step. */
    template <typename Step>
    int samplesToOneOverE (Step&& step, double from, double to)
    {
        // The level at which 1 - 1/e of the step has been covered; from 0 to 1 this is about
        // 0.632.
        const auto target = to + (from - to) / M_E;
        // Feeds the target one sample at a time and returns the count at the first crossing, or -1
        // if ten million samples never reach it.
        for (int i = 1; i < 10'000'000; ++i)
        {
            const auto y = step (to);
            if ((to > from && y >= target) || (to < from && y <= target))
                return i;
        }
        return -1;
    }

    class DetectorTimeConstant : public ::testing::TestWithParam<TimeConstantCase> {};
}

// A time t (ms) with time scale T is a time constant of t / (2*pi*T) seconds.
TEST_P (DetectorTimeConstant, RiseAndFallFollowTheTimeRule)
{
    const auto c = GetParam();
    LevelDetector multi;
    MonoLevelDetector mono;
    // The same settings object is used whichever detector the case selects.
    DetectorBallistics& ballistics = c.mono ? mono.getBallistics() : multi.getBallistics();
    ballistics.setTimeScale (c.timeScale);
    ballistics.setAttackMs (c.attackMs);
    ballistics.setReleaseMs (c.releaseMs);
    mono.setRmsMode (false);
    if (c.mono)
        mono.prepare (c.sampleRate);
    else
        multi.prepare ({ c.sampleRate, 32, 2 });

    // The multi-channel detector is driven on channel 1.
    auto step = [&] (double x) { return c.mono ? mono.processSample (x) : multi.processSample (1, x); };

    // For core48k: 48000 * 20 / (2 * pi * 100), about 1528 samples.
    const auto expectedAttack = c.sampleRate * c.attackMs / (2.0 * M_PI * c.timeScale);
    const auto expectedRelease = c.sampleRate * c.releaseMs / (2.0 * M_PI * c.timeScale);
    EXPECT_NEAR (samplesToOneOverE (step, 0.0, 1.0), expectedAttack, expectedAttack * 0.01);
    // Holds the input at 1 for 40 attack time constants so the release starts from a settled
    // level.
    for (int i = 0; i < (int) expectedAttack * 40; ++i)
        step (1.0);
    EXPECT_NEAR (samplesToOneOverE (step, 1.0, 0.0), expectedRelease, expectedRelease * 0.01);
}

INSTANTIATE_TEST_SUITE_P (LevelDetectors, DetectorTimeConstant, ::testing::Values (
    TimeConstantCase { "core48k", 48000.0, 20.0, 100.0, 100.0f, false },
    TimeConstantCase { "coreOversampled", 384000.0, 5.0, 300.0, 151.0f, false },
    TimeConstantCase { "coreSlowestScale", 96000.0, 90.0, 900.0, 253.0f, false },
    TimeConstantCase { "mono48k", 48000.0, 200.0, 500.0, 1000.0f, true },
    TimeConstantCase { "mono44k", 44100.0, 24.1 * 10, 53.0, 1000.0f, true }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

// A constant -0.5 must read as 0.5 in both peak and RMS mode; the mono detector gets a looser
// tolerance of 1e-6.
TEST (LevelDetector, ConstantInputSettlesToItsLevelInPeakAndRmsMode)
{
    for (bool rms : { false, true })
    {
        LevelDetector detector;
        detector.setRmsMode (rms);
        detector.prepare ({ 48000.0, 32, 1 });
        MonoLevelDetector mono;
        mono.setRmsMode (rms);
        mono.prepare (48000.0);

        double level = 0.0, monoLevel = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            level = detector.processSample (0, -0.5);
            monoLevel = mono.processSample (-0.5);
        }
        EXPECT_NEAR (level, 0.5, 1e-9) << "rms " << rms;
        EXPECT_NEAR (monoLevel, 0.5, 1e-6) << "rms " << rms;
    }
}

// 0.0005 ms is 0.5 microseconds, under one microsecond, so the coefficient is 0 and the first
// output already equals the input.
TEST (LevelDetector, TimeBelowOneMicrosecondJumpsToTheInput)
{
    LevelDetector detector;
    detector.getBallistics().setAttackMs (0.0005);
    detector.prepare ({ 48000.0, 32, 1 });

    EXPECT_EQ (detector.getBallistics().getAttackCoefficient(), 0.0);
    EXPECT_EQ (detector.processSample (0, 0.75), 0.75);
}

TEST (LevelDetector, SineKeyGivesAutoAttackOfNinetyTimesTheSetting)
{
    for (float v : { 0.05f, 1.0f, 2.0f })
    {
        LevelDetector detector;
        auto& b = detector.getBallistics();
        b.setAutoAttack (true);
        b.setAutoRelease (true);
        b.setAutoAttackScale (0.9f * v);
        b.setAutoReleaseScale (0.9f * v);
        detector.prepare ({ 48000.0, 32, 1 });

        // Three seconds of a 0.5-amplitude 997 Hz sine, fed to the time estimate in 32-sample
        // pieces.
        const auto signal = DspTestSupport::sine (997.0, 48000.0, 48000 * 3, 0.5);
        for (size_t start = 0; start < signal.size(); start += 32)
            detector.updateProgramDependentTimes (signal.data() + start, 32);

        // For v = 1 the attack should come out at 90 ms and the release at 0.9 * 999, about 899
        // ms.
        EXPECT_NEAR (b.getAttackMs(), 90.0 * v, 90.0 * v * 0.01) << "v " << v;
        EXPECT_NEAR (b.getReleaseMs(), 0.9 * v * 999.0, 0.9 * v * 999.0 * 0.01) << "v " << v;
        // The coefficient follows the time rule with a time scale of 100, so the derived attack
        // time feeds it directly.
        EXPECT_DOUBLE_EQ (b.getAttackCoefficient(), std::exp (-2.0 * M_PI * 100.0 / (48000.0 * b.getAttackMs())));
    }
}

TEST (LevelDetector, WithoutAutoTimesTheSettingsStay)
{
    LevelDetector detector;
    detector.prepare ({ 48000.0, 32, 1 });
    const auto signal = DspTestSupport::sine (997.0, 48000.0, 4800, 0.5);
    detector.updateProgramDependentTimes (signal.data(), (int) signal.size());

    // Without auto times, the 1 ms attack and 100 ms release settings are left as they are.
    EXPECT_EQ (detector.getBallistics().getAttackMs(), 1.0);
    EXPECT_EQ (detector.getBallistics().getReleaseMs(), 100.0);
}

TEST (GainComputer, RatioOneReturnsItsInput)
{
    GainComputer computer;
    computer.setThresholdDb (-40.0);
    computer.prepare (48000.0);
    for (int i = 0; i < 4800; ++i)
        EXPECT_EQ (computer.process (0.9, 0.3), 0.3);
    EXPECT_EQ (computer.getLastGainDb(), 0.0f);
}

TEST (GainComputer, SteadyKeyFollowsTheStaticCurve)
{
    GainComputer computer;
    computer.setThresholdDb (-14.0);
    computer.setRatio (4.23606);
    computer.setAttackMs (24.1);
    computer.setReleaseMs (5.3);
    computer.prepare (48000.0);

    // -4 dBFS against a -14 dB threshold.
    const auto keyLevel = std::pow (10.0, -4.0 / 20.0); // 10 dB above the threshold
    double out = 0.0;
    // One second lets the 24.1 ms attack settle fully.
    for (int i = 0; i < 48000; ++i)
        out = computer.process (keyLevel, 1.0);

    // 10 * (1 / 4.23606 - 1) = 10 * (0.23607 - 1), about -7.64 dB.
    const auto expectedDb = 10.0 * (1.0 / 4.23606 - 1.0); // about -7.64 dB
    EXPECT_NEAR (computer.getLastGainDb(), expectedDb, 0.01);
    EXPECT_NEAR (DspTestSupport::toDb (out), expectedDb, 0.01);
}

// Below the knee the computer skips the logarithm and the power: every gain must still be the
// curve's to the last bit, on both sides of the knee and at the silence floor.
TEST (GainComputer, GainsAreTheCurvesExactlyAcrossTheKnee)
{
    // A soft knee, a hard knee of 0, and a threshold low enough that the knee meets the silence
    // floor.
    for (const auto [thresholdDb, kneeDb] : { std::pair { -14.0, 6.0 }, std::pair { -30.0, 0.0 }, std::pair { -97.0, 10.0 } })
    {
        GainComputer computer;
        computer.setThresholdDb (thresholdDb);
        computer.setKneeDb (kneeDb);
        computer.setRatio (3.0);
        computer.setAttackMs (0.0); // instant: the detector level is the key itself
        computer.setReleaseMs (0.0);
        computer.prepare (48000.0);

        // Sweeps about 10,200 levels from -130 to +10 dB in 0.0137 dB steps.
        for (double dB = -130.0; dB <= 10.0; dB += 0.0137)
        {
            const auto key = std::pow (10.0, dB / 20.0);
            const auto level = std::sqrt ((double) (float) (key * key)); // single-precision mean square
            const auto curveDb = GainCurve::gainDb (GainCurve::toDecibels (level), thresholdDb, kneeDb, 3.0);
            // At or below silenceDb the output is 0; otherwise the dB gain is turned to linear and
            // applied to the 0.7 input.
            const auto expected = curveDb <= (float) GainCurve::silenceDb ? 0.0 : std::pow (10.0, (double) curveDb / 20.0) * 0.7;
            ASSERT_EQ (computer.process (key, 0.7), expected) << thresholdDb << " " << kneeDb << " at " << dB << " dB";
            ASSERT_EQ (computer.getLastGainDb(), curveDb);
        }
    }
}

namespace
{
    class DetectorPairs : public ::testing::TestWithParam<bool> {};
}

// The compressor core runs its two detectors side by side in one register pair: each must give
// the levels it gives alone, to the bit, with its own times.
TEST_P (DetectorPairs, GiveEachDetectorsOwnLevels)
{
    const auto rms = GetParam();
    LevelDetector pairedFirst, pairedSecond, aloneFirst, aloneSecond;
    // Read in the loop's order, both first detectors get 0.3 ms and both second ones 2.0 ms, so
    // each pair has different times.
    const auto attacks = { 0.3, 0.3, 2.0, 2.0 };
    auto attack = attacks.begin();
    for (auto* d : { &pairedFirst, &aloneFirst, &pairedSecond, &aloneSecond })
    {
        d->prepare ({ 384000.0, 256, 2 });
        d->setRmsMode (rms);
        d->getBallistics().setAttackMs (*attack++);
        d->getBallistics().setReleaseMs (40.0);
        // Settings change after prepare here, so the coefficients must be recomputed explicitly.
        d->updateCoefficients();
    }

    juce::Random random (8);
    std::vector<double> x0 (300), x1 (300), paired0 (300), paired1 (300), alone0 (300), alone1 (300);
    for (int block = 0; block < 50; ++block)
    {
        for (size_t i = 0; i < x0.size(); ++i)
        {
            // x0 decays across each block; x1 is silent on every seventh block, starting at block
            // 0.
            x0[i] = (random.nextDouble() - 0.5) * std::exp (-0.01 * (double) i);
            x1[i] = block % 7 == 0 ? 0.0 : random.nextDouble() - 0.5;
        }
        // Block sizes vary from 1 to 300; block 0 gives 1, block 1 gives 38 and block 9 gives 34.
        const auto n = 1 + block * 37 % 300;
        LevelDetector::processBlocks (pairedFirst, x0.data(), paired0.data(), pairedSecond, x1.data(), paired1.data(), n);
        // The lone detectors run on channels 0 and 1 and are compared to the same sample.
        aloneFirst.processBlock (0, x0.data(), alone0.data(), n);
        aloneSecond.processBlock (1, x1.data(), alone1.data(), n);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (paired0[(size_t) i], alone0[(size_t) i]) << "block " << block << " sample " << i;
            ASSERT_EQ (paired1[(size_t) i], alone1[(size_t) i]) << "block " << block << " sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (PeakAndRms, DetectorPairs, ::testing::Values (false, true));

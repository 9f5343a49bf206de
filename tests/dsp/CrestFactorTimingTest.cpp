#include "dsp/CrestFactorTiming.h"
#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace
{
    constexpr double rate = 48000.0;

    /** Runs the timing over a signal in 32-sample blocks, as the engine does. */
    void runInBlocks (CrestFactorTiming& timing, const std::vector<double>& signal)
    {
        for (size_t start = 0; start < signal.size(); start += 32)
            timing.process (signal.data() + start, (int) std::min<size_t> (32, signal.size() - start));
    }

    std::vector<double> square (double frequencyHz, int numSamples, double amplitude)
    {
        std::vector<double> v ((size_t) numSamples);
        const auto period = rate / frequencyHz;
        for (int i = 0; i < numSamples; ++i)
            v[(size_t) i] = std::fmod (i, period) < period / 2 ? amplitude : -amplitude;
        return v;
    }
}

TEST (CrestFactorTiming, SteadySineGivesOneAndNineHundredNinetyNineMilliseconds)
{
    CrestFactorTiming timing;
    timing.prepare (rate);
    runInBlocks (timing, DspTestSupport::sine (1000.0, rate, (int) rate * 3, 0.5));

    EXPECT_NEAR (timing.getSquaredCrestFactor(), 2.0, 0.02);
    EXPECT_NEAR (timing.getAverageAttackSeconds(), 0.001, 0.00001);
    EXPECT_NEAR (timing.getAverageReleaseSeconds(), 0.999, 0.01);
}

TEST (CrestFactorTiming, SquareWaveHasCrestFactorOneAndTheLongestTimes)
{
    CrestFactorTiming timing;
    timing.prepare (rate);
    runInBlocks (timing, square (100.0, (int) rate * 3, 0.5));

    EXPECT_NEAR (timing.getSquaredCrestFactor(), 1.0, 1e-6);
    EXPECT_NEAR (timing.getAverageAttackSeconds(), 0.002, 1e-6);
    EXPECT_NEAR (timing.getAverageReleaseSeconds(), 1.998, 1e-4);
}

TEST (CrestFactorTiming, ClickShortensTheAttackAtOnce)
{
    CrestFactorTiming timing;
    timing.prepare (rate);
    auto signal = DspTestSupport::sine (1000.0, rate, (int) rate * 2, 0.1);
    runInBlocks (timing, signal);
    const auto attackBefore = timing.getAttackSeconds();

    const double click[] { 1.0 };
    timing.process (click, 1);

    EXPECT_GT (timing.getSquaredCrestFactor(), 100.0);
    EXPECT_LT (timing.getAttackSeconds(), attackBefore / 50.0);
}

TEST (CrestFactorTiming, SilenceAfterResetPushesZeros)
{
    CrestFactorTiming timing;
    timing.prepare (rate);
    runInBlocks (timing, DspTestSupport::sine (1000.0, rate, (int) rate, 0.5));
    timing.reset();
    runInBlocks (timing, std::vector<double> (4096, 0.0));

    EXPECT_EQ (timing.getSquaredCrestFactor(), 0.0);
    EXPECT_EQ (timing.getAverageAttackSeconds(), 0.0);
    EXPECT_EQ (timing.getAverageReleaseSeconds(), 0.0);
}

// A negative first sample after a reset once drove the mean square below zero, so both times
// collapsed to 0 for up to a second and the compressor clamped down instantly. The timing
// depends on the power only, so a signal and its mirror image must give the same times.
TEST (CrestFactorTiming, NegativeFirstSampleAfterResetGivesTheSameTimesAsItsMirror)
{
    CrestFactorTiming positive, negative;
    for (auto* t : { &positive, &negative })
    {
        t->prepare (rate);
        runInBlocks (*t, DspTestSupport::sine (1000.0, rate, 4800, 0.5));
        t->reset();
    }

    auto signal = DspTestSupport::sine (1000.0, rate, 9600, 0.5);
    for (auto& s : signal)
        s = std::abs (s) + 0.01;
    auto mirrored = signal;
    for (auto& s : mirrored)
        s = -s;

    positive.process (signal.data(), 32);
    negative.process (mirrored.data(), 32);
    EXPECT_GE (negative.getSquaredCrestFactor(), 1.0);
    EXPECT_GT (negative.getAverageAttackSeconds(), 0.0);
    EXPECT_GT (negative.getAverageReleaseSeconds(), 0.0);

    runInBlocks (positive, signal);
    runInBlocks (negative, mirrored);
    EXPECT_EQ (negative.getAverageAttackSeconds(), positive.getAverageAttackSeconds());
    EXPECT_EQ (negative.getAverageReleaseSeconds(), positive.getAverageReleaseSeconds());
    EXPECT_GT (negative.getAverageAttackSeconds(), 0.0);
}

TEST (CrestFactorTiming, BlockSplitsDoNotChangeTheResult)
{
    CrestFactorTiming whole, split;
    whole.prepare (rate);
    split.prepare (rate);
    const auto signal = DspTestSupport::sine (440.0, rate, 9000, 0.3);

    whole.process (signal.data(), (int) signal.size());
    runInBlocks (split, signal);

    EXPECT_DOUBLE_EQ (whole.getAverageAttackSeconds(), split.getAverageAttackSeconds());
    EXPECT_DOUBLE_EQ (whole.getAverageReleaseSeconds(), split.getAverageReleaseSeconds());
}

namespace
{
    /** The timing written out one sample at a time from its definition: the followers, the
        crest factor, the times, and the running window sums recomputed at every wrap. */
    class DefinitionTiming
    {
    public:
        explicit DefinitionTiming (double sampleRate)
            : a1 (std::exp (-1.0 / (0.2 * sampleRate))), b1 (1.0 - a1),
              attacks ((size_t) std::max (1L, std::lround (sampleRate * 128.0 / 48000.0)), 0.0),
              releases (attacks.size(), 0.0)
        {
        }

        void process (const double* x, int n)
        {
            if (n < 1)
                return;
            if (peak == 0.0)
                peak = x[0] * x[0];
            if (rms == 0.0)
                rms = x[0] * x[0];
            for (int i = 0; i < n; ++i)
            {
                const auto power = x[i] * x[i];
                rms = a1 * rms + b1 * power;
                peak = std::max (a1 * peak + b1 * power, power);
                const auto ratio = rms > 0.0 ? peak / rms : 0.0;
                crest = (ratio > 0.0 && std::isfinite (ratio)) ? ratio : 0.0;
                if (crest > 0.0)
                {
                    attack = 2.0 * 0.001 / crest;
                    release = 2.0 * 1.0 / crest - attack;
                    push (attack, release);
                }
                else
                {
                    push (0.0, 0.0);
                }
            }
        }

        double averageAttack() const  { return sumAttack / (double) std::max (1, filled); }
        double averageRelease() const { return sumRelease / (double) std::max (1, filled); }
        double attack = 0.0, release = CrestFactorTiming::initialReleaseSeconds, crest = 0.0;

    private:
        void push (double a, double r)
        {
            sumAttack += a - attacks[position];
            sumRelease += r - releases[position];
            attacks[position] = a;
            releases[position] = r;
            filled = std::min (filled + 1, (int) attacks.size());
            if (++position >= attacks.size())
            {
                position = 0;
                sumAttack = std::accumulate (attacks.begin(), attacks.end(), 0.0);
                sumRelease = std::accumulate (releases.begin(), releases.end(), 0.0);
            }
        }

        double a1, b1, peak = 0.0, rms = 0.0;
        std::vector<double> attacks, releases;
        size_t position = 0;
        int filled = 0;
        double sumAttack = 0.0, sumRelease = 0.0;
    };

    /** Material that reaches every branch: a negative first sample, bursts over a tone, digital
        silence (no crest factor at all), then a lone click. */
    std::vector<double> varyingSignal (double sampleRate)
    {
        std::vector<double> v;
        juce::Random random (7);
        v.push_back (-0.4);
        for (int i = 0; i < (int) (sampleRate * 0.05); ++i)
            v.push_back (0.2 * std::sin (0.01 * i) + std::exp (-0.001 * (i % 3000)) * (random.nextDouble() - 0.5));
        v.insert (v.end(), (size_t) (sampleRate * 0.01), 0.0);
        v.push_back (1.0);
        for (int i = 0; i < (int) (sampleRate * 0.01); ++i)
            v.push_back (0.01 * (random.nextDouble() - 0.5));
        return v;
    }

    using TimingSplit = std::tuple<double, int>; // rate, block length
    class CrestFactorTimingRuns : public ::testing::TestWithParam<TimingSplit> {};
}

// The timing works through a block in passes (followers, then one division per sample, then a
// window of inverse crest factors summed run by run); whatever the block length, the last times
// must be the definition's to the bit and the averages within rounding of a double (far below
// anything a float of the output could show).
TEST_P (CrestFactorTimingRuns, GiveTheDefinitionsTimes)
{
    const auto [sampleRate, blockLength] = GetParam();
    CrestFactorTiming timing;
    timing.prepare (sampleRate);
    DefinitionTiming definition (sampleRate);

    const auto signal = varyingSignal (sampleRate);
    for (size_t start = 0; start < signal.size(); start += (size_t) blockLength)
    {
        const auto n = (int) std::min<size_t> ((size_t) blockLength, signal.size() - start);
        timing.process (signal.data() + start, n);
        definition.process (signal.data() + start, n);
        constexpr double withinRounding = 1e-13;
        ASSERT_NEAR (timing.getAverageAttackSeconds(), definition.averageAttack(), withinRounding * definition.averageAttack())
            << "at sample " << start;
        ASSERT_NEAR (timing.getAverageReleaseSeconds(), definition.averageRelease(), withinRounding * definition.averageRelease())
            << "at sample " << start;
        ASSERT_EQ (timing.getAttackSeconds(), definition.attack) << "at sample " << start;
        ASSERT_EQ (timing.getReleaseSeconds(), definition.release) << "at sample " << start;
        ASSERT_EQ (timing.getSquaredCrestFactor(), definition.crest) << "at sample " << start;
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, CrestFactorTimingRuns, ::testing::Combine (
    ::testing::Values (48000.0, 352800.0, 384000.0),
    ::testing::Values (1, 2, 63, 64, 65, 256, 1001)));

// The compressor runs its two detectors' timings side by side: each must give what it gives on
// its own, to the bit.
TEST (CrestFactorTiming, TwoSideBySideGiveWhatEachGivesAlone)
{
    constexpr double sampleRate = 384000.0;
    CrestFactorTiming pairedA, pairedB, aloneA, aloneB;
    for (auto* t : { &pairedA, &pairedB, &aloneA, &aloneB })
        t->prepare (sampleRate);

    const auto a = varyingSignal (sampleRate);
    auto b = DspTestSupport::sine (440.0, sampleRate, (int) a.size(), 0.3);
    std::fill (b.begin(), b.begin() + 1000, 0.0); // one timing starts later than the other
    for (size_t start = 0; start < a.size(); start += 97)
    {
        const auto n = (int) std::min<size_t> (97, a.size() - start);
        CrestFactorTiming::processPair (pairedA, a.data() + start, pairedB, b.data() + start, n);
        aloneA.process (a.data() + start, n);
        aloneB.process (b.data() + start, n);
        for (auto [paired, alone] : { std::pair { &pairedA, &aloneA }, std::pair { &pairedB, &aloneB } })
        {
            ASSERT_EQ (paired->getAverageAttackSeconds(), alone->getAverageAttackSeconds()) << "at sample " << start;
            ASSERT_EQ (paired->getAverageReleaseSeconds(), alone->getAverageReleaseSeconds()) << "at sample " << start;
            ASSERT_EQ (paired->getAttackSeconds(), alone->getAttackSeconds()) << "at sample " << start;
            ASSERT_EQ (paired->getSquaredCrestFactor(), alone->getSquaredCrestFactor()) << "at sample " << start;
        }
    }
}

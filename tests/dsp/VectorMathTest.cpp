#include "dsp/VectorMath.h"

#include "ChainTestSupport.h"
#include "DspTestSupport.h"
#include "core/ParameterIds.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>

namespace
{
    using Kind = VectorMath::Kind;
    namespace Id = ParameterIds;

    /** Uses a kind of VectorMath while it lives, then the fastest again. */
    struct UsingKind
    {
        explicit UsingKind (Kind kind) : inUse (VectorMath::use (kind)) {}
        ~UsingKind() { VectorMath::use (VectorMath::fastestAvailable()); }
        const Kind inUse;
    };

    /** Every kind this machine can run; on one without libmvec or AVX2 the others are left out. */
    std::vector<Kind> availableKinds()
    {
        std::vector<Kind> kinds { Kind::scalar };
        for (auto k : { Kind::sse2, Kind::avx2 })
            if (static_cast<int> (k) <= static_cast<int> (VectorMath::fastestAvailable()))
                kinds.push_back (k);
        return kinds;
    }

    const char* nameOf (Kind k)
    {
        return k == Kind::avx2 ? "avx2" : k == Kind::sse2 ? "sse2" : "scalar";
    }

    /** How many doubles lie between a and b (0 when equal, NaN against NaN included). */
    std::uint64_t unitsApart (double a, double b)
    {
        if (std::isnan (a) || std::isnan (b))
            return std::isnan (a) && std::isnan (b) ? 0 : std::numeric_limits<std::uint64_t>::max();
        const auto line = [] (double x)
        {
            std::int64_t bits;
            std::memcpy (&bits, &x, sizeof (bits));
            return bits < 0 ? -(bits & std::numeric_limits<std::int64_t>::max()) : bits;
        };
        const auto d = line (a) - line (b);
        return (std::uint64_t) (d < 0 ? -d : d);
    }

    /** Arguments across every range the signal path hands over, odd in count so each kind's
        last, partly filled vector is used, plus the edges. */
    std::vector<double> arguments()
    {
        std::vector<double> v { 0.0, -0.0, 1e-300, -1e-300, 4.9e-324, 1e-8, -1e-8, 0.5, -0.5, 1.0, 19.06, -19.06,
                                25.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() };
        juce::Random random (9);
        for (int i = 0; i < 5001; ++i)
            v.push_back (std::ldexp (random.nextDouble() * 2.0 - 1.0, random.nextInt ({ -60, 12 })));
        return v;
    }

    using FunctionCase = std::tuple<Kind, int>; // kind, 0 = tanh, 1 = log2, 2 = powers of ten
    class VectorFunctions : public ::testing::TestWithParam<FunctionCase> {};
}

// libmvec promises 4 units in the last place; each value must also come out the same wherever it
// sits in an array, or a sample's result would depend on where a block starts.
TEST_P (VectorFunctions, StayWithinFourUnitsOfTheLibraryFunctionWhereverAValueSits)
{
    const auto [kind, which] = GetParam();
    const UsingKind using_ (kind);
    ASSERT_EQ (using_.inUse, kind);

    auto in = arguments();
    if (which == 1)
        for (auto& x : in)
            x = std::abs (x); // a level: never negative
    if (which == 2)
        for (auto& x : in)
            x = std::isnan (x) ? x : juce::jlimit (-300.0, 300.0, x); // results stay normal numbers
    const auto apply = which == 0 ? &VectorMath::tanh : which == 1 ? &VectorMath::log2 : &VectorMath::tenToThe;
    const auto reference = [function = which] (double x) { return function == 0 ? std::tanh (x) : function == 1 ? std::log2 (x) : std::pow (10.0, x); };

    std::vector<double> out (in.size());
    apply (in.data(), out.data(), (int) in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_LE (unitsApart (out[i], reference (in[i])), 4u) << "argument " << in[i];

        double alone = 0.0;
        apply (&in[i], &alone, 1);
        ASSERT_EQ (unitsApart (alone, out[i]), 0u) << "argument " << in[i];
    }

    // In place, as the signal path calls them.
    auto inPlace = in;
    apply (inPlace.data(), inPlace.data(), (int) inPlace.size());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (unitsApart (inPlace[i], out[i]), 0u);
}

INSTANTIATE_TEST_SUITE_P (KindsAndFunctions, VectorFunctions,
                          ::testing::Combine (::testing::ValuesIn (availableKinds()), ::testing::Values (0, 1, 2)),
                          [] (const auto& caseInfo) {
                              const auto which = std::get<1> (caseInfo.param);
                              return std::string (nameOf (std::get<0> (caseInfo.param))) + (which == 0 ? "_tanh" : which == 1 ? "_log2" : "_tenToThe");
                          });

// The core's gains: the vector kinds take the double power and round it to float, which may
// land one float unit from the float power, and on no other value.
TEST (VectorMath, DecibelsToGainsStayWithinOneFloatUnitOfTheFloatPowerWhereverAValueSits)
{
    std::vector<float> decibels { 0.0f, -0.0f, -1e-6f, -0.5f, -6.0f, -19.06f, -96.0f, -144.0f, -200.0f, -745.0f };
    juce::Random random (11);
    for (int i = 0; i < 20001; ++i)
        decibels.push_back ((float) (-random.nextDouble() * 150.0));

    const auto floatUnitsApart = [] (float a, float b)
    {
        std::int32_t x, y;
        std::memcpy (&x, &a, sizeof (x));
        std::memcpy (&y, &b, sizeof (y));
        return std::abs ((std::int64_t) x - (std::int64_t) y); // gains are never negative
    };

    for (auto kind : availableKinds())
    {
        const UsingKind using_ (kind);
        std::vector<float> gains (decibels.size());
        VectorMath::decibelsToGains (decibels.data(), gains.data(), (int) decibels.size());
        int moved = 0;
        for (size_t i = 0; i < decibels.size(); ++i)
        {
            const auto plain = std::pow (10.0f, decibels[i] / 20.0f);
            const auto apart = floatUnitsApart (gains[i], plain);
            ASSERT_LE (apart, 1) << nameOf (kind) << ": " << decibels[i] << " dB";
            moved += apart > 0 ? 1 : 0;

            float alone = 0.0f;
            VectorMath::decibelsToGains (&decibels[i], &alone, 1);
            ASSERT_EQ (floatUnitsApart (alone, gains[i]), 0) << nameOf (kind) << ": " << decibels[i] << " dB";
        }
        if (kind == Kind::scalar)
            EXPECT_EQ (moved, 0);
    }
}

TEST (VectorMath, UsesTheFastestKindUnlessToldOtherwise)
{
    EXPECT_EQ (VectorMath::active(), VectorMath::fastestAvailable());
    const UsingKind scalar (Kind::scalar);
    EXPECT_EQ (VectorMath::active(), Kind::scalar);
}

namespace
{
    struct ChainCase
    {
        const char* name;
        double rate;
        float osMode;
        float hammer;
        float link;
        float mix;
        float match;
    };

    void PrintTo (const ChainCase& c, std::ostream* os) { *os << c.name; }

    class VectorFunctionsInTheChain : public ::testing::TestWithParam<ChainCase> {};

    /** Decaying noise bursts over a low tone at full scale, with a stretch of digital silence:
        heavy compression, the dynamic shelf and colour stage at work, and decaying tails. */
    juce::AudioBuffer<float> bursts (int channels, double rate, double seconds)
    {
        juce::AudioBuffer<float> b (channels, (int) (rate * seconds));
        juce::Random random (21);
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const auto t = i / rate;
            const auto silent = t > seconds * 0.6 && t < seconds * 0.8;
            const auto envelope = std::exp (-18.0 * std::fmod (t, 0.25));
            for (int ch = 0; ch < channels; ++ch)
                b.setSample (ch, i, silent ? 0.0f : (float) (0.9 * envelope * (random.nextDouble() * 2.0 - 1.0)
                                                             + 0.25 * std::sin (2.0 * M_PI * 110.0 * t)));
        }
        return b;
    }

    /** One float LSB at full scale (2^-24, -144.5 dBFS), or one unit in the last place of a
        sample louder than full scale. */
    double oneFloatLsb (double magnitude)
    {
        constexpr double fullScaleLsb = 0x1p-24;
        const auto f = (float) magnitude;
        return std::max (fullScaleLsb, (double) std::nextafter (f, std::numeric_limits<float>::infinity()) - (double) f);
    }
}

// The whole plug-in in single precision, as most hosts run it: with the vector functions its
// output may move from the plain functions' by at most one float LSB.
TEST_P (VectorFunctionsInTheChain, MoveTheOutputByAtMostOneFloatUnit)
{
    const auto& c = GetParam();
    TestHelpers::FakeClock clock;
    DspTestSupport::FrozenRandom random (0.5);

    const auto renderWith = [&c] (Kind kind)
    {
        const UsingKind using_ (kind);
        auto p = ChainTest::makePrepared (c.rate, 512, ChainTest::Layout::stereo,
                                          { { Id::osMode, c.osMode }, { Id::hammer, c.hammer }, { Id::stereoLink, c.link },
                                            { Id::mix, c.mix }, { Id::match, c.match } });
        return ChainTest::renderFloat (*p, bursts (2, c.rate, 1.5), 512);
    };

    const auto plain = renderWith (Kind::scalar);
    for (auto kind : availableKinds())
    {
        if (kind == Kind::scalar)
            continue;
        const auto vector = renderWith (kind);
        int differing = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < plain.getNumSamples(); ++i)
            {
                const auto a = (double) plain.getSample (ch, i), b = (double) vector.getSample (ch, i);
                const auto d = std::abs (a - b);
                differing += d > 0.0 ? 1 : 0;
                ASSERT_LE (d, oneFloatLsb (std::max (std::abs (a), std::abs (b))))
                    << nameOf (kind) << " channel " << ch << " sample " << i << ": " << a << " against " << b;
            }
        // The vector functions are in use: some samples do move.
        EXPECT_GT (differing, 0) << nameOf (kind);
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, VectorFunctionsInTheChain, ::testing::Values (
    ChainCase { "HD 48 kHz", 48000.0, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f },
    ChainCase { "ECO 44.1 kHz Hammer", 44100.0, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f },
    ChainCase { "HD 96 kHz link 0", 96000.0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    ChainCase { "ECO 48 kHz link 50 mix 50 match", 48000.0, 0.0f, 1.0f, 0.5f, 50.0f, 1.0f }));

#pragma once

#include "core/Clock.h"
#include "core/RandomSource.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace DspTestSupport
{
    /** Freezes every random draw of the signal path at one value (a fraction of the range,
        0 = lowest, 1 = highest) while it lives. */
    class FrozenRandom
    {
    public:
        explicit FrozenRandom (double fractionOfRange = 0.0)
        {
            fraction().store (fractionOfRange);
            RandomSource::setSource (&draw);
        }
        ~FrozenRandom() { RandomSource::setSource (nullptr); }

        static void set (double fractionOfRange) { fraction().store (fractionOfRange); }

    private:
        static std::atomic<double>& fraction() { static std::atomic<double> f { 0.0 }; return f; }
        static int draw (int range) { return (int) std::floor (fraction().load() * (range - 1) + 0.5); }
    };

    /** Serves every random draw of the signal path from a script while it lives: a draw returns
        script (now) for the time of the installed clock (Clock::setSource), so a test decides
        what each drift draws at each moment, repeats included. Install it while nothing draws. */
    class ScriptedRandom
    {
    public:
        using Script = std::function<int (juce::uint32 nowMs)>;

        explicit ScriptedRandom (Script s)
        {
            script() = std::move (s);
            RandomSource::setSource (&draw);
        }
        ~ScriptedRandom()
        {
            RandomSource::setSource (nullptr);
            script() = nullptr;
        }

    private:
        static Script& script() { static Script s; return s; }
        static int draw (int) { return script() (Clock::getMillisecondCounter()); }
    };

    inline std::vector<double> sine (double frequencyHz, double sampleRate, int numSamples, double amplitude = 1.0)
    {
        std::vector<double> v ((size_t) numSamples);
        for (int i = 0; i < numSamples; ++i)
            v[(size_t) i] = amplitude * std::sin (2.0 * M_PI * frequencyHz * i / sampleRate);
        return v;
    }

    inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

    /** RMS of the second half of a signal (after its filters have settled). */
    inline double settledRms (const std::vector<double>& v)
    {
        double sum = 0.0;
        for (size_t i = v.size() / 2; i < v.size(); ++i)
            sum += v[i] * v[i];
        return std::sqrt (sum / (double) (v.size() - v.size() / 2));
    }

    /** Peak magnitude of the second half of a signal (after its filters have settled). */
    inline double settledPeak (const std::vector<double>& v)
    {
        double peak = 0.0;
        for (size_t i = v.size() / 2; i < v.size(); ++i)
            peak = std::fmax (peak, std::abs (v[i]));
        return peak;
    }
}

#pragma once

// Shared by the bench_* executables (header only: every bench/*.cpp is its own executable).

#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <filesystem>

namespace BenchSupport
{
    /** Program material that keeps a compressor busy: decaying noise bursts four times a second
        over a quieter sustained tone, peaks near full scale. Same for every run. */
    template <typename T>
    void fillCompressingMaterial (T* const* channels, int numChannels, int numSamples, double sampleRate, juce::int64& position)
    {
        constexpr double burstsPerSecond = 4.0;
        constexpr double burstDecayPerSecond = 18.0;
        constexpr double toneHz = 110.0;
        constexpr double toneLevel = 0.25;
        juce::Random random (position + 1);
        for (int i = 0; i < numSamples; ++i, ++position)
        {
            const auto t = (double) position / sampleRate;
            const auto sinceBurst = std::fmod (t, 1.0 / burstsPerSecond);
            const auto envelope = std::exp (-burstDecayPerSecond * sinceBurst);
            const auto tone = toneLevel * std::sin (2.0 * juce::MathConstants<double>::pi * toneHz * t);
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = (T) (0.9 * envelope * (random.nextDouble() * 2.0 - 1.0) + tone);
        }
    }

    /** Input rendered before the timing starts and handed out block by block, wrapping round at
        the end, so a timed loop holds only the code under test. */
    template <typename T>
    class MaterialLoop
    {
    public:
        enum class Content { compressing, silence };

        MaterialLoop (int numChannels, double sampleRate, double seconds, Content content = Content::compressing)
            : material (numChannels, juce::jmax (1, (int) (sampleRate * seconds)))
        {
            material.clear();
            if (content == Content::compressing)
            {
                juce::int64 position = 0;
                fillCompressingMaterial (material.getArrayOfWritePointers(), material.getNumChannels(),
                                         material.getNumSamples(), sampleRate, position);
            }
        }

        /** Fills the whole destination with the next stretch of material. */
        void copyNextBlock (juce::AudioBuffer<T>& destination) noexcept
        {
            const auto length = destination.getNumSamples();
            jassert (destination.getNumChannels() <= material.getNumChannels() && length <= material.getNumSamples());
            if (offset + length > material.getNumSamples())
                offset = 0;
            for (int ch = 0; ch < destination.getNumChannels(); ++ch)
                destination.copyFrom (ch, 0, material, ch, offset, length);
            offset += length;
        }

    private:
        juce::AudioBuffer<T> material;
        int offset = 0;
    };

    /** Runs the benchmarks the command line selects with JUCE's message manager alive. */
    inline int runBenchmarks (int argc, char** argv)
    {
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

    /** Half-scale stereo noise, the same every time: input for the stages that only need a signal. */
    inline juce::AudioBuffer<double> makeNoise (int numSamples)
    {
        constexpr double level = 0.5;
        juce::AudioBuffer<double> buffer (2, numSamples);
        juce::Random random (1);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (ch, i, level * (random.nextDouble() * 2.0 - 1.0));
        return buffer;
    }
}

/** main() of every bench executable: temporary home, JUCE alive, then Google Benchmark; the
    temporary home goes again at the end. */
#define HALVESSA_BENCH_MAIN()                                             \
    int main (int argc, char** argv)                                      \
    {                                                                     \
        const auto home = TemporaryHome::use ("halvessa-bench");          \
        const auto result = BenchSupport::runBenchmarks (argc, argv);     \
        std::error_code ignored;                                          \
        std::filesystem::remove_all (home, ignored);                      \
        return result;                                                    \
    }

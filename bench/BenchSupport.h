#pragma once

// Shared by the bench_* executables (header only: every bench/*.cpp is its own executable).

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace BenchSupport
{
    /** Constructing a processor writes the Default preset into the bank: keep that out of the
        real home, as the tests do. */
    inline void useTemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvessa-bench-XXXXXX").string();
        if (mkdtemp (pattern.data()) == nullptr)
            std::abort();
        setenv ("HOME", pattern.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", (pattern + "/.config").c_str(), 1);
        setenv ("XDG_DATA_HOME", (pattern + "/.local/share").c_str(), 1);
        unsetenv ("XDG_DOCUMENTS_DIR");
    }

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
}

/** main() of every bench executable: temporary home, JUCE alive, then Google Benchmark. */
#define HALVESSA_BENCH_MAIN()                                             \
    int main (int argc, char** argv)                                      \
    {                                                                     \
        BenchSupport::useTemporaryHome();                                 \
        juce::ScopedJuceInitialiser_GUI juceRuntime;                      \
        benchmark::Initialize (&argc, argv);                              \
        if (benchmark::ReportUnrecognizedArguments (argc, argv))          \
            return 1;                                                     \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }

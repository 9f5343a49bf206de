// JUCE's equiripple oversampler against HalfBandOversampler, which gives the same output bit for
// bit: stereo, 32-sample chunks as the engine feeds them, up and back down, at 4x and 8x, with
// 2-wide (baseline) and 4-wide registers.
//   bench_oversampler --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchSupport.h"

#include "dsp/HalfBandOversampler.h"

namespace
{
    constexpr int chunk = 32;
    constexpr int channels = 2;
    constexpr double sampleRate = 48000.0;

    // Works with any type offering initProcessing, processSamplesUp and processSamplesDown, so
    // JUCE's oversampler and HalfBandOversampler run the same loop.
    template <typename Oversampler>
    void runChunks (benchmark::State& state, Oversampler& oversampler)
    {
        // Prepares for chunks of at most 32 samples; it must come before the first
        // processSamplesUp.
        oversampler.initProcessing ((size_t) chunk);

        // One second of material, 48000 samples, cycled through chunk by chunk.
        const int total = (int) sampleRate;
        juce::AudioBuffer<double> material (channels, total);
        juce::int64 position = 0;
        BenchSupport::fillCompressingMaterial (material.getArrayOfWritePointers(), channels, total, sampleRate, position);

        juce::AudioBuffer<double> buffer (channels, chunk);
        int offset = 0;
        for (auto _ : state)
        {
            for (int ch = 0; ch < channels; ++ch)
                buffer.copyFrom (ch, 0, material, ch, offset, chunk);
            // Wrapping at total - chunk keeps every read inside the material: offsets run 0, 32,
            // …, 47936, then 47968 % 47968 gives 0.
            offset = (offset + chunk) % (total - chunk);

            juce::dsp::AudioBlock<double> block (buffer);
            auto up = oversampler.processSamplesUp (block);
            benchmark::DoNotOptimize (up.getChannelPointer (0));
            // Down-sampling writes back into the same block, so buffer ends each iteration holding
            // the round trip's output.
            oversampler.processSamplesDown (block);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        // Counts base-rate samples, so the reported rate is comparable across factors.
        state.SetItemsProcessed ((int64_t) state.iterations() * chunk);
    }

    void BM_JuceOversampling (benchmark::State& state)
    {
        // The factor index n gives 2^n times oversampling: 2 is 4x, 3 is 8x.
        auto oversampler = std::make_unique<juce::dsp::Oversampling<double>> (
            (size_t) channels, (size_t) state.range (0), juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
        runChunks (state, *oversampler);
    }

    void BM_HalfBandOversampler (benchmark::State& state)
    {
        HalfBandOversampler oversampler ((size_t) channels, (size_t) state.range (0), state.range (1) != 0);
        // Asked for 4-wide registers the processor lacks, the run would only repeat the 2-wide
        // case.
        if (state.range (1) != 0 && ! oversampler.isUsingWideRegisters())
            state.SkipWithError ("no 4-wide registers on this processor");
        runChunks (state, oversampler);
    }
}

BENCHMARK (BM_JuceOversampling)->ArgName ("factorIndex")->Arg (2)->Arg (3)->Unit (benchmark::kNanosecond)->MinTime (0.5);
BENCHMARK (BM_HalfBandOversampler)->ArgNames ({ "factorIndex", "wide" })->ArgsProduct ({ { 2, 3 }, { 0, 1 } })->Unit (benchmark::kNanosecond)->MinTime (0.5);

HALVESSA_BENCH_MAIN()

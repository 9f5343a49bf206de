// The sub-processor (oversampling, key conditioning, compressor core, dynamic shelf) on the
// processor's 32-sample chunks, stereo, at 48, 96 and 192 kHz in ECO and HD, against merely
// copying the chunk in. items_per_second counts samples at the oversampled rate.
//   bench_subprocessor --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchSupport.h"

#include "dsp/ModelValues.h"
#include "dsp/SubProcessor.h"

namespace
{
    constexpr int chunk = 32;
    constexpr int channels = 2;
    constexpr double secondsOfMaterial = 1.0;

    using Material = BenchSupport::MaterialLoop<double>;

    void BM_SubProcessor (benchmark::State& state)
    {
        const auto rate = (double) state.range (0);
        SubProcessor sub;
        sub.prepare (rate, chunk, channels);
        sub.setParameter (SubProcessor::ratioTableSelect, 1.0f);
        sub.setParameter (SubProcessor::cornerTableSelect, 1.0f);
        sub.setParameter (SubProcessor::oversamplingMode, (float) state.range (1));
        sub.setResidueHighPassHz (ModelValues {}.residueHighPassHz); // as the chain sets it

        Material material (channels, rate, secondsOfMaterial);
        juce::AudioBuffer<double> P (channels, chunk), S (channels, chunk);
        for (auto _ : state)
        {
            material.copyNextBlock (P);
            S.makeCopyOf (P, true);
            sub.process (P, S);
            benchmark::DoNotOptimize (P.getReadPointer (0));
        }
        const auto factor = OversamplingManager::chooseFactor (rate, (int) state.range (1));
        state.SetItemsProcessed ((int64_t) state.iterations() * chunk * (1 << factor));
        state.counters["os_factor"] = (double) (1 << factor);
    }

    /** The floor: the same chunks copied into both buffers and nothing else. */
    void BM_CopyChunk (benchmark::State& state)
    {
        constexpr double rate = 48000.0;
        Material material (channels, rate, secondsOfMaterial);
        juce::AudioBuffer<double> P (channels, chunk), S (channels, chunk);
        for (auto _ : state)
        {
            material.copyNextBlock (P);
            S.makeCopyOf (P, true);
            benchmark::DoNotOptimize (S.getReadPointer (0));
        }
        state.SetItemsProcessed ((int64_t) state.iterations() * chunk);
    }
}

BENCHMARK (BM_SubProcessor)
    ->ArgNames ({ "rate", "hd" })
    ->ArgsProduct ({ { 48000, 96000, 192000 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (1.0);

BENCHMARK (BM_CopyChunk)->Unit (benchmark::kMicrosecond);

HALVESSA_BENCH_MAIN()

// The sub-processor (oversampling, key conditioning, compressor core, dynamic shelf) on the
// processor's 32-sample chunks, stereo, at 48 and 96 kHz in ECO and HD. items_per_second counts
// samples at the oversampled rate.
//   bench_subprocessor --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchSupport.h"

#include "dsp/SubProcessor.h"

namespace
{
    constexpr int chunk = 32;
    constexpr int channels = 2;

    void BM_SubProcessor (benchmark::State& state)
    {
        const auto rate = (double) state.range (0);
        SubProcessor sub;
        sub.prepare (rate, chunk, channels);
        sub.setParameter (SubProcessor::ratioTableSelect, 1.0f);
        sub.setParameter (SubProcessor::cornerTableSelect, 1.0f);
        sub.setParameter (SubProcessor::oversamplingMode, (float) state.range (1));

        const int total = (int) rate; // one second of material, cycled
        juce::AudioBuffer<double> material (channels, total);
        juce::int64 position = 0;
        BenchSupport::fillCompressingMaterial (material.getArrayOfWritePointers(), channels, total, rate, position);

        juce::AudioBuffer<double> P (channels, chunk), S (channels, chunk);
        int offset = 0;
        for (auto _ : state)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                P.copyFrom (ch, 0, material, ch, offset, chunk);
                S.copyFrom (ch, 0, material, ch, offset, chunk);
            }
            offset = (offset + chunk) % (total - chunk);
            sub.process (P, S);
            benchmark::DoNotOptimize (P.getReadPointer (0));
        }
        const auto factor = OversamplingManager::chooseFactor (rate, (int) state.range (1));
        state.SetItemsProcessed ((int64_t) state.iterations() * chunk * (1 << factor));
        state.counters["os_factor"] = (double) (1 << factor);
    }
}

BENCHMARK (BM_SubProcessor)
    ->ArgNames ({ "rate", "hd" })
    ->ArgsProduct ({ { 48000, 96000, 192000 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (1.0);

HALVESSA_BENCH_MAIN()

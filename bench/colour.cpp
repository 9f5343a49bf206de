// The colour model alone: stereo, 32-sample chunks as the chain feeds it, at 48 and 192 kHz,
// with the plain and the Hammer drive.
//   bench_colour --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchSupport.h"

#include "dsp/ColourModel.h"

namespace
{
    constexpr int chunk = 32;
    constexpr int channels = 2;
    constexpr double busyGainReductionDb = 6.0;

    void BM_ColourModel (benchmark::State& state)
    {
        const auto rate = (double) state.range (0);
        ColourModel colour;
        colour.prepare (rate, chunk, channels);
        colour.setModelValues (ModelValues {});
        colour.updateCoefficients();
        colour.setGainReductionDb (busyGainReductionDb);
        colour.setDrive (state.range (1) != 0 ? ColourModel::hammerDrive : ColourModel::plainDrive);

        const int total = (int) rate;
        juce::AudioBuffer<double> material (channels, total);
        juce::int64 position = 0;
        BenchSupport::fillCompressingMaterial (material.getArrayOfWritePointers(), channels, total, rate, position);

        juce::AudioBuffer<double> buffer (channels, chunk);
        int offset = 0;
        for (auto _ : state)
        {
            for (int ch = 0; ch < channels; ++ch)
                buffer.copyFrom (ch, 0, material, ch, offset, chunk);
            offset = (offset + chunk) % (total - chunk);
            colour.process (buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        state.SetItemsProcessed ((int64_t) state.iterations() * chunk);
    }
}

BENCHMARK (BM_ColourModel)
    ->ArgNames ({ "rate", "hammer" })
    ->ArgsProduct ({ { 48000, 192000 }, { 0, 1 } })
    ->Unit (benchmark::kNanosecond)
    ->MinTime (0.5);

HALVESSA_BENCH_MAIN()

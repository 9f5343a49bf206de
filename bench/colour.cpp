// The tone stages, stereo, against one plain biquad pass over the same data as a yardstick: the
// colour model in 32-sample chunks as the chain feeds it and in 512-sample blocks, at 48 and
// 192 kHz, with the plain and the Hammer drive; the dynamic-EQ band and the match stage on
// 512-sample blocks at 48 kHz.
//   bench_colour --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchSupport.h"

#include "dsp/ColourModel.h"
#include "dsp/MatchStage.h"
#include "dsp/T31.h"

namespace
{
    constexpr int channels = 2;
    constexpr int block = 512;
    constexpr double blockRate = 48000.0;
    constexpr double busyGainReductionDb = 6.0;
    constexpr double secondsOfMaterial = 1.0;

    void BM_PlainBiquad (benchmark::State& state)
    {
        // Any stable set will do: only the cost of a direct-form pass matters here.
        constexpr double b0 = 0.2, b1 = 0.4, b2 = 0.2, a1 = -0.3, a2 = 0.1;
        auto buffer = BenchSupport::makeNoise (block);
        double s[channels][2] {};
        for (auto _ : state)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                auto* d = buffer.getWritePointer (ch);
                for (int i = 0; i < block; ++i)
                {
                    const auto y = b0 * d[i] + s[ch][0];
                    s[ch][0] = b1 * d[i] - a1 * y + s[ch][1];
                    s[ch][1] = b2 * d[i] - a2 * y;
                    d[i] = y;
                }
            }
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        state.SetItemsProcessed ((int64_t) state.iterations() * block);
    }

    /** args: rate in Hz, hammer (0 plain drive, 1 Hammer drive), samples per call. */
    void BM_ColourModel (benchmark::State& state)
    {
        const auto rate = (double) state.range (0);
        const auto length = (int) state.range (2);
        ColourModel colour;
        colour.prepare (rate, length, channels);
        colour.setModelValues (ModelValues {});
        colour.updateCoefficients();
        colour.setGainReductionDb (busyGainReductionDb);
        colour.setDrive (state.range (1) != 0 ? ColourModel::hammerDrive : ColourModel::plainDrive);

        BenchSupport::MaterialLoop<double> material (channels, rate, secondsOfMaterial);
        juce::AudioBuffer<double> buffer (channels, length);
        for (auto _ : state)
        {
            material.copyNextBlock (buffer);
            colour.process (buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        state.SetItemsProcessed ((int64_t) state.iterations() * length);
    }

    void BM_DynamicEqBand (benchmark::State& state)
    {
        // A band that works on the noise: low peak, threshold under its level, a firm ratio.
        constexpr float peakHz = 130.155f, thresholdDb = -14.0f, ratio = 4.23606f;
        T31 band;
        band.prepare ({ blockRate, (juce::uint32) block, (juce::uint32) channels });
        band.setParameter (T31::peakFrequency, peakHz);
        band.setParameter (T31::threshold, thresholdDb);
        band.setParameter (T31::ratio, ratio);
        auto buffer = BenchSupport::makeNoise (block);
        for (auto _ : state)
        {
            band.process (buffer, buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        state.SetItemsProcessed ((int64_t) state.iterations() * block);
    }

    void BM_MatchStage (benchmark::State& state)
    {
        MatchStage stage;
        stage.prepare (blockRate);
        const auto dry = BenchSupport::makeNoise (block);
        auto wet = BenchSupport::makeNoise (block);
        for (auto _ : state)
        {
            stage.process (dry, wet, 1.0, true);
            benchmark::DoNotOptimize (wet.getReadPointer (0));
        }
        state.SetItemsProcessed ((int64_t) state.iterations() * block);
    }
}

BENCHMARK (BM_PlainBiquad)->Unit (benchmark::kNanosecond);

BENCHMARK (BM_ColourModel)
    ->ArgNames ({ "rate", "hammer", "samples" })
    ->ArgsProduct ({ { 48000, 192000 }, { 0, 1 }, { 32, block } })
    ->Unit (benchmark::kNanosecond)
    ->MinTime (0.5);

BENCHMARK (BM_DynamicEqBand)->Unit (benchmark::kNanosecond);
BENCHMARK (BM_MatchStage)->Unit (benchmark::kNanosecond);

HALVESSA_BENCH_MAIN()

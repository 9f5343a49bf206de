// Cost of the tone stages per 512-sample stereo block at 48 kHz, against one plain biquad pass
// over the same data as a yardstick.
#include <benchmark/benchmark.h>

#include "dsp/ColourModel.h"
#include "dsp/MatchStage.h"
#include "dsp/T31.h"

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    // Seeded with 1, so every benchmark and every run starts from the same half-scale stereo
    // noise.
    juce::AudioBuffer<double> makeNoise()
    {
        juce::AudioBuffer<double> buffer (2, block);
        juce::Random random (1);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                buffer.setSample (ch, i, 0.5 * (random.nextDouble() * 2.0 - 1.0));
        return buffer;
    }

    void plainBiquad (benchmark::State& state)
    {
        auto buffer = makeNoise();
        // Two state values per channel for a transposed direct form II section; they carry over
        // between iterations as a running filter would.
        double s[2][2] {};
        const double b0 = 0.2, b1 = 0.4, b2 = 0.2, a1 = -0.3, a2 = 0.1;
        for (auto _ : state)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                auto* d = buffer.getWritePointer (ch);
                for (int i = 0; i < block; ++i)
                {
                    // Output from the current input plus the first state, then both states are
                    // updated from x and y for the following samples.
                    const auto y = b0 * d[i] + s[ch][0];
                    s[ch][0] = b1 * d[i] - a1 * y + s[ch][1];
                    s[ch][1] = b2 * d[i] - a2 * y;
                    // Written back in place, so each iteration filters the previous iteration's
                    // output rather than fresh noise; the other stages below run the same way.
                    d[i] = y;
                }
            }
            // Keeps the compiler from dropping the filter loop, whose result is otherwise never
            // read.
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }

    void colourModel (benchmark::State& state)
    {
        ColourModel model;
        model.prepare (rate, block, 2);
        model.setDrive (ColourModel::hammerDrive);
        model.setGainReductionDb (8.0);
        auto buffer = makeNoise();
        for (auto _ : state)
        {
            model.process (buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }

    void dynamicEqBand (benchmark::State& state)
    {
        T31 band;
        band.prepare ({ rate, (juce::uint32) block, 2 });
        band.setParameter (T31::peakFrequency, 130.155f);
        band.setParameter (T31::threshold, -14.0f);
        band.setParameter (T31::ratio, 4.23606f);
        auto buffer = makeNoise();
        for (auto _ : state)
        {
            band.process (buffer, buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }

    void match (benchmark::State& state)
    {
        MatchStage stage;
        stage.prepare (rate);
        // dry stays constant while wet is processed in place and reused on every iteration.
        const auto dry = makeNoise();
        auto wet = makeNoise();
        for (auto _ : state)
        {
            stage.process (dry, wet, 1.0, true);
            benchmark::DoNotOptimize (wet.getReadPointer (0));
        }
    }
}

BENCHMARK (plainBiquad);
BENCHMARK (colourModel);
BENCHMARK (dynamicEqBand);
BENCHMARK (match);
BENCHMARK_MAIN();

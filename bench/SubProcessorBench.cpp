// The compressor engine per 32-sample chunk at 48 kHz, HD (8x) and ECO (4x), stereo, against
// copying the chunk: what the audio thread pays for the oversampled core.
#include "dsp/SubProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int chunk = 32;

    // Continues one sine per channel from offset, so successive chunks join into an unbroken
    // signal; adding ch shifts each channel's phase so the two channels differ.
    void fill (juce::AudioBuffer<double>& buffer, int offset)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < chunk; ++i)
                buffer.setSample (ch, i, 0.7 * std::sin (0.13 * (offset + i) + ch));
    }

    void engineChunk (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        SubProcessor engine;
        engine.prepare (rate, 512, 2);
        // range (0) is the Arg given at registration below, 0 or 1, choosing between the two
        // oversampling modes.
        engine.setParameter (SubProcessor::oversamplingMode, (float) state.range (0));
        engine.setResidueHighPassHz (25.0);
        juce::AudioBuffer<double> P (2, chunk), S (2, chunk);
        int offset = 0;
        for (auto _ : state)
        {
            // Both benchmarks refill P and S inside the timed loop, so copyChunk carries the same
            // filling cost and the difference between them is the engine itself.
            fill (P, offset);
            fill (S, offset);
            engine.process (P, S);
            benchmark::DoNotOptimize (P.getReadPointer (0));
            offset += chunk;
        }
        // Counts samples per channel, so the report reads as samples per second.
        state.SetItemsProcessed (state.iterations() * chunk);
    }

    void copyChunk (benchmark::State& state)
    {
        juce::AudioBuffer<double> P (2, chunk), S (2, chunk);
        int offset = 0;
        for (auto _ : state)
        {
            fill (P, offset);
            fill (S, offset);
            S.copyFrom (0, 0, P, 0, 0, chunk);
            benchmark::DoNotOptimize (S.getReadPointer (0));
            offset += chunk;
        }
        state.SetItemsProcessed (state.iterations() * chunk);
    }
}

BENCHMARK (engineChunk)->Arg (0)->Arg (1);
BENCHMARK (copyChunk);
BENCHMARK_MAIN();

// processBlock of the whole processor: stereo with a stereo sidechain, 512-sample blocks, at
// 44.1, 48, 96 and 192 kHz, in ECO and HD, on compressing material and on silence.
//   bench_processor --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchSupport.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"

#include <malloc.h>

namespace
{
    constexpr int blockSize = 512;
    constexpr int channels = 4; // stereo main, stereo sidechain
    constexpr double secondsOfMaterial = 2.0;

    std::unique_ptr<PluginProcessor> makeProcessor (double rate, float osMode)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        auto p = std::make_unique<PluginProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        if (auto* mode = p->parameterState.getParameter (ParameterIds::osMode))
            mode->setValueNotifyingHost (osMode);
        p->prepareToPlay (rate, blockSize);
        return p;
    }

    /** args: rate in Hz, mode (0 ECO, 1 HD), material (0 silence, 1 compressing). */
    void BM_ProcessBlock (benchmark::State& state)
    {
        const auto rate = (double) state.range (0);
        auto p = makeProcessor (rate, (float) state.range (1));
        const bool loud = state.range (2) != 0;

        // Pre-rendered input, cycled, so the timing holds only the processor.
        using Material = BenchSupport::MaterialLoop<float>;
        Material material (channels, rate, secondsOfMaterial,
                           loud ? Material::Content::compressing : Material::Content::silence);

        juce::AudioBuffer<float> block (channels, blockSize);
        juce::MidiBuffer midi;
        for (auto _ : state)
        {
            state.PauseTiming();
            material.copyNextBlock (block);
            state.ResumeTiming();
            p->processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
        state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
        state.counters["realtime_x"] = benchmark::Counter ((double) blockSize / rate * (double) state.iterations(),
                                                           benchmark::Counter::kIsRate);
    }

    /** Bytes in use on the heap, large (mapped) blocks included. */
    size_t heapInUse()
    {
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    /** Heap held by one prepared instance at 192 kHz after it has run (everything is sized in
        prepare, so this is also its peak). */
    void BM_InstanceMemory192k (benchmark::State& state)
    {
        constexpr double rate = 192000.0;
        for (auto _ : state)
        {
            const auto before = heapInUse();
            auto p = makeProcessor (rate, (float) state.range (0));
            juce::AudioBuffer<float> block (channels, blockSize);
            juce::MidiBuffer midi;
            juce::int64 position = 0;
            for (int i = 0; i < 64; ++i)
            {
                BenchSupport::fillCompressingMaterial (block.getArrayOfWritePointers(), channels, blockSize, rate, position);
                p->processBlock (block, midi);
            }
            state.counters["heap_MiB"] = (double) (heapInUse() - before) / (1024.0 * 1024.0);
        }
    }
}

BENCHMARK (BM_ProcessBlock)
    ->ArgNames ({ "rate", "hd", "loud" })
    ->ArgsProduct ({ { 44100, 48000, 96000, 192000 }, { 0, 1 }, { 1, 0 } })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (1.0);

BENCHMARK (BM_InstanceMemory192k)->ArgName ("hd")->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

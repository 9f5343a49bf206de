// The editor window: time from constructing it to its first paint at the full design size
// (570 x 1154), first in the process (images decoded) and again (images from the cache), the
// heap each of two open editors adds (the decoded images are shared, so the second adds
// little), one full repaint, and the heap after a minute of moving meters (the filmstrips'
// frames are decoded as they are first shown and kept within the frame cache's budget).
//   bench_editor                                   (the first-editor figure is the process's first)
//   bench_editor --benchmark_filter=Memory         (alone, so no earlier editor decoded the images)
//   bench_editor --benchmark_filter=MovingMeters/material:0   (alone, for the same reason;
//                                                 material:1 sweeps every frame)
//   bench_editor --benchmark_filter='ToFirstPaint|Repaint' --benchmark_repetitions=5
// The first paint is rendered into an image as the window's first paint does, without a
// display; the editor is told there is none, so nothing limits its size.
#include "bench/BenchSupport.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/FrameCache.h"
#include "editor/PluginEditor.h"
#include "tests/support/ComponentSearch.h"

#include <BinaryData.h>

#include <malloc.h>

namespace
{
    constexpr int designWidth = 570;

    std::unique_ptr<PluginProcessor> makeProcessor()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        auto p = std::make_unique<PluginProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        const juce::ScopedLock sl (p->stateLock);
        p->setStateValue (juce::String (designWidth), StateKeys::width, StateKeys::extraChild);
        return p;
    }

    std::unique_ptr<PluginEditor> openAndPaint (PluginProcessor& p)
    {
        EditorServices services;
        services.findDisplayArea = [] (const juce::Component&) { return EditorSizing::DisplayArea(); };
        auto editor = std::make_unique<PluginEditor> (p, std::move (services));
        const auto firstPaint = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (firstPaint.getPixelAt (0, 0));
        return editor;
    }

    size_t heapInUse()
    {
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    /** The first editor of the process: fonts and images are loaded and decoded here. */
    void BM_FirstEditorToFirstPaint (benchmark::State& state)
    {
        auto p = makeProcessor();
        for (auto _ : state)
        {
            const auto start = juce::Time::getHighResolutionTicks();
            auto editor = openAndPaint (*p);
            state.SetIterationTime (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start));
            state.counters["height"] = editor->getHeight();
        }
    }

    /** Any later editor, the shared fonts and images already alive in another one. */
    void BM_EditorToFirstPaint (benchmark::State& state)
    {
        auto p = makeProcessor();
        auto keepAlive = openAndPaint (*p);
        for (auto _ : state)
        {
            auto editor = openAndPaint (*p);
            benchmark::DoNotOptimize (editor.get());
        }
    }

    /** Heap added by the first editor, and then by a second one beside it. */
    void BM_EditorMemory (benchmark::State& state)
    {
        for (auto _ : state)
        {
            auto p1 = makeProcessor();
            auto p2 = makeProcessor();
            const auto before = heapInUse();
            auto first = openAndPaint (*p1);
            const auto afterFirst = heapInUse();
            auto second = openAndPaint (*p2);
            const auto afterSecond = heapInUse();
            state.counters["first_MiB"] = (double) (afterFirst - before) / (1024.0 * 1024.0);
            state.counters["second_MiB"] = (double) (afterSecond - afterFirst) / (1024.0 * 1024.0);
        }
    }

    /** A tone whose level glides from -70 dB to +6 dB and back every four seconds: the needles
        and the IN strip pass through every one of their frames, again and again. */
    void fillLevelSweep (juce::AudioBuffer<float>& block, double sampleRate, juce::int64& position)
    {
        constexpr double periodSeconds = 4.0, lowDb = -70.0, highDb = 6.0, toneHz = 440.0;
        for (int i = 0; i < block.getNumSamples(); ++i, ++position)
        {
            const auto t = (double) position / sampleRate;
            const auto phase = std::fmod (t / periodSeconds, 1.0);
            const auto db = lowDb + (highDb - lowDb) * (phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase);
            const auto sample = (float) (juce::Decibels::decibelsToGain (db) * std::sin (juce::MathConstants<double>::twoPi * toneHz * t));
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                block.setSample (ch, i, sample);
        }
    }

    /** A simulated minute of the first editor showing audio: every 30 ms the processor plays
        30 ms of it, the meters take their readings and paint. Material 0 is the compressing
        material (bursts four times a second, the needles swing over much of their scale),
        1 the level sweep (every frame, the frame cache's worst case). Reports the heap the
        editor holds after its first paint and after the minute, the frames decoded and kept,
        and the mean time of one meter tick (decoding included). */
    void BM_MovingMetersHeap (benchmark::State& state)
    {
        const auto sweep = state.range (0) == 1;
        constexpr double sampleRate = 48000.0;
        constexpr int tickMs = IOMeter::pollIntervalMs, ticksPerMinute = 60000 / tickMs;
        constexpr int samplesPerTick = (int) (sampleRate * tickMs / 1000);
        for (auto _ : state)
        {
            auto p = makeProcessor();
            p->prepareToPlay (sampleRate, samplesPerTick);
            BenchSupport::MaterialLoop<float> material (p->getTotalNumInputChannels(), sampleRate, 2.0);
            juce::AudioBuffer<float> block (p->getTotalNumInputChannels(), samplesPerTick);
            juce::MidiBuffer midi;
            juce::int64 sweepPosition = 0;

            const auto before = heapInUse();
            auto editor = openAndPaint (*p);
            const auto afterFirstPaint = heapInUse();
            auto* meter = ComponentSearch::findChildOfType<IOMeter> (*editor);
            auto* strip = ComponentSearch::findChildOfType<meters::CustomMeter> (*editor);
            if (meter == nullptr || strip == nullptr)
            {
                state.SkipWithError ("no meters in the editor");
                return;
            }
            juce::Image meterCanvas (juce::Image::ARGB, meter->getWidth(), meter->getHeight(), true);
            juce::Image stripCanvas (juce::Image::ARGB, strip->getWidth(), strip->getHeight(), true);

            double paintSeconds = 0.0, slowestTickSeconds = 0.0;
            for (int tick = 0; tick < ticksPerMinute; ++tick)
            {
                if (sweep)
                    fillLevelSweep (block, sampleRate, sweepPosition);
                else
                    material.copyNextBlock (block);
                p->processBlock (block, midi);
                const auto start = juce::Time::getHighResolutionTicks();
                meter->timerCallback (IOMeter::pollTimerId);
                strip->timerCallback (meters::CustomMeter::pollTimerId);
                juce::Graphics mg (meterCanvas);
                meter->paintEntireComponent (mg, true);
                juce::Graphics sg (stripCanvas);
                strip->paintEntireComponent (sg, true);
                const auto tickSeconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
                paintSeconds += tickSeconds;
                slowestTickSeconds = juce::jmax (slowestTickSeconds, tickSeconds);
            }
            const auto afterMinute = heapInUse();
            const auto cache = FrameCache::getShared();
            state.counters["first_paint_MiB"] = (double) (afterFirstPaint - before) / (1024.0 * 1024.0);
            state.counters["after_minute_MiB"] = (double) (afterMinute - before) / (1024.0 * 1024.0);
            state.counters["cache_MiB"] = (double) cache->getBytesInUse() / (1024.0 * 1024.0);
            state.counters["frames_kept"] = cache->getFramesKept();
            state.counters["frames_decoded"] = cache->getDecodeCount();
            state.counters["meter_tick_ms"] = 1000.0 * paintSeconds / ticksPerMinute;
            state.counters["slowest_tick_ms"] = 1000.0 * slowestTickSeconds;
        }
    }

    /** Decoding every embedded image in full once (every frame of every frame pack), outside
        the caches: what a first editor paid before it could paint while it decoded whole
        strips. */
    void BM_DecodeEmbeddedImages (benchmark::State& state)
    {
        for (auto _ : state)
        {
            juce::int64 pixels = 0;
            for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
            {
                const auto name = juce::String (BinaryData::namedResourceList[i]);
                int size = 0;
                const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
                if (name.endsWith ("_png"))
                {
                    const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
                    pixels += (juce::int64) image.getWidth() * image.getHeight();
                }
                else if (name.endsWith ("_frames"))
                {
                    const FramePack::Reader pack (data, (size_t) size);
                    for (int frame = 0; frame < pack.getFrameCount(); ++frame)
                    {
                        const auto image = pack.decodeFrame (frame);
                        pixels += (juce::int64) image.getWidth() * image.getHeight();
                    }
                }
            }
            state.counters["decoded_MiB"] = (double) pixels * 4.0 / (1024.0 * 1024.0);
        }
    }

    /** One full repaint of an open editor at the full design size, at the small size (285 x 577)
        and at a size that scales the artwork (as a host's window of 1170 lines gives it). */
    void BM_FullRepaint (benchmark::State& state)
    {
        auto p = makeProcessor();
        auto editor = openAndPaint (*p);
        const auto height = (int) state.range (0);
        editor->setSize (EditorSizing::panelWidthForHeight (height), height);
        juce::Image canvas (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        for (auto _ : state)
        {
            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, true);
        }
    }
}

BENCHMARK (BM_FirstEditorToFirstPaint)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorToFirstPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorMemory)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MovingMetersHeap)->ArgName ("material")->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (BM_DecodeEmbeddedImages)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FullRepaint)->ArgName ("height")->Arg (1154)->Arg (577)->Arg (1170)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

// The editor window: time from constructing it to its first paint at the full design size
// (570 x 1154), first in the process (images decoded) and again (images from the cache), the
// heap each of two open editors adds (the decoded images are shared, so the second adds
// little), and one full repaint.
//   bench_editor                                   (the first-editor figure is the process's first)
//   bench_editor --benchmark_filter=Memory         (alone, so no earlier editor decoded the images)
//   bench_editor --benchmark_filter='ToFirstPaint|Repaint' --benchmark_repetitions=5
// The first paint is rendered into an image as the window's first paint does, without a
// display; the editor is told there is none, so nothing limits its size.
#include "bench/BenchSupport.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"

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

    /** Decoding every embedded PNG once, outside the image cache: what a first editor pays
        before it can paint, whoever draws the images. */
    void BM_DecodeEmbeddedImages (benchmark::State& state)
    {
        for (auto _ : state)
        {
            juce::int64 pixels = 0;
            for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
            {
                const auto name = juce::String (BinaryData::namedResourceList[i]);
                if (! name.endsWith ("_png"))
                    continue;
                int size = 0;
                const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
                const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
                pixels += (juce::int64) image.getWidth() * image.getHeight();
            }
            state.counters["decoded_MiB"] = (double) pixels * 4.0 / (1024.0 * 1024.0);
        }
    }

    /** One full repaint of an open editor at the full design size and at a size that scales the
        artwork (as a host's window of 1170 lines gives it). */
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
BENCHMARK (BM_DecodeEmbeddedImages)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FullRepaint)->ArgName ("height")->Arg (1154)->Arg (1170)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

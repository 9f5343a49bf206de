// The editor window: time from constructing it to its first paint at the full design size
// (570 x 1154), first in the process (images decoded) and again (images from the cache), and
// the heap each of two open editors adds (the decoded images are shared, so the second adds
// little).
//   bench_editor --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The first paint is rendered into an image as the window's first paint does, without a
// display; the editor is told there is none, so nothing limits its size.
#include "bench/BenchSupport.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"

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
}

BENCHMARK (BM_FirstEditorToFirstPaint)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorToFirstPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorMemory)->Iterations (1)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

// The editor's cost on the message thread at its full design size (570 x 1154): one full
// repaint of the window, and the message thread's CPU share while the window shows, audio plays
// on a thread of its own and the meters move. Needs a display (Xvfb's software rendering):
//   tools/with-display.sh build/bench/bench_panel --benchmark_repetitions=3
#include "bench/BenchSupport.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/HLVSGUI.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <sys/resource.h>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    std::unique_ptr<PluginProcessor> makeCompressingProcessor()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        auto p = std::make_unique<PluginProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        if (auto* ratio = p->parameterState.getParameter (ParameterIds::ratio))
            ratio->setValueNotifyingHost (ratio->convertTo0to1 (4.0f));
        p->prepareToPlay (sampleRate, blockSize);
        return p;
    }

    /** The editor window the host would open, at the given height. */
    std::unique_ptr<juce::AudioProcessorEditor> openEditor (PluginProcessor& p, int height)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        editor->setSize (height * 570 / 1154, height);
        return editor;
    }

    /** Plays the compressing material in real time from a thread of its own, as a host does. */
    class AudioThread
    {
    public:
        explicit AudioThread (PluginProcessor& p) : processor (p)
        {
            thread = std::thread ([this]
            {
                using Material = BenchSupport::MaterialLoop<float>;
                Material material (processor.getTotalNumInputChannels(), sampleRate, 2.0, Material::Content::compressing);
                juce::AudioBuffer<float> block (processor.getTotalNumInputChannels(), blockSize);
                juce::MidiBuffer midi;
                const auto blockMs = 1000.0 * blockSize / sampleRate;
                auto next = juce::Time::getMillisecondCounterHiRes();
                while (running)
                {
                    material.copyNextBlock (block);
                    processor.processBlock (block, midi);
                    next += blockMs;
                    const auto wait = next - juce::Time::getMillisecondCounterHiRes();
                    if (wait > 0)
                        std::this_thread::sleep_for (std::chrono::microseconds ((int) (wait * 1000.0)));
                }
            });
        }
        ~AudioThread()
        {
            running = false;
            thread.join();
        }

    private:
        PluginProcessor& processor;
        std::atomic<bool> running { true };
        std::thread thread;
    };

    double threadCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
             + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    }

    /** args: window height (577 or 1154). */
    void BM_FullRepaint (benchmark::State& state)
    {
        auto p = makeCompressingProcessor();
        auto editor = openEditor (*p, (int) state.range (0));
        juce::Image canvas (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics warmUp (canvas);
            editor->paintEntireComponent (warmUp, true); // decodes the filmstrips once
        }
        for (auto _ : state)
        {
            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (canvas.getPixelAt (0, 0));
        }
    }
    BENCHMARK (BM_FullRepaint)->Arg (1154)->Arg (577)->Unit (benchmark::kMillisecond);

    /** The window on the display for ten seconds with audio playing: the share of one core the
        message thread spends on timers, meters and repaints (goal: 5 % or less). */
    void BM_MessageThreadWhilePlaying (benchmark::State& state)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            state.SkipWithError ("no display: run under tools/with-display.sh");
            return;
        }
        auto p = makeCompressingProcessor();
        auto editor = openEditor (*p, 1154);
        editor->setTopLeftPosition (20, 20);
        // A temporary window is left alone by the window manager, at its own size.
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        AudioThread audio (*p);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000); // settles, decodes images

        constexpr int measuredMs = 10000;
        for (auto _ : state)
        {
            const auto cpuBefore = threadCpuSeconds();
            const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (measuredMs);
            const auto cpu = threadCpuSeconds() - cpuBefore;
            const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
            state.SetIterationTime (wall);
            state.counters["message_thread_cpu_percent"] = 100.0 * cpu / wall;
        }
        editor->removeFromDesktop();
    }
    BENCHMARK (BM_MessageThreadWhilePlaying)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
}

HALVESSA_BENCH_MAIN()

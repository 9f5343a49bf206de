// The editor's cost on the message thread at its full design size (570 x 1154): the message
// thread's CPU share while the window shows, audio plays on a thread of its own and the meters
// move (timers, meter polls, repaints and the X traffic they cause), and what the large meter
// costs to paint whole and when one needle moves. Needs a display; under Xvfb the drawing is
// the framework's software renderer:
//   tools/with-display.sh build/bench/bench_panel --benchmark_repetitions=3
// One full repaint of the window at both sizes is bench_editor's BM_FullRepaint.
#include "bench/BenchSupport.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/IOMeter.h"
#include "editor/MeterArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <sys/resource.h>
#include <thread>

namespace juce
{
    // The framework's own wait for the next message or X event (what its dispatch loop runs),
    // declared here so the bench can run a host's blocking loop for a set time and again.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int designWidth = 570;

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

    /** The editor window the host would open, at the full design size. */
    std::unique_ptr<juce::AudioProcessorEditor> openEditor (PluginProcessor& p)
    {
        {
            const juce::ScopedLock sl (p.stateLock);
            p.setStateValue (juce::String (designWidth), StateKeys::width, StateKeys::extraChild);
        }
        return std::unique_ptr<juce::AudioProcessorEditor> (p.createEditor());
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
        auto editor = openEditor (*p);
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
            // The blocking loop a host runs: it sleeps until a message or an X event arrives.
            // (runDispatchLoopUntil would poll every millisecond and count its own wake-ups;
            // stopping runDispatchLoop would stop the message queue for good.)
            while (juce::Time::getMillisecondCounterHiRes() < wallBefore + measuredMs)
                juce::dispatchNextMessageOnSystemQueue (false);
            const auto cpu = threadCpuSeconds() - cpuBefore;
            const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
            state.SetIterationTime (wall);
            state.counters["message_thread_cpu_percent"] = 100.0 * cpu / wall;
            state.counters["window_height"] = editor->getHeight();
        }
        editor->removeFromDesktop();
    }
    BENCHMARK (BM_MessageThreadWhilePlaying)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

    /** The large meter at its size in the full-size window, both needles away from rest. */
    struct MeterAtRest
    {
        MeterAtRest()
        {
            meter.setSize ((int) MeterArt::meterWidth, (int) MeterArt::meterHeight);
            meter.timerCallback (IOMeter::pollTimerId);
            juce::Graphics g (canvas);
            meter.paintEntireComponent (g, true); // decodes the strips and scales the faces once
        }

        static IOMeter::Sources sources()
        {
            IOMeter::Sources s;
            s.heldInput = [] { return -10.0f; };
            s.inputLevel = [] { return -8.0f; };
            s.heldOutput = [] { return -23.0f; }; // -20 dB shown: a slanted needle, a large box
            s.outputLevel = [] { return -9.0f; };
            s.inputGainDb = [] { return 0.0f; };
            s.bypassed = [] { return false; };
            s.inputChannelCount = [] { return 2; };
            return s;
        }

        IOMeter meter { sources() };
        juce::Image canvas { juce::Image::ARGB, (int) MeterArt::meterWidth, (int) MeterArt::meterHeight, true };
    };

    /** args: 0 the whole meter, 1 what one needle move repaints (its old and new boxes). */
    void BM_LevelMeterPaint (benchmark::State& state)
    {
        MeterAtRest m;
        juce::RectangleList<int> region (m.meter.getLocalBounds());
        if (state.range (0) == 1)
        {
            region.clear();
            for (const auto frame : { m.meter.getDisplay().outputNeedleFrame, m.meter.getDisplay().outputNeedleFrame + 2 })
            {
                const auto ink = MeterArt::needleInkBounds (frame, 140);
                region.add (juce::Rectangle<float> (MeterArt::needleArea.x + ink.x, MeterArt::needleArea.y + ink.y, ink.w, ink.h)
                                .getSmallestIntegerContainer());
            }
        }
        for (auto _ : state)
        {
            juce::Graphics g (m.canvas);
            g.reduceClipRegion (region);
            m.meter.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (m.canvas.getPixelAt (0, 0));
        }
        state.counters["repainted_pixels"] = (double) [&] { juce::int64 n = 0; for (auto& r : region) n += (juce::int64) r.getWidth() * r.getHeight(); return n; }();
    }
    BENCHMARK (BM_LevelMeterPaint)->ArgName ("needle_only")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
}

HALVESSA_BENCH_MAIN()

// Sixteen instances of the built plug-in in one host, editors closed, each compressing a steady
// tone: what they cost the host's GUI side while nothing visible happens. JUCE's own hosting
// loads the bundles as a DAW does; one thread plays blocks in real time while the main thread
// runs the host's message loop. Reported per format, per second of wall-clock time:
//   hostMessageCpu      CPU of the host's message thread, % of one core
//   hostMessageWakeups  voluntary context switches of the host's message thread
//   pluginThreadsCpu    CPU of every other thread but the audio thread: the plug-in's JUCE message
//                       thread (a host that lends the plug-in its run loop runs this work on its
//                       GUI thread) and the JUCE timer threads, % of one core
// JUCE's own host passes the plug-in's output parameter changes to the edit controller only, so
// what a host hears of the meter is counted on the processor itself (BM_MeterPublications):
//   meterChangesPerSec  changes of the Gain Reduction meter sent to the host by sixteen VST3
//                       processors, per second of audio; each one a GUI-thread update in hosts
//                       that show the meter (automation lane, generic view, control surface)
#include "bench/BenchSupport.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <thread>

namespace
{
    constexpr int instanceCount = 16;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double toneHz = 440.0;
    constexpr double toneLevel = 0.5;       // -6 dBFS
    constexpr float inputGainDb = 12.0f;    // drives the tone into a steady few dB of reduction
    constexpr int settleMs = 1500;          // reduction settled, first publications done
    constexpr int measureMs = 5000;

    /** One block of the stereo test tone, from the given sample of the tone on. */
    void fillTone (juce::AudioBuffer<float>& buffer, juce::int64 firstSample)
    {
        buffer.clear();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = (float) (toneLevel * std::sin (juce::MathConstants<double>::twoPi * toneHz
                                                          * (double) (firstSample + i) / sampleRate));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
    }

    enum class Format { vst3, lv2 };

    std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
    {
        if (format == Format::vst3)
            return std::make_unique<juce::VST3PluginFormat>();
        return std::make_unique<juce::LV2PluginFormat>();
    }

    /** The bundles of this build, or those named in the environment (to compare builds). */
    juce::String bundlePath (const char* variable, const char* built)
    {
        const auto given = juce::SystemStats::getEnvironmentVariable (variable, {});
        return given.isNotEmpty() ? given : juce::String (built);
    }

    juce::String findIdentifier (juce::AudioPluginFormat& f, Format format)
    {
        if (format == Format::vst3)
            return bundlePath ("HALVESSA_VST3_BUNDLE", HALVESSA_VST3_BUNDLE);
        const auto folder = bundlePath ("HALVESSA_LV2_FOLDER", HALVESSA_LV2_FOLDER);
        for (const auto& id : f.searchPathsForPlugins (juce::FileSearchPath (folder), true, false))
            if (id.containsIgnoreCase ("halvessa"))
                return id;
        return {};
    }

    struct ThreadTimes
    {
        double cpuSeconds = 0.0;
        long switches = 0;
    };

    ThreadTimes ownThreadTimes()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
        return { seconds (usage.ru_utime) + seconds (usage.ru_stime), usage.ru_nvcsw };
    }

    constexpr const char* audioThreadName = "bench audio";

    /** CPU seconds of this process's threads but the calling one and the audio thread. */
    double cpuSecondsOfOtherThreads()
    {
        const auto ticksPerSecond = (double) sysconf (_SC_CLK_TCK);
        const auto self = juce::String ((int) syscall (SYS_gettid));
        double total = 0.0;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            if (task.getFileName() == self || task.getChildFile ("comm").loadFileAsString().trim() == audioThreadName)
                continue;
            // Fields after the parenthesised name: state is field 3, utime 14, stime 15.
            const auto stat = task.getChildFile ("stat").loadFileAsString();
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
            if (fields.size() > 13)
                total += (fields[11].getDoubleValue() + fields[12].getDoubleValue()) / ticksPerSecond;
        }
        return total;
    }

    void setByName (juce::AudioProcessor& processor, const juce::String& name, float plainValue)
    {
        for (auto* p : processor.getParameters())
            if (p->getName (64) == name)
                p->setValueNotifyingHost (p->getValueForText (juce::String (plainValue)));
    }

    void BM_SixteenClosedInstances (benchmark::State& state)
    {
        const auto format = (Format) state.range (0);
        auto f = makeFormat (format);
        juce::OwnedArray<juce::PluginDescription> found;
        f->findAllTypesForFile (found, findIdentifier (*f, format));
        if (found.isEmpty())
        {
            state.SkipWithError ("no plug-in in the built bundle");
            return;
        }

        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
        for (int i = 0; i < instanceCount; ++i)
        {
            juce::String error;
            auto instance = f->createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
            if (instance == nullptr)
            {
                state.SkipWithError (error.toRawUTF8());
                return;
            }
            instance->enableAllBuses();
            instance->prepareToPlay (sampleRate, blockSize);
            setByName (*instance, "IN", inputGainDb);
            instances.push_back (std::move (instance));
        }

        std::atomic<bool> playing { true };
        std::thread audio ([&]
        {
            pthread_setname_np (pthread_self(), audioThreadName);
            juce::AudioBuffer<float> buffer (juce::jmax (instances.front()->getTotalNumInputChannels(),
                                                         instances.front()->getTotalNumOutputChannels()), blockSize);
            juce::MidiBuffer midi;
            juce::int64 position = 0;
            const auto blockMs = 1000.0 * blockSize / sampleRate;
            auto due = juce::Time::getMillisecondCounterHiRes();
            while (playing.load())
            {
                for (auto& instance : instances)
                {
                    fillTone (buffer, position);
                    instance->processBlock (buffer, midi);
                }
                position += blockSize;
                due += blockMs;
                const auto wait = due - juce::Time::getMillisecondCounterHiRes();
                if (wait > 0.0)
                    std::this_thread::sleep_for (std::chrono::microseconds ((juce::int64) (wait * 1000.0)));
            }
        });

        auto* messages = juce::MessageManager::getInstance();
        messages->runDispatchLoopUntil (settleMs);

        for (auto _ : state)
        {
            const auto othersBefore = cpuSecondsOfOtherThreads();
            const auto hostBefore = ownThreadTimes();
            const auto started = juce::Time::getMillisecondCounterHiRes();

            messages->runDispatchLoopUntil (measureMs);

            const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
            const auto hostAfter = ownThreadTimes();
            state.counters["hostMessageCpu"] = 100.0 * (hostAfter.cpuSeconds - hostBefore.cpuSeconds) / seconds;
            state.counters["hostMessageWakeups"] = (double) (hostAfter.switches - hostBefore.switches) / seconds;
            state.counters["pluginThreadsCpu"] = 100.0 * (cpuSecondsOfOtherThreads() - othersBefore) / seconds;
        }

        playing = false;
        audio.join();
        for (auto& instance : instances)
            instance->releaseResources();
        instances.clear();
    }

    struct ChangeCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
        long count = 0;
    };

    void BM_MeterPublications (benchmark::State& state)
    {
        constexpr double secondsOfAudio = 20.0;
        ChangeCounter counter;
        std::vector<std::unique_ptr<PluginProcessor>> processors;
        for (int i = 0; i < instanceCount; ++i)
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
            processors.push_back (std::make_unique<PluginProcessor>());
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            auto& p = *processors.back();
            p.prepareToPlay (sampleRate, blockSize);
            setByName (p, "IN", inputGainDb);
            if (auto* meter = p.parameterState.getParameter (ParameterIds::gainReduction))
                meter->addListener (&counter);
        }

        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        const auto blocks = (int) (secondsOfAudio * sampleRate / blockSize);
        const auto settleBlocks = (int) (settleMs * sampleRate / 1000.0 / blockSize);
        for (auto _ : state)
        {
            long countedFrom = 0;
            for (int block = 0; block < settleBlocks + blocks; ++block)
            {
                if (block == settleBlocks)
                    countedFrom = counter.count;
                for (auto& p : processors)
                {
                    fillTone (buffer, (juce::int64) block * blockSize);
                    p->processBlock (buffer, midi);
                }
            }
            state.counters["meterChangesPerSec"] = (double) (counter.count - countedFrom) / secondsOfAudio;
            state.counters["reductionDb"] = processors.front()->subProcessor.getAverageGainReductionDb();
        }
        for (auto& p : processors)
            if (auto* meter = p->parameterState.getParameter (ParameterIds::gainReduction))
                meter->removeListener (&counter);
    }
}

BENCHMARK (BM_MeterPublications)->Iterations (1)->Unit (benchmark::kMillisecond);

BENCHMARK (BM_SixteenClosedInstances)
    ->ArgNames ({ "lv2" })
    ->Arg ((int) Format::vst3)
    ->Arg ((int) Format::lv2)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

/*
 * Checks that the hosted plug-in keeps processing cleanly while it is changed from other threads.
 * AudioThread runs processBlock on noise in a loop from construction until stop or destruction,
 * counting blocks and noting whether any block came out unclean. One test sets random parameters
 * from the test thread and pumps messages; the other restores two saved states by turns from a
 * second thread while the message loop runs, then checks that the last restore is what the state
 * reports.
 */
#include "host/HostedPluginTest.h"

#include <atomic>
#include <thread>

namespace
{
    /** Processes loud noise on its own thread, as a host's audio thread does, until destroyed. */
    class AudioThread
    {
    public:
        // The thread member is declared last, so p and the atomics are initialised before run
        // starts on the new thread.
        explicit AudioThread (juce::AudioPluginInstance& instance)
            : p (instance), thread ([this] { run(); }) {}

        ~AudioThread() { stop(); }

        // The joinable check lets stop be called again, as the destructor does after an explicit
        // stop.
        void stop()
        {
            running = false;
            if (thread.joinable())
                thread.join();
        }

        int blocks() const { return processed.load(); }
        bool allClean() const { return clean.load(); }

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (p), HostedPluginTest::defaultBlock);
            juce::MidiBuffer midi;
            while (running)
            {
                // The seed is the current block count, so each block gets different noise.
                TestHelpers::fillNoise (buffer, 0.9f, processed + 1);
                p.processBlock (buffer, midi);
                if (! TestHelpers::isCleanAudio (buffer))
                    clean = false;
                ++processed;
            }
        }

        juce::AudioPluginInstance& p;
        // clean starts true and is only ever set false, so one unclean block fails the whole run.
        std::atomic<bool> running { true }, clean { true };
        std::atomic<int> processed { 0 };
        std::thread thread;
    };

    constexpr int parameterChanges = 500;
    constexpr int stateRestores = 40;
}

using HostConcurrency = HostedPluginTest;

TEST_P (HostConcurrency, TakesParameterChangesFromTheMessageThreadWhileProcessing)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    auto params = HostFixture::productParameters (*p);
    juce::Random random (500);

    AudioThread audio (*p);
    for (int i = 0; i < parameterChanges; ++i)
    {
        auto* param = params[random.nextInt (params.size())];
        if (! HostFixture::isReadOnly (*param))
            param->setValueNotifyingHost (random.nextFloat());
        // Messages are pumped for 1 ms after every tenth change.
        if (i % 10 == 0)
            TestHelpers::pumpMessages (1);
    }
    TestHelpers::pumpMessages (50);
    // Stopped before the checks so that blocks and allClean are final.
    audio.stop();
    EXPECT_GT (audio.blocks(), 0);
    EXPECT_TRUE (audio.allClean());
}

TEST_P (HostConcurrency, TakesStateFromABackgroundThreadWhileProcessing)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);

    // Two distinct states to alternate between.
    juce::Random random (2);
    juce::MemoryBlock states[2];
    for (auto& s : states)
    {
        // Each state comes from fresh random parameters and one processed block before it is
        // saved, and the two must differ.
        HostFixture::randomiseParameters (*p, random);
        HostFixture::runOneBlock (*p, defaultBlock);
        p->getStateInformation (s);
    }
    ASSERT_NE (states[0], states[1]);

    AudioThread audio (*p);
    std::atomic<bool> restoring { true };
    std::thread restorer ([&] {
        for (int i = 0; i < stateRestores; ++i)
        {
            // i % 2 alternates the states; the last pass, i = 39, restores states[1].
            const auto& s = states[i % 2];
            p->setStateInformation (s.getData(), (int) s.getSize());
            juce::Thread::sleep (2);
        }
        restoring = false;
    });
    // The message thread keeps running: hosts lock it around a state call, and the processor
    // hands some work to it.
    while (restoring)
        TestHelpers::pumpMessages (5);
    // The restorer has already set restoring false here, so join returns once its loop has ended.
    restorer.join();
    TestHelpers::pumpMessages (20);
    audio.stop();
    EXPECT_TRUE (audio.allClean());

    // The last restore wins.
    HostFixture::runOneBlock (*p, defaultBlock);
    juce::MemoryBlock now;
    p->getStateInformation (now);
    // (40 - 1) % 2 is 1, so the state read back must equal states[1].
    EXPECT_EQ (now, states[(stateRestores - 1) % 2]);
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostConcurrency);

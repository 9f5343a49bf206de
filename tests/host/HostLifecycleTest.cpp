#include "host/HostedPluginTest.h"

#include "core/PluginProcessor.h"

namespace
{
    /** The latency the product library itself reports at a rate, for comparison with a bundle. */
    int libraryLatency (double rate)
    {
        auto processor = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        processor->prepareToPlay (rate, HostedPluginTest::defaultBlock);
        return processor->getLatencySamples();
    }

    void processNoise (juce::AudioPluginInstance& instance, int blocks, int blockSize)
    {
        juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (instance), blockSize);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            TestHelpers::fillNoise (buffer, 0.5f, i + 1);
            instance.processBlock (buffer, midi);
        }
    }

    constexpr int osModeIdleWaitMs = 200; // longer than the processor's idle window for OS Mode
}

using HostLifecycle = HostedPluginTest;

TEST_P (HostLifecycle, OpensAndClosesColdAndWarm)
{
    // Cold: created and destroyed without ever being prepared.
    {
        juce::String error;
        auto cold = HostFixture::load (format(), defaultRate, defaultBlock, error);
        ASSERT_NE (cold, nullptr) << error;
    }

    // Warm: repeated prepare, process, release cycles on one instance, then a fresh instance,
    // with a second one alive beside it.
    auto first = loadPrepared();
    ASSERT_NE (first, nullptr);
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        first->prepareToPlay (defaultRate, defaultBlock);
        processNoise (*first, 4, defaultBlock);
        first->releaseResources();
    }
    auto second = loadPrepared (96000.0, 256);
    ASSERT_NE (second, nullptr);
    first->prepareToPlay (defaultRate, defaultBlock);
    processNoise (*first, 2, defaultBlock);
    processNoise (*second, 2, 256);
    first.reset();
    processNoise (*second, 2, 256);
    second->releaseResources();
    second.reset();

    auto again = loadPrepared();
    ASSERT_NE (again, nullptr);
    processNoise (*again, 2, defaultBlock);
}

TEST_P (HostLifecycle, ReportsItsNameNoTailAndTheLibrarysLatencyInEitherMode)
{
    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        auto p = loadPrepared (rate);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getName(), "Halvessa");
        EXPECT_EQ (p->getTailLengthSeconds(), 0.0);
        // LV2 reports latency through a port after a run; a VST3 host hears of it from a
        // restart request on the message thread.
        HostFixture::runOneBlock (*p, defaultBlock);

        const auto expected = libraryLatency (rate);
        EXPECT_GT (expected, 0);
        EXPECT_EQ (HostFixture::settledLatency (*p, expected), expected) << rate << " Hz, ECO";

        // OS Mode changes the oversampling factor but never the latency the host compensates.
        auto* osMode = HostFixture::findParameter (*p, "OS Mode");
        ASSERT_NE (osMode, nullptr);
        osMode->setValueNotifyingHost (1.0f);
        juce::Thread::sleep (osModeIdleWaitMs);
        HostFixture::runOneBlock (*p, defaultBlock);
        TestHelpers::pumpMessages (50);
        HostFixture::runOneBlock (*p, defaultBlock);
        EXPECT_EQ (HostFixture::settledLatency (*p, expected), expected) << rate << " Hz, HD";
    }
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostLifecycle);

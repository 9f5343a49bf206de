/*
 * Runs the hosted plug-in through every listed sample rate, block size and OS Mode value and
 * requires finite, non-subnormal output. Further tests re-prepare at new rates without a release
 * and compare the settled latency with that of a directly built processor, and move random
 * parameters every 32 samples. Each loaded instance is prepared by loadPrepared before it
 * processes.
 */
#include "host/HostedPluginTest.h"

#include "core/PluginProcessor.h"

namespace
{
    const double allRates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    const int allBlockSizes[] = { 0, 1, 64, 512, 1024, 4096 };
    constexpr int largestBlock = 4096;
    constexpr int samplesPerCase = 4096;    // per rate, block size and mode: enough to settle the detectors
    constexpr float loudNoise = 0.9f;       // well above the threshold: the compressor works hard
    constexpr int automationStepSamples = 32;

    /** Processes noise (main and sidechain) in blocks of the given size; false at the first
        block with a non-finite or subnormal output sample. */
    bool processNoiseCleanly (juce::AudioPluginInstance& p, int blockSize, int totalSamples, juce::int64 seed)
    {
        // The buffer is exactly blockSize long, so a block size of 0 gives buffers with no
        // samples.
        juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (p), blockSize);
        juce::MidiBuffer midi;
        // A zero block size runs four empty blocks; otherwise the total is split into whole
        // blocks, at least one: 4096 / 64 gives 64 blocks and 4096 / 4096 gives one.
        const auto blocks = blockSize == 0 ? 4 : juce::jmax (1, totalSamples / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            TestHelpers::fillNoise (buffer, loudNoise, seed + b);
            p.processBlock (buffer, midi);
            if (! TestHelpers::isCleanAudio (buffer))
                return false;
        }
        return true;
    }

    // Builds a processor directly, without the plug-in bundle, and prepares it at the rate to get
    // the latency the hosted instance should report there.
    int libraryLatency (double rate)
    {
        auto processor = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        processor->prepareToPlay (rate, largestBlock);
        return processor->getLatencySamples();
    }

    constexpr int osModeIdleWaitMs = 200; // longer than the processor's idle window for OS Mode
}

using HostAudioMatrix = HostedPluginTest;

TEST_P (HostAudioMatrix, ProcessesNoiseCleanlyAtEveryRateBlockSizeAndMode)
{
    for (double rate : allRates)
    {
        // One instance per rate, prepared with the largest block so that every smaller size in
        // allBlockSizes fits.
        auto p = loadPrepared (rate, largestBlock);
        ASSERT_NE (p, nullptr);
        auto* osMode = HostFixture::findParameter (*p, "OS Mode");
        ASSERT_NE (osMode, nullptr);

        for (float mode : { 0.0f, 1.0f })
        {
            osMode->setValueNotifyingHost (mode);
            juce::Thread::sleep (osModeIdleWaitMs); // switch at once rather than behind a fade
            // Seeds are block + 1, so each block size gets different noise, and size 0 uses seed
            // 1.
            for (int block : allBlockSizes)
                EXPECT_TRUE (processNoiseCleanly (*p, block, samplesPerCase, block + 1))
                    << rate << " Hz, block " << block << (mode > 0.5f ? ", HD" : ", ECO");
        }
        p->releaseResources();
    }
}

TEST_P (HostAudioMatrix, PreparesAtANewRateWithoutARelease)
{
    auto p = loadPrepared (44100.0, 512);
    ASSERT_NE (p, nullptr);
    // Rates go up and down in turn, so each prepare changes the rate in either direction.
    for (double rate : { 192000.0, 48000.0, 88200.0, 44100.0 })
    {
        EXPECT_TRUE (processNoiseCleanly (*p, 512, 8 * 512, 7)) << "before " << rate << " Hz";
        p->prepareToPlay (rate, 1024); // no releaseResources in between, as some hosts do
        EXPECT_TRUE (processNoiseCleanly (*p, 1024, 8 * 1024, 9)) << rate << " Hz";
        const auto expected = libraryLatency (rate);
        EXPECT_EQ (HostFixture::settledLatency (*p, expected), expected) << rate << " Hz";
    }
}

TEST_P (HostAudioMatrix, FollowsRandomAutomationEvery32Samples)
{
    for (double rate : { 48000.0, 96000.0 })
    {
        auto p = loadPrepared (rate, defaultBlock);
        ASSERT_NE (p, nullptr);
        auto params = HostFixture::productParameters (*p);
        juce::Random random (32);
        juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (*p), defaultBlock);
        juce::MidiBuffer midi;

        for (int block = 0; block < 100; ++block)
        {
            TestHelpers::fillNoise (buffer, loudNoise, block + 1);
            for (int start = 0; start < defaultBlock; start += automationStepSamples)
            {
                // One to three parameters move before every 32-sample step.
                for (int k = random.nextInt ({ 1, 4 }); --k >= 0;)
                {
                    auto* param = params[random.nextInt (params.size())];
                    // Read-only parameters are skipped, so a step may move fewer parameters than
                    // drawn.
                    if (! HostFixture::isReadOnly (*param))
                        param->setValueNotifyingHost (random.nextFloat());
                }
                // The step views 32 samples of buffer starting at start, so processing writes back
                // into buffer.
                juce::AudioBuffer<float> step (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, automationStepSamples);
                p->processBlock (step, midi);
            }
            // The check comes once per whole block, after all of its 32-sample steps.
            ASSERT_TRUE (TestHelpers::isCleanAudio (buffer)) << rate << " Hz, block " << block;
        }
    }
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostAudioMatrix);

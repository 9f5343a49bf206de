#include "support/AllocationCounter.h"
#include "host/HostedPluginTest.h"

namespace
{
    constexpr int warmUpBlocks = 32;
    constexpr int warmUpPumpMs = 5;
    constexpr int countedBlocks = 200;

    /** The shared object inside each built bundle. */
    const char* bundleLibrary (HostFixture::Format format)
    {
        return format == HostFixture::Format::vst3 ? "/Halvessa.so" : "/libHalvessa.so";
    }

    /** JUCE 7.0.5's VST3 client copies each bus's channel mapping (a std::vector) by value in
        every process call, so its own wrapper allocates and frees per block. That is the
        framework's, outside the processor: excused, and counted apart. */
    constexpr const char* knownFrameworkAllocation = "JuceVST3Component::processAudio";

    std::string report (const AllocationCounter::Counts& c)
    {
        return "plug-in " + std::to_string (c.plugin) + ", framework (excused) " + std::to_string (c.excused)
             + ", host " + std::to_string (c.host) + AllocationCounter::describePluginStacks();
    }
}

class HostAllocation : public HostedPluginTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadWatched()
    {
        auto p = loadPrepared();
        if (p != nullptr)
        {
            EXPECT_TRUE (AllocationCounter::watchModule (bundleLibrary (format())));
            if (isVst3())
                EXPECT_TRUE (AllocationCounter::excuseFunctions (knownFrameworkAllocation));
        }
        return p;
    }
};

TEST_P (HostAllocation, TheCounterSeesAllocationsInsideTheLoadedBundle)
{
    auto p = loadWatched();
    ASSERT_NE (p, nullptr);
    juce::MemoryBlock state;
    AllocationCounter::reset();
    {
        AllocationCounter::Scope counting;
        p->getStateInformation (state); // the processor builds its XML on the heap
    }
    EXPECT_GT (AllocationCounter::counts().plugin, 0u) << report (AllocationCounter::counts());
}

TEST_P (HostAllocation, ProcessingAllocatesNothingInEitherModeOrWhenBypassed)
{
    auto p = loadWatched();
    ASSERT_NE (p, nullptr);
    juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (*p), defaultBlock);
    juce::MidiBuffer midi;

    struct Setting { const char* name; float value; };
    const Setting settings[] = { { "OS Mode", 0.0f }, { "OS Mode", 1.0f }, { "Match", 1.0f },
                                 { "Phase Flip", 1.0f }, { "Bypass", 1.0f } };
    for (const auto& s : settings)
    {
        auto* param = HostFixture::findParameter (*p, s.name);
        ASSERT_NE (param, nullptr) << s.name;
        param->setValueNotifyingHost (s.value);
        juce::Thread::sleep (200); // lets an OS Mode change apply at once
        // An OS Mode change made while audio runs fades out, is applied on the message thread and
        // fades back in: blocks and messages take turns until it is done, however slow the machine.
        for (int b = 0; b < warmUpBlocks; ++b)
        {
            TestHelpers::fillNoise (buffer, 0.9f, b);
            p->processBlock (buffer, midi);
            TestHelpers::pumpMessages (warmUpPumpMs);
        }
        TestHelpers::pumpMessages (50);

        AllocationCounter::reset();
        for (int b = 0; b < countedBlocks; ++b)
        {
            TestHelpers::fillNoise (buffer, 0.9f, b);
            AllocationCounter::Scope counting;
            p->processBlock (buffer, midi);
        }
        EXPECT_EQ (AllocationCounter::counts().plugin, 0u) << s.name << " = " << s.value << ": " << report (AllocationCounter::counts());
    }
}

TEST_P (HostAllocation, AutomatedBlocksAllocateNothing)
{
    auto p = loadWatched();
    ASSERT_NE (p, nullptr);
    juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (*p), defaultBlock);
    juce::MidiBuffer midi;
    juce::Array<juce::AudioProcessorParameter*> automated;
    for (auto name : { "Attack", "Release", "Ratio", "IN", "Out", "Mix", "Link", "Sc/HPF", "Hammer SW", "Phase Flip" })
        if (auto* param = HostFixture::findParameter (*p, name))
            automated.add (param);
    ASSERT_EQ (automated.size(), 10);

    juce::Random random (7);
    AllocationCounter::reset();
    for (int b = 0; b < warmUpBlocks + countedBlocks; ++b)
    {
        for (auto* param : automated)
            param->setValueNotifyingHost (random.nextFloat());
        TestHelpers::fillNoise (buffer, 0.9f, b);
        if (b < warmUpBlocks)
        {
            p->processBlock (buffer, midi);
            continue;
        }
        AllocationCounter::Scope counting;
        p->processBlock (buffer, midi);
    }
    EXPECT_EQ (AllocationCounter::counts().plugin, 0u) << report (AllocationCounter::counts());
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostAllocation);

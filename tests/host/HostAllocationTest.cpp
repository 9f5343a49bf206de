#include "host/AllocationCounter.h"
#include "host/HostedPluginTest.h"

#include <algorithm>

namespace
{
    bool anyCallerIsThePlugin (const std::vector<std::string>& modules)
    {
        return std::any_of (modules.begin(), modules.end(),
                            [] (const std::string& m) { return m.find ("Halvessa") != std::string::npos; });
    }

    std::string describe (const std::vector<std::string>& modules)
    {
        std::string text;
        for (const auto& m : modules)
            text += "\n  " + m;
        return text;
    }

    constexpr int warmUpBlocks = 32;
    constexpr int countedBlocks = 200;
}

using HostAllocation = HostedPluginTest;

TEST_P (HostAllocation, TheCounterSeesAllocationsInsideTheLoadedBundle)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    juce::MemoryBlock state;
    AllocationCounter::reset();
    {
        AllocationCounter::Scope counting;
        p->getStateInformation (state); // allocates on both sides of the format boundary
    }
    const auto modules = AllocationCounter::callerModules();
    EXPECT_GT (AllocationCounter::count(), 0u);
    EXPECT_TRUE (anyCallerIsThePlugin (modules)) << "interposed malloc is not reached from the bundle:" << describe (modules);
}

TEST_P (HostAllocation, ProcessingAllocatesNothingInEitherModeOrWhenBypassed)
{
    auto p = loadPrepared();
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
        for (int b = 0; b < warmUpBlocks; ++b)
        {
            TestHelpers::fillNoise (buffer, 0.9f, b);
            p->processBlock (buffer, midi);
        }
        TestHelpers::pumpMessages (50);

        AllocationCounter::reset();
        for (int b = 0; b < countedBlocks; ++b)
        {
            TestHelpers::fillNoise (buffer, 0.9f, b);
            AllocationCounter::Scope counting;
            p->processBlock (buffer, midi);
        }
        EXPECT_EQ (AllocationCounter::count(), 0u) << s.name << " = " << s.value << ":" << describe (AllocationCounter::callerModules());
    }
}

TEST_P (HostAllocation, AutomatedBlocksAllocateNothing)
{
    auto p = loadPrepared();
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
    EXPECT_EQ (AllocationCounter::count(), 0u) << describe (AllocationCounter::callerModules());
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostAllocation);

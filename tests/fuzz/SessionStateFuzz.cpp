// libFuzzer target: arbitrary bytes handed to the processor as a session state, as a host does
// with whatever a project file holds. Beyond the sanitizers it checks that whatever was accepted
// saves again in a form that restores to the very same bytes, and that audio stays finite.
#include "core/PluginProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 64;

    PluginProcessor& processor()
    {
        // Built once and never destroyed: libFuzzer exits without unwinding.
        static auto* juceRuntime = new juce::ScopedJuceInitialiser_GUI();
        static auto* instance = []
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
            auto* p = new PluginProcessor();
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            p->prepareToPlay (sampleRate, blockSize);
            return p;
        }();
        juce::ignoreUnused (juceRuntime);
        return *instance;
    }

    void processOneBlock (PluginProcessor& p)
    {
        static juce::AudioBuffer<float> buffer (4, blockSize);
        static juce::Random random (1);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 1.8f - 0.9f);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    std::abort();
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor writes its Default preset into the bank: keep that out of the real home.
    TemporaryHome::use ("halvessa-fuzz");
    processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    auto& p = processor();
    p.setStateInformation (data, (int) size);
    processOneBlock (p);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock again;
    p.getStateInformation (again);
    if (saved != again)
    {
        // The states are JUCE's binary XML wrapper: its 8-byte header stops a plain print.
        const auto text = [] (const juce::MemoryBlock& m)
        {
            constexpr size_t header = 8;
            return m.getSize() > header ? juce::String::fromUTF8 ((const char*) m.getData() + header, (int) (m.getSize() - header))
                                        : juce::String();
        };
        fprintf (stderr, "a saved state does not restore to itself:\n%s\n---\n%s\n",
                 text (saved).toRawUTF8(), text (again).toRawUTF8());
        std::abort();
    }
    return 0;
}

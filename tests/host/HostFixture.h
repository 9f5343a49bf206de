#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads the built plug-in bundles back through JUCE's own hosting, as a DAW would. */
namespace HostFixture
{
    enum class Format { vst3, lv2 };

    const char* formatName (Format format);

    /** A freshly created instance of the built plug-in, or nullptr with a message in error. */
    std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate, int blockSize, juce::String& error);

    /** The description the format reports for the built bundle. */
    juce::PluginDescription describe (Format format);

    /** Processes one block of the given size after preparing; LV2 applies a restored state only
        once it has run a block. */
    void runOneBlock (juce::AudioPluginInstance& instance, int numSamples);
}

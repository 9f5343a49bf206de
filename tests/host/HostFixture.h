#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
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

    /** The instance's reported latency once it equals the expected value, or after two seconds
        of message-loop time (a VST3 host hears of a new latency through an asynchronous restart;
        a loaded machine may take a while to deliver it). */
    int settledLatency (juce::AudioPluginInstance& instance, int expected);

    /** Channels a host buffer needs for the instance's current layout (inputs and outputs share it). */
    int bufferChannels (const juce::AudioProcessor& instance);

    /** Every parameter name the product declares, in its order (Gain Reduction only under VST3). */
    const juce::StringArray& productParameterNames();

    /** The instance's parameter of that name, or nullptr. Hosts may add parameters of their own
        (JUCE's LV2 host adds one for the "enabled" port) and may list them in any order. */
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

    /** The product's own parameters as the host lists them, without the host's additions. */
    juce::Array<juce::AudioProcessorParameter*> productParameters (juce::AudioPluginInstance& instance);

    /** True for the parameters a host cannot or should not move (the read-only meter). */
    bool isReadOnly (const juce::AudioProcessorParameter& parameter);

    /** The plug-in's own state blob inside a host's saved state, decoded (VST3: the IComponent
        entry of JUCE's host XML; LV2: the state string of the saved LV2 state); empty when not found. */
    juce::MemoryBlock pluginStateBlob (Format format, const juce::MemoryBlock& hostState);

    /** Parameter ID to stored (unnormalised) value, from the PARAM entries of a plug-in state blob. */
    std::map<juce::String, float> storedParameterValues (const juce::MemoryBlock& pluginBlob);

    /** Moves every writable product parameter to a random normalised value, as host automation does. */
    void randomiseParameters (juce::AudioPluginInstance& instance, juce::Random& random);
}

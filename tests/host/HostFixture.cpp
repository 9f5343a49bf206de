#include "host/HostFixture.h"

namespace HostFixture
{
namespace
{
    std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
    {
        if (format == Format::vst3)
            return std::make_unique<juce::VST3PluginFormat>();
        return std::make_unique<juce::LV2PluginFormat>();
    }

    juce::String findIdentifier (juce::AudioPluginFormat& f, Format format)
    {
        if (format == Format::vst3)
            return HALVESSA_VST3_BUNDLE;
        for (const auto& id : f.searchPathsForPlugins (juce::FileSearchPath (HALVESSA_LV2_FOLDER), true, false))
            if (id.containsIgnoreCase ("halvessa"))
                return id;
        return {};
    }
}

const char* formatName (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

juce::PluginDescription describe (Format format)
{
    auto f = makeFormat (format);
    juce::OwnedArray<juce::PluginDescription> found;
    f->findAllTypesForFile (found, findIdentifier (*f, format));
    return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate, int blockSize, juce::String& error)
{
    auto f = makeFormat (format);
    juce::OwnedArray<juce::PluginDescription> found;
    f->findAllTypesForFile (found, findIdentifier (*f, format));
    if (found.isEmpty())
    {
        error = "no plug-in found in the built bundle";
        return nullptr;
    }
    return f->createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
}

void runOneBlock (juce::AudioPluginInstance& instance, int numSamples)
{
    juce::AudioBuffer<float> buffer (juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), numSamples);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);
}

int bufferChannels (const juce::AudioProcessor& instance)
{
    return juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
}

const juce::StringArray& productParameterNames()
{
    static const juce::StringArray names { "InfoDump", "Bypass", "Phase Flip", "OS Mode", "SC SW", "Attack", "Release",
                                           "Ratio", "IN", "Out", "Mix", "Link", "Sc/HPF", "Hammer SW", "Match",
                                           "Gain Reduction" };
    return names;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (128) == name)
            return p;
    return nullptr;
}

juce::Array<juce::AudioProcessorParameter*> productParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (const auto& name : productParameterNames())
        if (auto* p = findParameter (instance, name))
            result.add (p);
    return result;
}

bool isReadOnly (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getName (128) == "Gain Reduction";
}

void randomiseParameters (juce::AudioPluginInstance& instance, juce::Random& random)
{
    for (auto* p : productParameters (instance))
        if (! isReadOnly (*p))
            p->setValueNotifyingHost (random.nextFloat());
}
}

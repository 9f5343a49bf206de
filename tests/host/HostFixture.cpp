/*
 * Loads the built plug-in bundles back through JUCE's own VST3 or LV2 hosting and gives the host
 * tests their shared helpers. makeFormat and findIdentifier choose the format object and the
 * bundle to scan; describe and load each scan it afresh and take the first description found. The
 * parameter helpers pick out the product's own parameters by name, skipping what the host adds.
 * pluginStateBlob and storedParameterValues take a host's saved state apart, and settledLatency
 * waits on the message loop for an asynchronous latency report.
 */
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

    // VST3 names its bundle directly; LV2 searches the folder recursively and takes the first
    // identifier containing "halvessa" in any case, or an empty string when none does.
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
    // Gives a default-constructed description when the scan finds nothing, so callers can compare
    // rather than crash.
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
    // On failure JUCE writes its own message into error and returns nullptr.
    return f->createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
}

void runOneBlock (juce::AudioPluginInstance& instance, int numSamples)
{
    // One buffer serves both directions, sized to the wider side: 2 inputs and 2 outputs give 2
    // channels; it is cleared so the block runs on silence.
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
    // JUCE's LV2 host also calls its inverted "enabled" port "Bypass": prefer the product's own.
    juce::AudioProcessorParameter* found = nullptr;
    // A later match replaces an earlier one only while the earlier one is the host's bypass, so
    // the product's own "Bypass" wins whichever order the host lists them in.
    for (auto* p : instance.getParameters())
        if (p->getName (128) == name && (found == nullptr || found == instance.getBypassParameter()))
            found = p;
    return found;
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

juce::MemoryBlock pluginStateBlob (Format format, const juce::MemoryBlock& hostState)
{
    juce::String text;
    int start = -1, end = -1;
    if (format == Format::vst3)
    {
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* component = xml->getChildByName ("IComponent"))
                text = component->getAllSubText().trim();
        start = 0;
        end = text.length();
    }
    else
    {
        // LV2 state is text: the blob is the base64 between this key and the next double quote.
        static const juce::String key ("StateString> \"");
        text = hostState.toString();
        start = text.indexOf (key);
        if (start >= 0)
        {
            start += key.length();
            end = text.indexOf (start, "\"");
        }
    }

    juce::MemoryBlock blob;
    // An empty or unterminated match leaves end at or before start, giving an empty blob.
    if (start >= 0 && end > start)
        blob.fromBase64Encoding (text.substring (start, end));
    return blob;
}

std::map<juce::String, float> storedParameterValues (const juce::MemoryBlock& pluginBlob)
{
    std::map<juce::String, float> values;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (pluginBlob.getData(), (int) pluginBlob.getSize()))
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = (float) child->getDoubleAttribute ("value");
    return values;
}

int settledLatency (juce::AudioPluginInstance& instance, int expected)
{
    constexpr int stepMs = 10, limitMs = 2000;
    // Pumps the message loop in 10 ms steps, at most 200 of them; the latency is returned even if
    // it never reached the expected value.
    for (int waited = 0; instance.getLatencySamples() != expected && waited < limitMs; waited += stepMs)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (stepMs);
    return instance.getLatencySamples();
}
}

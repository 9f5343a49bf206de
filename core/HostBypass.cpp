#include "core/PluginProcessor.h"

juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    // JUCE's LV2 wrapper sets the bypass parameter from the "enabled" port before every block.
    // Were that the product's Bypass, the user's own switch would be undone at the next block;
    // a separate one lets both bypass, each through the same click-free crossfade.
    if (wrapperType == wrapperType_LV2)
        return hostBypass.get();
    return bypassParameter;
}

void PluginProcessor::refreshBypassMirror() noexcept
{
    // A write racing with the other thread is put right by the next call: under LV2 the wrapper
    // sets hostBypass before every block.
    mirrors.bypass = hostBypass->get() ? 1.0f : ownBypass.load();
}

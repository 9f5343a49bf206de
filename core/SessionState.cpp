#include "core/PluginProcessor.h"

#include "core/ParameterIds.h"

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (stateLock);
    auto state = parameterState.copyState();
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock sl (stateLock);
    if (sizeInBytes < 1 || sizeInBytes > 65536)
        return;
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->getTagName().equalsIgnoreCase (StateKeys::stateType))
            parameterState.replaceState (juce::ValueTree::fromXml (*xml));
}


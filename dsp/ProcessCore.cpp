#include "core/PluginProcessor.h"

#include "core/Clock.h"

void PluginProcessor::processCore (juce::AudioBuffer<double>& chunk)
{
    const juce::ScopedLock sl (stateLock);
    juce::ignoreUnused (chunk);
    lastBlockTime.store (Clock::getMillisecondCounter());
}


// Placeholder for the meters until they are in place: the chain's hooks measure nothing yet.
#include "core/PluginProcessor.h"

void PluginProcessor::meterInputLeft (const juce::AudioBuffer<double>&) {}
void PluginProcessor::meterInputRight (const juce::AudioBuffer<double>&) {}
void PluginProcessor::meterOutputLeft (const juce::AudioBuffer<double>&) {}
void PluginProcessor::meterOutputRight (const juce::AudioBuffer<double>&) {}

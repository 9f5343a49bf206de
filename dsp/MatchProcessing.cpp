/*
 * Hands each chunk to the match stage; Match counts as on above 0.5.
 */
#include "core/PluginProcessor.h"

void PluginProcessor::applyMatch (const juce::AudioBuffer<double>& W, juce::AudioBuffer<double>& P)
{
    matchStage.process (W, P, wetProportion.load(), mirrors.match.load() > 0.5f);
}

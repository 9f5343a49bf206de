// Placeholder for Match until its statistics are in place: the ramps hold unity (as with Match
// off) and are applied as the finished stage applies them.
#include "core/PluginProcessor.h"

#include <cmath>

void PluginProcessor::resetMatch (double sampleRate)
{
    for (auto& ramp : matchRamps)
    {
        ramp.reset ((int) std::floor (matchRampSeconds * sampleRate));
        ramp.setCurrentAndTargetValue (1.0);
    }
}

void PluginProcessor::applyMatch (const juce::AudioBuffer<double>& W, juce::AudioBuffer<double>& P)
{
    const auto n = P.getNumSamples();
    if (n < 1)
        return;

    const bool stereo = W.getNumChannels() >= 2 && P.getNumChannels() >= 2;
    for (auto& ramp : matchRamps)
        ramp.setTargetValue (1.0);

    for (int ch = 0; ch < (stereo ? 2 : juce::jmin (1, P.getNumChannels())); ++ch)
    {
        auto& ramp = matchRamps[(size_t) ch];
        auto* p = P.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
            p[i] *= ramp.getNextValue();
    }
}

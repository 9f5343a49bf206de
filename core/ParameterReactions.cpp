#include "core/PluginProcessor.h"

#include "core/ParameterIds.h"

void PluginProcessor::parameterChanged (const juce::String& id, float v)
{
    using namespace ParameterIds;
    auto& m = mirrors;
    if (id == bypass)          m.bypass = v;
    else if (id == phaseFlip)  m.phaseFlip = v;
    else if (id == osMode)     { m.osMode = v; pendingOsMode = v; }
    else if (id == attack)     m.attack = v;
    else if (id == ratio)      m.ratio = v;
    else if (id == release)    m.release = v;
    else if (id == in)         m.in = v;
    else if (id == out)        m.out = v;
    else if (id == mix)
    {
        m.mix = v;
        const auto effectiveMix = sectionMix != 0 ? v : 0.0f;
        wetProportion = 1.0f - effectiveMix / 100.0f;
    }
    else if (id == scHpf)      m.scHpf = v;
    else if (id == scSwitch)   m.scSwitch = v;
    else if (id == hammer)     m.hammer = v;
    else if (id == match)      m.match = v;
    else if (id == stereoLink)       m.link = v;
}

void PluginProcessor::timerCallback (int timerID)
{
    if (timerID == meterTimerId)
        ++meterTickCounter;
}

void PluginProcessor::handleAsyncUpdate() {}


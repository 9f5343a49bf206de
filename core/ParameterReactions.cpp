#include "core/PluginProcessor.h"

#include "core/Clock.h"
#include "core/ParameterIds.h"

#include <cmath>

namespace
{
    /** dB to a linear gain; anything not above -100 dB is silence. */
    double gainFromDecibels (float db) noexcept
    {
        constexpr float silenceDb = -100.0f;
        return db > silenceDb ? std::pow (10.0, (double) db / 20.0) : 0.0;
    }
}

void PluginProcessor::parameterChanged (const juce::String& id, float v)
{
    using namespace ParameterIds;
    auto& m = mirrors;
    if (id == bypass)          m.bypass = v;
    else if (id == phaseFlip)  m.phaseFlip = v;
    else if (id == osMode)
    {
        m.osMode = v;
        pendingOsMode = v;
        // Switching needs a silent moment while audio runs; when idle (or replaying at prepare)
        // it happens at once.
        const auto idleMs = (juce::uint32) (Clock::getMillisecondCounter() - lastBlockTime.load());
        if (osModeReplay.load() || idleMs >= idleBeforeImmediateModeMs)
            applyOversamplingMode();
        else
            muted = true;
    }
    else if (id == attack)     m.attack = v;
    else if (id == ratio)      m.ratio = v;
    else if (id == release)    m.release = v;
    else if (id == in)
    {
        m.in = v;
        inGain->setGain (gainFromDecibels (v));
        sidechainInGain->setGain (gainFromDecibels (v));
    }
    else if (id == out)
    {
        m.out = v;
        outGain->setGain (gainFromDecibels (v));
    }
    else if (id == mix)
    {
        m.mix = v;
        const auto effectiveMix = sectionMix != 0 ? v : 0.0f;
        wetProportion = 1.0f - effectiveMix / 100.0f;
        mixStage->setMix (wetProportion.load());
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


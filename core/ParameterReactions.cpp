#include "core/PluginProcessor.h"

#include "core/Clock.h"
#include "core/ParameterIds.h"
#include "dsp/SignalPathTables.h"

#include <cmath>

namespace
{
    /** dB to a linear gain; anything not above -100 dB is silence. */
    double gainFromDecibels (float db) noexcept
    {
        constexpr float silenceDb = -100.0f;
        return db > silenceDb ? std::pow (10.0, (double) db / 20.0) : 0.0;
    }

    // Attack and Release run -100..+100 on the panel; the sub-processor wants a time factor of
    // 0.05 (fastest) to 2.0 (slowest), 1.025 at the centre.
    float timingFactor (float v) noexcept
    {
        return (v + 100.0f) * 1.95f / 200.0f + 0.05f;
    }

    using S = SubProcessor::Setting;
}

void PluginProcessor::parameterChanged (const juce::String& id, float v)
{
    // JUCE's parameters clamp what a host sends into their range, but a NaN passes the clamp.
    // Handed on, it would stick in the detector states for good (a NaN state never decays);
    // ignored, the path keeps the last good value until the host sends the next one.
    if (! std::isfinite (v))
        return;

    using namespace ParameterIds;
    auto& m = mirrors;
    if (id == bypass)
    {
        ownBypass = v;
        refreshBypassMirror();
    }
    else if (id == phaseFlip)  m.phaseFlip = v;
    else if (id == osMode)
    {
        m.osMode = v;
        // The mode already running, with no switch under way (the next valid value after a NaN
        // a host sent): nothing to fade out, nothing to wait for. The switch state is read and
        // changed in one step, as the message thread may be applying or un-muting meanwhile.
        if (! osModeState.request (v))
            return;
        // Stopped for a while, or not yet played since preparing: nothing to fade out.
        const auto idleMs = (juce::uint32) (Clock::getMillisecondCounter() - lastBlockTime.load());
        if (idleMs >= osModeIdleMs || osModeReplay.load() || ! processedSincePrepare.load())
            applyOversamplingMode();
        else
            osModeState.mute(); // the process core fades out, then triggers handleAsyncUpdate
    }
    else if (id == attack)
    {
        m.attack = v;
        subProcessor.setParameter (S::attackValue, timingFactor (v));
    }
    else if (id == ratio)
    {
        m.ratio = v;
        subProcessor.setParameter (S::ratioIndex, v);
        const auto index = juce::jlimit (0, (int) SignalPathTables::dynamicEqRatios.size() - 1, (int) v);
        dynamicEq1.setParameter (T31::ratio, SignalPathTables::dynamicEqRatios[(size_t) index]);
        subProcessor.setParameter (S::kneeRatioIndex, v);
        subProcessor.setParameter (S::timeScaleValue, v * 10.0f / 6.0f);
    }
    else if (id == release)
    {
        m.release = v;
        subProcessor.setParameter (S::releaseValue, timingFactor (v));
    }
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
    else if (id == scHpf)
    {
        m.scHpf = v;
        subProcessor.setParameter (S::sidechainHighPass, v);
    }
    else if (id == scSwitch)
    {
        m.scSwitch = v;
        subProcessor.setParameter (S::sidechainSwitch, v);
    }
    else if (id == hammer)
    {
        m.hammer = v;
        subProcessor.setParameter (S::hammerSwitch, v);
    }
    else if (id == match)      m.match = v;
    else if (id == stereoLink)
    {
        m.link = v;
        subProcessor.setParameter (S::link, v);
    }
}

bool PluginProcessor::applyOversamplingMode()
{
    const auto applied = osModeState.takePending() != OsModeState::none;
    if (applied)
    {
        const juce::ScopedLock sl (stateLock);
        // The latest mode taken, which may be another thread's, taken while this one waited
        // for the lock: the path ends in the mode the switch state names.
        subProcessor.setParameter (S::oversamplingMode, (float) osModeState.getApplied());
    }
    reportLatency ((int) subProcessor.getLatencyInSamples());
    return applied;
}

void PluginProcessor::handleAsyncUpdate()
{
    if (applyOversamplingMode())
        osModeSwitchedAtMs = juce::Time::getMillisecondCounterHiRes();
    postOsModeUnmute (osModeUnmuteDelayMs);
}

void PluginProcessor::postOsModeUnmute (int delayMs)
{
    // The processor may be gone by the time the delay ends; the weak reference then reads null.
    juce::Timer::callAfterDelay (delayMs, [weak = juce::WeakReference<PluginProcessor> (this)]
    {
        if (auto* p = weak.get())
            p->unmuteAfterOsModeSwitch();
    });
}

void PluginProcessor::unmuteAfterOsModeSwitch()
{
    // The silence lasts the full delay after the latest switch: a switch made during an earlier
    // one's silence keeps its own, and JUCE's timers may call back early (a timer started while
    // the timer thread sleeps is counted down from when it last woke). Wall-clock time, as the
    // timer's.
    const auto remainingMs = osModeSwitchedAtMs + osModeUnmuteDelayMs - juce::Time::getMillisecondCounterHiRes();
    if (remainingMs > 0.0)
        postOsModeUnmute (juce::jmax (1, (int) std::ceil (remainingMs)));
    else
        osModeState.unmuteUnlessPending(); // a mode asked for since keeps the silence: the process
                                           // core, still muted, has it applied and this posted again
}

void PluginProcessor::timerCallback (int timerID)
{
    if (timerID == meterTimerId)
        ++meterTickCounter;
    else if (timerID == gainReductionTimerId)
        publishGainReductionToHost();
}

namespace
{
    /** VST3, message thread, while no audio arrives: the meter parameter falls to 0, once. When
        the audio thread is sending meanwhile, the audio is back and there is nothing to lay to
        rest. */
    void restHostMeter (PluginProcessor& p)
    {
        auto* meter = p.hostMeterParameter;
        if (meter == nullptr)
            return;
        p.hostMeterPublisher.offer (0.0f, [meter] (float)
        {
            if (meter->getValue() != 0.0f)
            {
                meter->setValue (0.0f);
                meter->sendValueChangedMessageToListeners (0.0f);
            }
        });
    }
}

void PluginProcessor::publishGainReductionToHost()
{
    if (! hasGainReductionParameter (wrapperTypeName))
        return;

    const auto reductionDb = subProcessor.getAverageGainReductionDb();
    const auto silent = mirrors.bypass.load() > 0.5f || ! isProcessingAudio() || ! (reductionDb >= 0.0f);
    const auto g = silent ? 0.0f : juce::jmin (reductionDb, ZIVGainReductionExtension::maxGainReductionDb);

    gainReductionExtension.setGainReductionDb (g);

    // Under VST3 the process core publishes to the parameter in step with the audio. When the
    // audio stops (the host deactivated or stopped the plug-in) it publishes nothing more, so
    // the meter the host shows is laid to rest from here, as the extension's value is above.
    if (wrapperTypeName.equalsIgnoreCase ("VST3"))
    {
        if (! isProcessingAudio())
            restHostMeter (*this);
        return;
    }

    auto* meter = parameterState.getParameter (ParameterIds::gainReduction);
    if (meter == nullptr)
        return;

    hostMeterPublisher.offer (g, [meter] (float shownDb)
    {
        meter->setValueNotifyingHost ((float) std::pow ((double) shownDb / ZIVGainReductionExtension::maxGainReductionDb,
                                                        meterParameterSkew));
    });
}


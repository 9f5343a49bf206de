#include "core/PluginProcessor.h"

#include "core/Clock.h"
#include "dsp/NonFiniteSamples.h"

#include <cmath>

namespace
{
    /** A tenth of a dB: the resolution of the reduction readouts. */
    constexpr float smallestShownReductionChangeDb = 0.1f;

    /** The VST3 meter parameter's form of a reduction in dB: 1 - 10^(-dB/20), in 0..1. */
    float meterValueForReduction (float reductionDb) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, 1.0f - std::pow (10.0f, -reductionDb / 20.0f));
    }

    /** Whether a reduction of shownDb (0, or at least the smallest shown change) is news to a
        host that last received lastPublished (-1: nothing yet). */
    bool hostMeterShouldMove (float lastPublished, float shownDb) noexcept
    {
        if (lastPublished < 0.0f)
            return true; // nothing published since preparation or the last restore
        if (shownDb == 0.0f)
            return lastPublished != 0.0f;
        const auto lastDb = -20.0f * std::log10 (juce::jmax (1.0f - lastPublished, 1.0e-6f));
        return std::abs (shownDb - lastDb) >= smallestShownReductionChangeDb;
    }
}

void PluginProcessor::processCore (juce::AudioBuffer<double>& chunk)
{
    const juce::ScopedLock sl (stateLock);

    if (modelValuesPending)
    {
        colourModel.setModelValues ({ modelValues.bandPass1Hz, modelValues.bandPass1Q, modelValues.bandPass2Hz,
                                      modelValues.bandPass2Q, modelValues.onePoleHz });
        colourModel.updateCoefficients();
        subProcessor.setResidueHighPassHz (modelValues.residueHighPassHz);
        modelValuesPending = false;
    }

    processChain (chunk);

    // Huge finite input can still overflow a filter state or set it ringing at absurd levels;
    // the states would keep the output so, so the chunk is silenced and the path restarts.
    if (! isSaneOutput (chunk))
    {
        chunk.clear();
        resetSignalPathStates();
    }

    lastBlockTime.store (Clock::getMillisecondCounter());
    publishGainReduction (chunk.getNumSamples());

    const bool mute = osModeState.isMuted();
    outputFade.setTargetValue (mute ? 0.0 : 1.0);
    if (! mute && outputFade.getCurrentValue() == 1.0)
        return;

    for (int i = 0; i < chunk.getNumSamples(); ++i)
    {
        const auto gain = outputFade.getNextValue();
        for (int ch = 0; ch < chunk.getNumChannels(); ++ch)
            chunk.getWritePointer (ch)[i] *= gain;
    }

    if (mute && outputFade.getCurrentValue() <= silentFadeLevel)
        triggerAsyncUpdate(); // a trigger that is still pending is not posted again
}

void PluginProcessor::publishGainReduction (int numSamples)
{
    if (hostMeterParameter == nullptr)
        return;

    publicationCounter += numSamples;
    if (publicationCounter < publicationPeriod)
        return;
    publicationCounter = 0;

    const auto reductionDb = mirrors.bypass.load() > 0.5f
                                 ? 0.0f
                                 : juce::jlimit (0.0f, ZIVGainReductionExtension::maxGainReductionDb, subProcessor.getAverageGainReductionDb());

    // Every value sent reaches the host as a parameter change, which it hands to its GUI thread
    // (automation lane, generic view, control surfaces) for each instance. A steady reduction
    // wobbles in its second decimal, so only a change a meter can show is sent, and a reduction
    // too small to show is sent as a resting 0, once.
    const auto shownDb = reductionDb < smallestShownReductionChangeDb ? 0.0f : reductionDb;
    auto last = lastPublishedMeterValue.load();
    if (! hostMeterShouldMove (last, shownDb))
        return;

    const auto value = meterValueForReduction (shownDb);
    if (lastPublishedMeterValue.compare_exchange_strong (last, value))
    {
        hostMeterParameter->setValue (value);
        hostMeterParameter->sendValueChangedMessageToListeners (value);
    }
}

void PluginProcessor::resetSignalPathStates() noexcept
{
    subProcessor.reset();
    lowPass.resetState();
    mixStage->reset();
    dynamicEq1.reset();
    dynamicEq2.reset();
    colourModel.reset();
}

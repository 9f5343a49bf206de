#include "core/PluginProcessor.h"

#include "core/Clock.h"
#include "dsp/NonFiniteSamples.h"

#include <cmath>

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

    constexpr float maximumReductionDb = 35.0f;
    const auto reductionDb = mirrors.bypass.load() > 0.5f
                                 ? 0.0f
                                 : juce::jlimit (0.0f, maximumReductionDb, subProcessor.getAverageGainReductionDb());
    const auto value = juce::jlimit (0.0f, 1.0f, 1.0f - std::pow (10.0f, -reductionDb / 20.0f));

    auto last = lastPublishedMeterValue.load();
    constexpr float smallestChange = 1.0e-5f;
    if (std::abs (value - last) > smallestChange && lastPublishedMeterValue.compare_exchange_strong (last, value))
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

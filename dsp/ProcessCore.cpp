#include "core/PluginProcessor.h"

#include "core/Clock.h"
#include "dsp/NonFiniteSamples.h"

#include <cmath>

namespace
{
    /** The VST3 meter parameter's form of a reduction in dB: 1 - 10^(-dB/20), in 0..1. */
    float meterValueForReduction (float reductionDb) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, 1.0f - std::pow (10.0f, -reductionDb / 20.0f));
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
    processedSincePrepare = true;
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

    const auto reductionDb = mirrors.bypass.load() > 0.5f
                                 ? 0.0f
                                 : juce::jlimit (0.0f, ZIVGainReductionExtension::maxGainReductionDb, subProcessor.getAverageGainReductionDb());

    auto* meter = hostMeterParameter;
    const auto outcome = hostMeterPublisher.offer (reductionDb, [meter] (float shownDb)
    {
        const auto value = meterValueForReduction (shownDb);
        meter->setValue (value);
        meter->sendValueChangedMessageToListeners (value);
    });

    // The message thread is laying the meter to rest as the audio comes back: the next chunk
    // tries again rather than leaving the rest standing for another 50 ms or more.
    if (outcome != HostMeterPublisher::Outcome::busy)
        publicationCounter = 0;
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

/*
 * Resets the processor for a new sample rate and block size before playback starts. It sizes the
 * scratch buffers, prepares each processing stage with the same rate, block size and channel spec,
 * and reports the sub-processor's latency to the host. It then puts the bypass crossfade, output
 * fade and polarity ramp at rest at their current settings. Finally it replays every parameter
 * value through parameterChanged, restarts the meter timers and announces all values to the host.
 */
#include "core/PluginProcessor.h"

#include "core/ParameterIds.h"

#include <cmath>

void PluginProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto rate = PluginProcessor::sanitiseSampleRate (sampleRate);
    // The prepared block size is never below chunkSize, so every buffer can hold at least one
    // whole chunk even when the host promises smaller blocks.
    const auto preparedBlockSize = juce::jmax (maximumExpectedSamplesPerBlock, chunkSize);
    const auto mainChannels = getMainInputChannelCount();

    currentSampleRate = rate;
    // Chunk processing restarts from the start of its grid after each prepare.
    chunkGridPosition = 0;
    processedSincePrepare = false;
    maximumBlockSize = preparedBlockSize;

    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) preparedBlockSize, (juce::uint32) juce::jmax (0, mainChannels) };
    mainChannelCount = mainChannels;

    subProcessor.prepare (rate, preparedBlockSize, mainChannels);
    // The colour model is given at least one channel, even when the main bus has none.
    colourModel.prepare (rate, preparedBlockSize, juce::jmax (1, mainChannels));

    reportLatency ((int) subProcessor.getLatencyInSamples());

    const auto totalInputs = getTotalNumInputChannels();
    // A mono or stereo main bus still gets at least two work channels, and wider layouts get room
    // for every input. A mono main bus with a mono sidechain gives 2, and a 6-channel main bus
    // with 8 total inputs gives 8.
    workChannelCount = mainChannels > 2 ? juce::jmax (mainChannels, totalInputs)
                                        : juce::jmax (2, totalInputs);
    for (auto* b : { &workBuffer, &sidechainBuffer, &dryBuffer, &processingBuffer, &expansionBuffer, &doubleScratch })
        b->setSize (workChannelCount, preparedBlockSize, false, true, false);

    // At 48000 Hz the step is 1/960, so a full crossfade takes 960 samples.
    bypassStep = 1.0 / (0.02 * rate); // a 20 ms crossfade
    // The crossfade starts settled at the end that matches the current Bypass value, so the first
    // block does not fade.
    bypassPosition = mirrors.bypass.load() != 0.0f ? 0.0 : 1.0;
    bypassSnap = true;

    numChannelsChanged();

    for (auto* stage : { inGain.get(), sidechainInGain.get(), outGain.get() })
        stage->prepare (rate);

    lowPass.qLeft = lowPass.qRight = (float) lowPassQ;
    lowPass.frequencyLeft = lowPass.frequencyRight = (float) lowPassCornerHz;
    lowPass.prepare (spec);
    lowPass.updateCoefficients();

    mixStage->prepare (spec);
    matchStage.prepare (rate);

    const auto fadeSamples = (int) std::floor (fadeSeconds * rate);
    outputFade.reset (fadeSamples);
    outputFade.setCurrentAndTargetValue (1.0);
    polarityRamp.reset (fadeSamples);
    // The ramp starts settled at the current polarity, -1 when flipped, so nothing ramps on the
    // first block.
    polarityRamp.setCurrentAndTargetValue (mirrors.phaseFlip.load() > 0.5f ? -1.0 : 1.0);

    resetMeterBallistics();
    // Stopping before starting restarts the meter timer's interval from now.
    stopTimer (meterTimerId);
    startTimer (meterTimerId, timerIntervalMs);
    prepareMeters (rate, preparedBlockSize);

    prepareDynamicEq ({ rate, (juce::uint32) preparedBlockSize, (juce::uint32) mainChannels });

    // osModeReplay is true only while this loop replays the current values.
    osModeReplay = true;
    for (const auto& id : parameterIds)
        parameterChanged (id, getCurrentParameterValue (id));
    osModeReplay = false;

    cancelPendingUpdate();
    osModeState.clearMute();

    if (hasGainReductionParameter (wrapperTypeName))
        startTimer (gainReductionTimerId, timerIntervalMs);

    hostMeterParameter = wrapperTypeName.equalsIgnoreCase ("VST3") ? parameterState.getParameter (ParameterIds::gainReduction)
                                                                   : nullptr;
    // One publication every 50 ms of samples, for example 2205 at 44100 Hz, and never fewer than
    // 1.
    publicationPeriod = juce::jmax (1, (int) std::nearbyint (rate * 0.05));
    publicationCounter = 0;

    subProcessor.setParameter (1, 1.0f);
    subProcessor.setParameter (2, 1.0f);
    modelValuesPending = true;

    // JUCE's LV2 wrapper prepares once, when the host creates the instance: the host learns
    // every value before the first block, the Default preset's included.
    announceParameterValuesToHost();
}


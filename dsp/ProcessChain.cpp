#include "core/PluginProcessor.h"

#include "dsp/NonFiniteSamples.h"

#include <cmath>

namespace
{
    /** Resizes within the buffer's allocation (never allocates on the audio thread). What the
        buffer held does not survive a change of channel count or length (the channels move
        within the allocation), so a buffer is filled only after its last resize. */
    void resizeInPlace (juce::AudioBuffer<double>& b, int channels, int samples) noexcept
    {
        b.setSize (channels, samples, false, false, true);
    }

    void copyInto (juce::AudioBuffer<double>& dst, const juce::AudioBuffer<double>& src, int channels, int samples) noexcept
    {
        resizeInPlace (dst, channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            dst.copyFrom (ch, 0, src, ch, 0, samples);
    }
}

void PluginProcessor::processChain (juce::AudioBuffer<double>& chunk)
{
    zeroNonFiniteSamples (chunk);

    const auto n = chunk.getNumSamples();
    const auto mainChannels = juce::jmin (mainChannelCount, chunk.getNumChannels());
    auto& W = workBuffer;
    auto& S = sidechainBuffer;
    auto& D = dryBuffer;

    resizeInPlace (W, mainChannels, n);
    W.clear();
    for (int ch = 0; ch < mainChannels; ++ch)
        W.copyFrom (ch, 0, chunk, ch, 0, n);

    // Detector key: the main input, or the first sidechain channel behind the main ones.
    const auto sidechainChannels = juce::jmin (sidechainChannelCount, chunk.getNumChannels() - mainChannels);
    if (sidechainChannels <= 0 || mirrors.scSwitch.load() == 0.0f)
    {
        copyInto (S, W, mainChannels, n);
    }
    else
    {
        // Sized before it is filled: every sample of the key is this chunk's.
        const auto k = sidechainChannels > mainChannels ? mainChannels : 1;
        resizeInPlace (S, mainChannels, n);
        for (int ch = 0; ch < mainChannels; ++ch)
            S.copyFrom (ch, 0, chunk, mainChannels + (ch < k ? ch : 0), 0, n);
    }
    sidechainInGain->process (S);

    copyInto (D, W, mainChannels, n);
    subProcessor.getOversamplingManager().getDelayLine (0).process (D);

    advanceMeterFalls();
    meterInputLeft (W);
    meterInputRight (W);
    updateLevelHistory (W, 0, heldMeters[inputLeftMeter]);
    updateLevelHistory (W, 1, heldMeters[inputRightMeter]);
    compressorStage (W);
    meterOutputLeft (W);
    meterOutputRight (W);
    updateLevelHistory (W, 0, heldMeters[outputLeftMeter]);
    updateLevelHistory (W, 1, heldMeters[outputRightMeter]);

    // Bypass crossfade toward the delayed dry copy, 20 ms for a full swing.
    const auto target = mirrors.bypass.load() == 0.0f ? 1.0 : 0.0;
    if (bypassSnap)
    {
        bypassPosition = target;
        bypassSnap = false;
    }
    const auto fadeChannels = juce::jmin (D.getNumChannels(), W.getNumChannels());
    if (bypassPosition != target)
    {
        for (int i = 0; i < n; ++i)
        {
            bypassPosition += juce::jlimit (-bypassStep, bypassStep, target - bypassPosition);
            for (int ch = 0; ch < fadeChannels; ++ch)
            {
                auto* w = W.getWritePointer (ch);
                w[i] = (1.0 - bypassPosition) * D.getSample (ch, i) + bypassPosition * w[i];
            }
        }
    }
    else if (target == 0.0)
    {
        for (int ch = 0; ch < fadeChannels; ++ch)
            W.copyFrom (ch, 0, D, ch, 0, n);
    }

    chunk.clear();
    for (int ch = 0; ch < mainChannels; ++ch)
        chunk.copyFrom (ch, 0, W, ch, 0, n);
}

void PluginProcessor::compressorStage (juce::AudioBuffer<double>& W)
{
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            playState = position->getIsPlaying();

    if (matchFoldRequest.exchange (false))
    {
        // What Match applied moves into Out, so the chain's gain stays continuous.
        const auto newOutDb = matchStage.foldIntoOut ((double) mirrors.out.load());
        outGain->snap (std::pow (10.0, newOutDb / 20.0));
        foldedOutDecibels = (float) newOutDb;
    }

    auto& P = processingBuffer;
    auto& S = sidechainBuffer;
    const auto n = W.getNumSamples();
    copyInto (P, W, W.getNumChannels(), n);

    inGain->process (P);
    dynamicEq2.process (P, P);
    dynamicEq1.process (P, P);

    subProcessor.getOversamplingManager().getDelayLine (1).process (W);
    subProcessor.process (P, S);

    constexpr double hammerDrive = 0.91, plainDrive = 0.23, maximumDrive = 1.0;
    const auto reduction = (double) (float) ((subProcessor.getGainReductionDb (0) + subProcessor.getGainReductionDb (1)) / 2.0f);
    colourModel.setGainReductionDb (juce::jmax (0.0, reduction));
    colourModel.setDrive (juce::jmin (maximumDrive, mirrors.hammer.load() > 0.5f ? hammerDrive : plainDrive));
    colourModel.process (P);

    outGain->process (P);
    if (currentSampleRate > lowPassAboveRateHz)
        lowPass.processBuffer (P);

    applyMatch (W, P);

    mixStage->setWet (P);
    mixStage->process (W);

    // Before the first block after preparing (a session restored after preparing) the polarity
    // is set at once, as preparing sets it; the ramp is for flips while audio runs.
    const auto polarity = mirrors.phaseFlip.load() > 0.5f ? -1.0 : 1.0;
    if (processedSincePrepare.load())
        polarityRamp.setTargetValue (polarity);
    else
        polarityRamp.setCurrentAndTargetValue (polarity);
    if (polarityRamp.isSmoothing() || polarityRamp.getCurrentValue() < 0.0)
        applyPolarity (W);
}

void PluginProcessor::applyPolarity (juce::AudioBuffer<double>& buffer) noexcept
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto sign = polarityRamp.getNextValue();
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.getWritePointer (ch)[i] *= sign;
    }
}

#include "dsp/OversamplingManager.h"

namespace
{
    constexpr size_t oversamplerChannelCount = 2;

    // JUCE's maximum-quality equiripple oversampling, bit for bit; its fractional latency is
    // left alone: the padding and dry lines are integer.
    std::unique_ptr<HalfBandOversampler> makeOversampler (int factorIndex)
    {
        return std::make_unique<HalfBandOversampler> (oversamplerChannelCount, (size_t) factorIndex);
    }
}

OversamplingManager::OversamplingManager()
{
    for (auto& line : delayLines)
        line = std::make_unique<RampedDelayLine> (maximumDelaySamples);

    for (int i = 0; i < numFactors; ++i)
    {
        mainOversamplers[(size_t) i] = makeOversampler (i);
        sidechainOversamplers[(size_t) i] = makeOversampler (i);
        mainOversamplers[(size_t) i]->reset();
        sidechainOversamplers[(size_t) i]->reset();
    }
}

int OversamplingManager::chooseFactor (double sampleRate, int modeToUse) noexcept
{
    const bool hd = modeToUse == hdMode;
    if (sampleRate <= 48000.0)
        return hd ? 3 : 2;
    if (sampleRate >= 88200.0 && sampleRate <= 96000.0)
        return hd ? 2 : 1;
    return 1;
}

void OversamplingManager::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    jassert (newSpec.sampleRate > 0.0 && newSpec.maximumBlockSize > 0);
    spec = newSpec;

    for (auto& line : delayLines)
    {
        line->prepare (spec);
        line->setRamping (false);
    }
    paddingLine.prepare (spec);
    paddingLine.setRamping (false);

    // The stages are built for two channels; a mono or channel-less bus still runs through them.
    oversamplerChannels = juce::jlimit (1, (int) oversamplerChannelCount, (int) spec.numChannels);
    const auto blockToInitialise = (size_t) juce::jmax ((int) spec.maximumBlockSize, maximumBlock);

    for (auto* set : { &mainOversamplers, &sidechainOversamplers })
        for (auto& os : *set)
        {
            os->initProcessing (blockToInitialise);
            os->reset();
        }

    updateFactor();
}

void OversamplingManager::setEnabled (bool shouldBeEnabled)
{
    if (enabled != shouldBeEnabled)
    {
        enabled = shouldBeEnabled;
        updateFactor();
    }
}

void OversamplingManager::setMode (int newMode)
{
    if (mode != newMode)
    {
        mode = newMode;
        updateFactor();
    }
}

void OversamplingManager::updateFactor()
{
    const auto previousFactor = factorIndex;
    const auto previousPadding = padding;
    int target = 0;

    if (enabled)
    {
        factorIndex = chooseFactor (spec.sampleRate, mode);
        const auto chosen = mainOversamplers[(size_t) factorIndex]->getLatencyInSamples();
        const auto largest = chooseFactor (spec.sampleRate, hdMode);
        target = (int) mainOversamplers[(size_t) largest]->getLatencyInSamples();
        padding = juce::jmax (0, target - (int) chosen);
    }
    else
    {
        factorIndex = 0;
        padding = 0;
    }

    paddingLine.setDelay (padding);

    // The newly chosen oversamplers and the padding still hold audio from their last use, which
    // would otherwise play out as a burst after the switch.
    if (factorIndex != previousFactor || padding != previousPadding)
    {
        mainOversamplers[(size_t) factorIndex]->reset();
        sidechainOversamplers[(size_t) factorIndex]->reset();
        paddingLine.reset();
    }

    if (target != latency)
    {
        for (auto& line : delayLines)
            line->setDelay (target);
        latency = target;
    }
}

void OversamplingManager::reset() noexcept
{
    for (auto* set : { &mainOversamplers, &sidechainOversamplers })
        for (auto& os : *set)
            os->reset();
    for (auto& line : delayLines)
        line->reset();
    paddingLine.reset();
}

void OversamplingManager::growMaximumBlock (int numSamples)
{
    // Never reached through the chain (chunks are at most 32 samples); allocates.
    maximumBlock = numSamples;
    prepare (spec);
}

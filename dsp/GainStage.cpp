/*
 * process compares the factor times the base gain with the last product it took. A change starts a
 * linear glide of rampLengthSamples from wherever the ramp stands. While gliding, each sample's
 * gain is shared by all channels; otherwise one applyGain covers the buffer. snap skips the glide.
 */
#include "dsp/GainStage.h"

#include <cmath>

std::unique_ptr<GainStage> makeGainStage()
{
    return std::make_unique<GainStage>();
}

void GainStage::prepare (double sampleRate)
{
    constexpr double fallbackRate = 48000.0;
    const auto rate = sampleRate > 0.0 ? sampleRate : fallbackRate;
    // Example: 0.02 × 48000 = 960 samples.
    rampLengthSamples = (int) std::floor (rampSeconds * rate);
    ramp.reset (rampLengthSamples);
    ramp.setCurrentAndTargetValue (ramp.getCurrentValue());
    appliedProduct = ramp.getCurrentValue();
    prepared = true;
}

void GainStage::snap (double factor) noexcept
{
    gainFactor.store (factor);
    appliedProduct = baseGain * factor;
    ramp.setCurrentAndTargetValue (appliedProduct);
}

void GainStage::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto product = gainFactor.load() * baseGain;
    // The comparison is exact, so any change to the factor starts a new glide.
    if (product != appliedProduct)
    {
        ramp.setTargetValue (product);
        appliedProduct = product;
    }

    if (! ramp.isSmoothing())
    {
        // With no glide running, the ramp rests at the applied product, which equals product.
        buffer.applyGain (product);
        return;
    }

    const auto channels = buffer.getNumChannels();
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto g = ramp.getNextValue();
        for (int ch = 0; ch < channels; ++ch)
            buffer.getWritePointer (ch)[i] *= g;
    }
}

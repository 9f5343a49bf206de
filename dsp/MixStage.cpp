#include "dsp/MixStage.h"

std::unique_ptr<MixStage> makeMixStage()
{
    return std::make_unique<MixStage>();
}

MixStage::MixStage()
{
    wetBuffer.clear();
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::sin6dB);
    mixer.setWetLatency (0.0);
}

void MixStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.sampleRate > 0.0 && spec.maximumBlockSize > 0);
    const auto blockSize = (int) juce::jmax (1u, spec.maximumBlockSize);
    wetBuffer.setSize (numChannels, blockSize, false, true, false);
    wetBuffer.clear();
    capacitySamples = blockSize;

    // The mixer is sized for the wet buffer's two channels whatever the bus, so a mono or
    // channel-less bus never overruns it.
    mixer.reset();
    mixer.prepare ({ spec.sampleRate > 0.0 ? spec.sampleRate : 48000.0, (juce::uint32) blockSize, (juce::uint32) numChannels });
    appliedMix = requestedMix.load();
    mixer.setWetMixProportion (appliedMix);
    mixer.reset(); // start at the requested mix rather than gliding to it
    processedSincePrepare = false;
}

void MixStage::setMix (double wetProportion) noexcept
{
    requestedMix.store (juce::jlimit (0.0, 1.0, wetProportion));
}

void MixStage::setWet (const juce::AudioBuffer<double>& processed) noexcept
{
    const auto channels = juce::jmin (processed.getNumChannels(), numChannels);
    const auto n = juce::jmin (processed.getNumSamples(), capacitySamples);
    jassert (n == processed.getNumSamples());
    wetBuffer.setSize (channels, n, false, false, true);
    for (int ch = 0; ch < channels; ++ch)
        wetBuffer.copyFrom (ch, 0, processed, ch, 0, n);
}

void MixStage::process (juce::AudioBuffer<double>& W) noexcept
{
    const auto mix = requestedMix.load();
    if (mix != appliedMix)
    {
        mixer.setWetMixProportion (mix);
        appliedMix = mix;
        // Before the first block (a session restored after preparing) the mix starts where it
        // is asked to be, as preparing starts it; the glide is for changes while audio runs.
        if (! processedSincePrepare)
            mixer.reset();
    }
    processedSincePrepare = true;

    const auto channels = juce::jmin (W.getNumChannels(), wetBuffer.getNumChannels());
    const auto n = juce::jmin (W.getNumSamples(), wetBuffer.getNumSamples());
    juce::dsp::AudioBlock<double> dry (W.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
    juce::dsp::AudioBlock<double> wet (wetBuffer.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
    mixer.pushDrySamples (dry);
    mixer.mixWetSamples (wet);
    for (int ch = 0; ch < channels; ++ch)
        W.copyFrom (ch, 0, wetBuffer, ch, 0, n);
}

void MixStage::reset() noexcept
{
    mixer.reset();
    processedSincePrepare = false;
}

#include "dsp/KeyConditioner.h"

#include <cmath>

namespace
{
    void setUp (BiquadPair& filter, const juce::dsp::ProcessSpec& spec, float hz, float gain)
    {
        filter.prepare (spec);
        filter.gainLeft = filter.gainRight = gain;
        filter.setFrequency (hz, hz);
    }

    const float highShelf45Gain = (float) std::pow (10.0, 0.0015); // +0.03 dB
    const float lowShelf9000Gain = (float) std::pow (10.0, 0.2315); // +4.63 dB
    const float peak45Gain = (float) std::pow (10.0, 0.002);        // +0.04 dB
}

KeyConditioner::KeyConditioner() = default;

void KeyConditioner::prepare (const juce::dsp::ProcessSpec& spec, int maxSamples)
{
    sidechainHighPass.prepare (spec);
    sidechainHighPass.updateCoefficients();

    setUp (peak639, spec, 639.0f, 1.0f);
    setUp (peak757, spec, 757.0f, 1.0f);
    setUp (highShelf10080, spec, 10080.0f, 1.0f);
    setUp (highShelf45, spec, 45.0f, highShelf45Gain);
    setUp (lowShelf9000, spec, 9000.0f, lowShelf9000Gain);
    setUp (peak45, spec, 45.0f, peak45Gain);
    setUp (highPass20, spec, 20.0f, 1.0f);
    setHammer (hammer);

    const auto channels = (int) juce::jmax (2u, spec.numChannels);
    copy639.setSize (channels, juce::jmax (1, maxSamples), false, true, false);
    copy757.setSize (channels, juce::jmax (1, maxSamples), false, true, false);
}

void KeyConditioner::setSidechainHighPassHz (float hz) noexcept
{
    sidechainHighPass.setFrequency (hz, hz);
}

void KeyConditioner::setHammer (bool on) noexcept
{
    hammer = on;
    const auto mid = on ? hammerMidGain : 1.0f;
    const auto top = on ? hammerTopGain : 1.0f;
    peak639.setGain (mid, mid);
    peak757.setGain (mid, mid);
    highShelf10080.setGain (top, top);
}

void KeyConditioner::reset() noexcept
{
    for (auto* f : { &sidechainHighPass, &peak639, &peak757, &highShelf10080, &lowShelf9000, &highShelf45, &peak45, &highPass20 })
        f->resetState();
}

bool KeyConditioner::processSettledStereo (juce::dsp::AudioBlock<double>& key, bool sidechainHighPassOn) noexcept
{
    if (key.getNumChannels() != 2)
        return false;
    for (auto* f : { &highPass20, &peak639, &peak757, &highShelf10080, &highShelf45, &lowShelf9000, &peak45 })
        if (! f->isSettled())
            return false;
    if (sidechainHighPassOn && ! sidechainHighPass.isSettled())
        return false;

    // The whole chain sample by sample, both channels in one loop: the same operations in the
    // same order as the block-wise path, without the copies and with far more independent
    // work in flight.
    const auto n = (int) key.getNumSamples();
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* x = key.getChannelPointer ((size_t) ch);
        auto& hp20 = highPass20.getSection (ch);
        auto& sidechain = sidechainHighPass.getSection (ch);
        auto& mid639 = peak639.getSection (ch);
        auto& mid757 = peak757.getSection (ch);
        auto& top = highShelf10080.getSection (ch);
        auto& shelf45 = highShelf45.getSection (ch);
        auto& shelf9000 = lowShelf9000.getSection (ch);
        auto& low = peak45.getSection (ch);
        for (int i = 0; i < n; ++i)
        {
            auto v = hp20.processSettledSample (x[i]);
            if (sidechainHighPassOn)
                v = sidechain.processSettledSample (v);
            const auto first = mid639.processSettledSample (v);
            const auto second = mid757.processSettledSample (v);
            v = v + first + second;
            x[i] = low.processSettledSample (shelf9000.processSettledSample (shelf45.processSettledSample (top.processSettledSample (v))));
        }
    }

    for (auto* f : { &sidechainHighPass, &peak639, &peak757, &highShelf10080, &lowShelf9000, &highShelf45, &peak45, &highPass20 })
        for (int ch = 0; ch < 2; ++ch)
            f->getSection (ch).flushTinyStates();
    return true;
}

void KeyConditioner::process (juce::dsp::AudioBlock<double>& key, bool sidechainHighPassOn) noexcept
{
    if (processSettledStereo (key, sidechainHighPassOn))
        return;

    highPass20.processBlock (key);
    if (sidechainHighPassOn)
        sidechainHighPass.processBlock (key);

    const auto n = key.getNumSamples();
    const auto channels = juce::jmin (key.getNumChannels(), (size_t) copy639.getNumChannels());
    jassert (n <= (size_t) copy639.getNumSamples());
    if (n <= (size_t) copy639.getNumSamples())
    {
        // The two mid peaks run on copies and are added back, so the key hears the band
        // roughly three times over: the detector leans on the midrange.
        auto first = juce::dsp::AudioBlock<double> (copy639).getSubBlock (0, n).getSubsetChannelBlock (0, channels);
        auto second = juce::dsp::AudioBlock<double> (copy757).getSubBlock (0, n).getSubsetChannelBlock (0, channels);
        auto keyChannels = key.getSubsetChannelBlock (0, channels);
        first.copyFrom (keyChannels);
        second.copyFrom (keyChannels);
        peak639.processBlock (first);
        peak757.processBlock (second);
        keyChannels.add (first).add (second);
    }

    highShelf10080.processBlock (key);
    highShelf45.processBlock (key);
    lowShelf9000.processBlock (key);
    peak45.processBlock (key);
}

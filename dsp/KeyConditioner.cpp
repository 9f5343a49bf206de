/*
 * Shapes a double-precision detector key with eight BiquadPair filters in a fixed order. The order
 * is a 20 Hz high-pass, the optional sidechain high-pass, and two mid peaks whose outputs are
 * added to their shared input. Then come the 10080 Hz shelf, the 45 Hz shelf, the 9000 Hz shelf
 * and the 45 Hz peak. prepare sets up every filter and sizes two scratch buffers, and setHammer
 * sets the gains of the mid peaks and the top shelf. process tries a one-pass stereo path first
 * and falls back to filtering block by block.
 */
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

    // Each exponent is the dB figure over 20, so 0.2315 gives 10^0.2315, about 1.70, for +4.63 dB.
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
    // setUp just left both mid peaks and the top shelf at unity gain, so the stored hammer setting
    // is applied again after every prepare.
    setHammer (hammer);

    // The scratch buffers hold at least two channels and one sample, are zeroed, and keep none of
    // their old content.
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
    // The one-pass path uses each section's target coefficients for the whole block, so a filter
    // still gliding toward new settings sends the block to the block-wise path.
    for (auto* f : { &highPass20, &peak639, &peak757, &highShelf10080, &highShelf45, &lowShelf9000, &peak45 })
        if (! f->isSettled())
            return false;
    // The sidechain high-pass only counts when it will run; an unsettled one that is switched off
    // does not block this path.
    if (sidechainHighPassOn && ! sidechainHighPass.isSettled())
        return false;

    // The whole chain sample by sample with the two channels side by side in one register
    // pair: each lane does exactly the operations of the block-wise path, in the same order,
    // without the copies and with far more independent work in flight.
    using Pair = double __attribute__ ((vector_size (16)));
    struct Section
    {
        Pair b0, b1, b2, a1, a2, s1, s2;
        SmoothedIIRFilter* channels[2];

        // Lane 0 is the left channel and lane 1 the right. The states are read in so the pass
        // continues from where the last block stopped.
        explicit Section (BiquadPair& pair) : channels { &pair.getSection (0), &pair.getSection (1) }
        {
            const auto& l = channels[0]->getTargets();
            const auto& r = channels[1]->getTargets();
            b0 = Pair { l[0], r[0] }; b1 = Pair { l[1], r[1] }; b2 = Pair { l[2], r[2] };
            a1 = Pair { l[3], r[3] }; a2 = Pair { l[4], r[4] };
            s1 = Pair { channels[0]->getState()[0], channels[1]->getState()[0] };
            s2 = Pair { channels[0]->getState()[1], channels[1]->getState()[1] };
        }

        Pair process (Pair x) noexcept { return SmoothedIIRFilter::recurse (b0, b1, b2, a1, a2, x, s1, s2); }

        /** The memory goes back to the sections, flushed as the block-wise path leaves it. */
        void handBack() noexcept
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                channels[ch]->setState ({ s1[ch], s2[ch] });
                channels[ch]->flushTinyStates();
            }
        }
    };

    // The sidechain Section is built even when off, but it only reads the filter, which stays
    // unchanged unless it is handed back.
    Section hp20 (highPass20), sidechain (sidechainHighPass), mid639 (peak639), mid757 (peak757),
        top (highShelf10080), shelf45 (highShelf45), shelf9000 (lowShelf9000), low (peak45);

    const auto n = (int) key.getNumSamples();
    auto* left = key.getChannelPointer (0);
    auto* right = key.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        auto v = hp20.process (Pair { left[i], right[i] });
        if (sidechainHighPassOn)
            v = sidechain.process (v);
        const auto first = mid639.process (v);
        const auto second = mid757.process (v);
        // Both peaks read the same input, and the sum is formed as (v + first) + second, the order
        // of keyChannels.add (first).add (second), so the rounding matches.
        v = v + first + second;
        v = low.process (shelf9000.process (shelf45.process (top.process (v))));
        left[i] = v[0];
        right[i] = v[1];
    }

    // A sidechain high-pass that did not run keeps its memory untouched, as in the block-wise path.
    for (auto* section : { &hp20, &mid639, &mid757, &top, &shelf45, &shelf9000, &low })
        section->handBack();
    if (sidechainHighPassOn)
        sidechain.handBack();
    return true;
}

void KeyConditioner::process (juce::dsp::AudioBlock<double>& key, bool sidechainHighPassOn) noexcept
{
    // true means the block is finished; false means nothing was touched and the block-wise path
    // below runs.
    if (processSettledStereo (key, sidechainHighPassOn))
        return;

    highPass20.processBlock (key);
    if (sidechainHighPassOn)
        sidechainHighPass.processBlock (key);

    const auto n = key.getNumSamples();
    // Channels beyond the scratch buffers skip the mid peaks but still pass through every other
    // filter.
    const auto channels = juce::jmin (key.getNumChannels(), (size_t) copy639.getNumChannels());
    jassert (n <= (size_t) copy639.getNumSamples());
    // In release builds a block longer than prepared skips the mid peaks altogether instead of
    // overrunning the copies.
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

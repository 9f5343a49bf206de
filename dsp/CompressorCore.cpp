#include "dsp/CompressorCore.h"

#include "dsp/GainCurve.h"

#include <cmath>

namespace
{
    double toLinear (double dB) noexcept
    {
        return dB <= GainCurve::silenceDb ? 0.0 : std::pow (10.0, dB / 20.0);
    }
}

const float CompressorCore::floorGain = (float) toLinear (-rangeDb);
const double CompressorCore::floorGainDb = GainCurve::toDecibels ((double) CompressorCore::floorGain);

CompressorCore::CompressorCore (juce::String nameToUse) : name (std::move (nameToUse))
{
    updateCoefficients();
}

void CompressorCore::setThresholdDb (double dB) noexcept
{
    jassert (std::isfinite (dB));
    thresholdDb = std::isfinite (dB) ? dB : 0.0;
    updateCoefficients();
}

void CompressorCore::setRatio (double newRatio) noexcept
{
    jassert (newRatio >= 1.0);
    ratio = std::isfinite (newRatio) && newRatio >= 1.0 ? newRatio : 1.0;
    updateCoefficients();
}

void CompressorCore::setKneeDb (double dB) noexcept
{
    jassert (dB >= 0.0);
    kneeDb = std::isfinite (dB) ? juce::jmax (0.0, dB) : 0.0;
    updateCoefficients();
}

void CompressorCore::setLinkTarget (double amount) noexcept
{
    linkRamp.setTargetValue (juce::jlimit (0.0, 1.0, amount));
}

void CompressorCore::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    jassert (newSpec.sampleRate > 0.0 && newSpec.numChannels > 0);
    spec = newSpec;
    numChannels = (int) spec.numChannels;

    for (auto& d : detectors)
        d.prepare (spec);

    windowRings.setLength ((int) juce::jmax (1L, std::lround (spec.sampleRate * windowSecondsAt48k)));
    linkRamp.reset ((int) std::floor (linkRampSeconds * spec.sampleRate));
    linkRamp.setCurrentAndTargetValue (linkRamp.getTargetValue());

    updateCoefficients();
    for (auto& d : detectors)
        d.reset();
}

void CompressorCore::reset() noexcept
{
    for (auto& d : detectors)
        d.reset();
    windowRings.clear();
}

void CompressorCore::updateCoefficients() noexcept
{
    belowKneeLevel = GainCurve::noReductionBelow (thresholdDb, kneeDb);

    for (auto& d : detectors)
    {
        d.getBallistics().setAttackMs (attackMs);
        d.getBallistics().setReleaseMs (releaseMs);
        d.updateCoefficients();
    }
}

float CompressorCore::curveDbFor (int channel, double key) noexcept
{
    const auto level = getDetector (channel).processSample (channel, key);
    if (level < belowKneeLevel)
        return 0.0f;
    return GainCurve::gainDb (GainCurve::toDecibelsForCurve (level), thresholdDb, kneeDb, ratio);
}

CompressorCore::ChannelGain CompressorCore::gainForCurve (float curveDb) noexcept
{
    // The gain is carried in both forms from here on: taking it back to dB and out again
    // would only give the same figures to within rounding, at a logarithm and a power per
    // sample and channel.
    const float gain = curveDb == 0.0f ? 1.0f
                     : curveDb <= (float) GainCurve::silenceDb ? 0.0f
                     : std::pow (10.0f, curveDb / 20.0f);
    const auto gainDb = gain > 0.0f ? juce::jmax ((double) curveDb, GainCurve::silenceDb) : GainCurve::silenceDb;

    floorReached = gainDb < -rangeDb;
    if (floorReached)
        return { (double) floorGain, floorGainDb };
    return { (double) gain, gainDb };
}

CompressorCore::ChannelGain CompressorCore::computeGain (int channel, double key) noexcept
{
    return gainForCurve (curveDbFor (channel, key));
}

double CompressorCore::computeChannelGain (int channel, double key) noexcept
{
    return computeGain (channel, key).linear;
}

CompressorCore::ChannelGain CompressorCore::linkedGain (const ChannelGain& own, const ChannelGain& other, double link) noexcept
{
    // Link blends the reductions in dB toward the larger one (full link has its own path in
    // processLinked); unlinked, or already the larger, the gain in hand is the answer.
    if (own.dB <= other.dB || link <= 0.0)
        return own;
    const auto dB = own.dB + link * (other.dB - own.dB);
    return { toLinear (dB), juce::jmax (dB, GainCurve::silenceDb) };
}

std::pair<double, double> CompressorCore::processLinked (juce::dsp::AudioBlock<double> audio,
                                                         juce::dsp::AudioBlock<const double> key) noexcept
{
    const auto n = (int) juce::jmin (audio.getNumSamples(), key.getNumSamples());
    const bool stereo = numChannels >= 2 && audio.getNumChannels() >= 2 && key.getNumChannels() >= 2;
    jassert (audio.getNumChannels() >= 1 && key.getNumChannels() >= 1);
    if (audio.getNumChannels() < 1 || key.getNumChannels() < 1)
        return { 0.0, 0.0 };

    auto* a0 = audio.getChannelPointer (0);
    const auto* k0 = key.getChannelPointer (0);
    auto* a1 = stereo ? audio.getChannelPointer (1) : nullptr;
    const auto* k1 = stereo ? key.getChannelPointer (1) : nullptr;

    for (int i = 0; i < n; ++i)
    {
        const auto link = linkRamp.getNextValue();

        if (stereo && link >= 1.0)
        {
            // Fully linked, both channels take the larger reduction, and the gain only grows
            // with the curve: one gain to work out instead of two.
            const auto c0 = curveDbFor (0, k0[i]);
            const auto c1 = curveDbFor (1, k1[i]);
            const auto both = gainForCurve (juce::jmin (c0, c1));
            floorReached = c1 < (float) -rangeDb; // as channel 1's own gain would have left it
            a0[i] *= both.linear;
            a1[i] *= both.linear;
            windowRings.push (both.dB, both.dB);
        }
        else if (stereo)
        {
            const auto g0 = computeGain (0, k0[i]);
            const auto g1 = computeGain (1, k1[i]);
            const auto factor0 = linkedGain (g0, g1, link);
            const auto factor1 = linkedGain (g1, g0, link);
            a0[i] *= factor0.linear;
            a1[i] *= factor1.linear;
            windowRings.push (factor0.dB, factor1.dB);
        }
        else
        {
            const auto g = computeGain (0, k0[i]);
            a0[i] *= g.linear;
            windowRings.push (g.dB, g.dB);
        }
    }

    return { -windowRings.averageFirst(), -windowRings.averageSecond() };
}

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
    constexpr double lowestThresholdDb = -200.0;
    thresholdFactor = thresholdDb < lowestThresholdDb ? 0.0 : std::pow (10.0, thresholdDb / 20.0);
    inverseThresholdFactor = thresholdFactor > 0.0 ? 1.0 / thresholdFactor : 0.0;
    inverseRatio = 1.0 / ratio;

    for (auto& d : detectors)
    {
        d.getBallistics().setAttackMs (attackMs);
        d.getBallistics().setReleaseMs (releaseMs);
        d.updateCoefficients();
    }
}

double CompressorCore::computeChannelGain (int channel, double key) noexcept
{
    const auto levelDb = GainCurve::toDecibels (getDetector (channel).processSample (channel, key));
    const auto curveDb = GainCurve::gainDb (levelDb, thresholdDb, kneeDb, ratio);

    const float gain = curveDb <= (float) GainCurve::silenceDb ? 0.0f : std::pow (10.0f, curveDb / 20.0f);

    const auto gainDb = GainCurve::toDecibels ((double) gain);
    if (gainDb < -rangeDb)
    {
        lastGain = (float) std::pow (10.0, -rangeDb / 20.0);
        floorReached = true;
    }
    else
    {
        lastGain = (float) std::pow (10.0, gainDb / 20.0);
        floorReached = false;
    }
    return (double) lastGain;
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

        if (stereo)
        {
            const auto r0 = -GainCurve::toDecibels (computeChannelGain (0, k0[i]));
            const auto r1 = -GainCurve::toDecibels (computeChannelGain (1, k1[i]));
            const auto larger = juce::jmax (r0, r1);
            const auto factor0 = toLinear (-(r0 + link * (larger - r0)));
            const auto factor1 = toLinear (-(r1 + link * (larger - r1)));
            a0[i] *= factor0;
            a1[i] *= factor1;
            windowRings.push (GainCurve::toDecibels (factor0), GainCurve::toDecibels (factor1));
        }
        else
        {
            const auto g = computeChannelGain (0, k0[i]);
            a0[i] *= g;
            const auto gDb = GainCurve::toDecibels (g);
            windowRings.push (gDb, gDb);
        }
    }

    return { -windowRings.averageFirst(), -windowRings.averageSecond() };
}

#include "dsp/CompressorCore.h"

#include "dsp/GainCurve.h"
#include "dsp/VectorMath.h"

#include <algorithm>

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

void CompressorCore::glideRatio (double newRatio) noexcept
{
    const auto fromRatio = ratio;
    setRatio (newRatio);
    if (ratio != fromRatio)
        startGlide (fromRatio, kneeDb);
}

void CompressorCore::glideKneeDb (double dB) noexcept
{
    const auto fromKneeDb = kneeDb;
    setKneeDb (dB);
    if (kneeDb != fromKneeDb)
        startGlide (ratio, fromKneeDb);
}

void CompressorCore::startGlide (double fromRatio, double fromKneeDb) noexcept
{
    glide.start (fromRatio, fromKneeDb, ratio, kneeDb);
    glideQuietLevel = GainCurve::noReductionBelow (thresholdDb, glide.widestKneeDb());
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
    VectorMath::prepare();

    for (auto& w : windows)
        w.setLength ((int) juce::jmax (1L, std::lround (spec.sampleRate * windowSecondsAt48k)));
    linkRamp.reset ((int) std::floor (linkRampSeconds * spec.sampleRate));
    glide.setLengthSamples ((int) std::floor (curveGlideSeconds * spec.sampleRate));
    linkRamp.setCurrentAndTargetValue (linkRamp.getTargetValue());

    updateCoefficients();
    for (auto& d : detectors)
        d.reset();
}

void CompressorCore::reset() noexcept
{
    glide.stop();
    for (auto& d : detectors)
        d.reset();
    for (auto& w : windows)
        w.clear();
}

void CompressorCore::updateCoefficients() noexcept
{
    belowKneeLevel = GainCurve::noReductionBelow (thresholdDb, kneeDb);
    if (glide.isGliding())
    {
        // The ratio's drift, or the other half of a ratio step, lands in the glide under way.
        glide.retarget (ratio, kneeDb);
        glideQuietLevel = GainCurve::noReductionBelow (thresholdDb, glide.widestKneeDb());
    }

    for (auto& d : detectors)
    {
        d.getBallistics().setAttackMs (attackMs);
        d.getBallistics().setReleaseMs (releaseMs);
        d.updateCoefficients();
    }
}

CompressorCore::ChannelGain CompressorCore::gainForCurve (float curveDb, float powered, bool& atFloor) noexcept
{
    // The gain is carried in both forms from here on: taking it back to dB and out again
    // would only give the same figures to within rounding, at a logarithm and a power per
    // sample and channel.
    const float gain = curveDb == 0.0f ? 1.0f
                     : curveDb <= (float) GainCurve::silenceDb ? 0.0f
                     : powered;
    const auto gainDb = gain > 0.0f ? juce::jmax ((double) curveDb, GainCurve::silenceDb) : GainCurve::silenceDb;

    atFloor = gainDb < -rangeDb;
    if (atFloor)
        return { (double) floorGain, floorGainDb };
    return { (double) gain, gainDb };
}

CompressorCore::ChannelGain CompressorCore::linkedGain (const ChannelGain& own, const ChannelGain& other, double link) noexcept
{
    // Link blends the reductions in dB toward the larger one (full link has its own path in
    // processRun); unlinked, or already the larger, the gain in hand is the answer.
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

    for (int start = 0; start < n; start += runLength)
        processRun (a0 + start, stereo ? a1 + start : nullptr, k0 + start, stereo ? k1 + start : nullptr,
                    juce::jmin (runLength, n - start), stereo);

    return { -windows[0].average(), -windows[1].average() };
}

void CompressorCore::curveRun (const double* levels, float* curve, int n, const double* ratios, const double* kneesDb) const noexcept
{
    const auto quietLevel = ratios != nullptr ? glideQuietLevel : belowKneeLevel;
    if (*std::max_element (levels, levels + n) < quietLevel)
    {
        std::fill (curve, curve + n, 0.0f); // quiet: not one logarithm needed
        return;
    }
    double logs[runLength];
    VectorMath::log2 (levels, logs, n);
    if (ratios == nullptr)
    {
        for (int i = 0; i < n; ++i)
            curve[i] = levels[i] < quietLevel
                     ? 0.0f
                     : GainCurve::gainDb (GainCurve::toDecibelsForCurve (levels[i], logs[i]), thresholdDb, kneeDb, ratio);
        return;
    }
    for (int i = 0; i < n; ++i)
        curve[i] = levels[i] < quietLevel
                 ? 0.0f
                 : GainCurve::gainDb (GainCurve::toDecibelsForCurve (levels[i], logs[i]), thresholdDb, kneesDb[i], ratios[i]);
}

void CompressorCore::processRun (double* a0, double* a1, const double* k0, const double* k1, int n, bool stereo) noexcept
{
    // Passes: the detectors' recursions on their own, then the curve (which no sample waits
    // for), then the gains. Every value comes out of the same operations, in the same order,
    // as when one sample went through all of it before the next.
    double levelsOf[2][runLength];
    float curves[2][runLength];
    const auto* c0 = curves[0];
    const auto* c1 = curves[1];
    if (stereo)
        LevelDetector::processBlocks (detectors[0], k0, levelsOf[0], detectors[1], k1, levelsOf[1], n);
    else
        detectors[0].processBlock (0, k0, levelsOf[0], n);

    double ratios[runLength], kneesDb[runLength];
    const auto gliding = glide.isGliding();
    if (gliding)
        glide.advance (n, ratios, kneesDb);
    for (int ch = 0; ch < (stereo ? 2 : 1); ++ch)
        curveRun (levelsOf[ch], curves[ch], n, gliding ? ratios : nullptr, gliding ? kneesDb : nullptr);

    const auto linkSettled = ! linkRamp.isSmoothing();
    if (! stereo || (linkSettled && linkRamp.getTargetValue() >= 1.0))
    {
        // One gain for both channels: fully linked it is the larger reduction, which is the
        // smaller curve value, since the gain only grows with the curve.
        float curveDb[runLength], powered[runLength];
        for (int i = 0; i < n; ++i)
            curveDb[i] = stereo ? juce::jmin (c0[i], c1[i]) : c0[i];
        VectorMath::decibelsToGains (curveDb, powered, n);

        double linear[runLength], dB[runLength];
        for (int i = 0; i < n; ++i)
        {
            const auto g = gainForCurve (curveDb[i], powered[i], floorReached);
            linear[i] = g.linear;
            dB[i] = g.dB;
        }
        if (stereo)
            floorReached = c1[n - 1] < (float) -rangeDb; // as channel 1's own gain would have left it

        for (int i = 0; i < n; ++i)
            a0[i] *= linear[i];
        if (stereo)
            for (int i = 0; i < n; ++i)
                a1[i] *= linear[i];
        windows[0].pushRun (dB, n);
        windows[1].pushRun (dB, n);

        if (! linkSettled)
            for (int i = 0; i < n; ++i)
                linkRamp.getNextValue(); // the mono path does not read it, but it glides all the same
        return;
    }

    float powered[2][runLength];
    VectorMath::decibelsToGains (c0, powered[0], n);
    VectorMath::decibelsToGains (c1, powered[1], n);

    double dB[2][runLength];
    for (int i = 0; i < n; ++i)
    {
        const auto link = linkRamp.getNextValue();
        if (link >= 1.0)
        {
            // The smaller curve value's gain, as juce::jmin picks it.
            const auto second = c1[i] < c0[i];
            const auto both = gainForCurve (second ? c1[i] : c0[i], powered[second ? 1 : 0][i], floorReached);
            floorReached = c1[i] < (float) -rangeDb;
            a0[i] *= both.linear;
            a1[i] *= both.linear;
            dB[0][i] = dB[1][i] = both.dB;
        }
        else
        {
            const auto g0 = gainForCurve (c0[i], powered[0][i], floorReached);
            const auto g1 = gainForCurve (c1[i], powered[1][i], floorReached);
            const auto factor0 = linkedGain (g0, g1, link);
            const auto factor1 = linkedGain (g1, g0, link);
            a0[i] *= factor0.linear;
            a1[i] *= factor1.linear;
            dB[0][i] = factor0.dB;
            dB[1][i] = factor1.dB;
        }
    }
    windows[0].pushRun (dB[0], n);
    windows[1].pushRun (dB[1], n);
}

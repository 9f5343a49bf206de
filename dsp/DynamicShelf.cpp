#include "dsp/DynamicShelf.h"

#include <cmath>

namespace
{
    constexpr double fallbackRate = 48000.0;

    bool sameRate (double a, double b) noexcept
    {
        const auto tolerance = juce::jmax (std::abs (a), std::abs (b)) * std::ldexp (1.0, -52);
        return std::abs (a - b) < juce::jmax (tolerance, std::numeric_limits<double>::min());
    }
}

void DynamicShelf::prepare (double rate, int newBlockSize, int channels)
{
    jassert (rate > 0.0 && newBlockSize > 0 && channels > 0);
    baseRate = rate > 0.0 ? rate : fallbackRate;
    blockSize = juce::jmax (1, newBlockSize);
    numChannels = juce::jmax (1, channels);
    channelStates.assign ((size_t) numChannels, {});
    setSampleRate (baseRate);
    smoothedShelfGainDb = 0.0;
    lastDesignedGainDb = -1e9;
    redesignRequested = true;
}

void DynamicShelf::setSampleRate (double rate) noexcept
{
    const auto newRate = rate > 0.0 ? rate : baseRate;
    if (sameRate (newRate, currentRate))
        return;
    currentRate = newRate;
    redesignRequested = true;
}

void DynamicShelf::reset() noexcept
{
    for (auto& s : channelStates)
        s.fill (0.0);
    smoothedShelfGainDb = 0.0;
    lastDesignedGainDb = -1e9;
    redesignRequested = true;
}

void DynamicShelf::updateHighPass() noexcept
{
    // The corner is a model value set by the processor after prepare; until then the residue
    // passes unfiltered rather than through coefficients made of NaN.
    if (std::isfinite (residueHighPassHz))
    {
        const auto w = juce::MathConstants<double>::twoPi * clampCorner (residueHighPassHz) / currentRate;
        const auto cosW = std::cos (w);
        const auto alpha = std::sin (w) / std::sqrt (2.0);
        const auto a0 = 1.0 + alpha;
        residueHighPass.b0 = (1.0 + cosW) / 2.0 / a0;
        residueHighPass.b1 = -(1.0 + cosW) / a0;
        residueHighPass.b2 = residueHighPass.b0;
        residueHighPass.a1 = -2.0 * cosW / a0;
        residueHighPass.a2 = (1.0 - alpha) / a0;
    }
    lastDesignedGainDb = -1e9;
}

void DynamicShelf::designShelf (double gainDb) noexcept
{
    const auto A = std::pow (10.0, gainDb / 40.0);
    const auto w = juce::MathConstants<double>::twoPi * clampCorner (shelfCornerHz) / currentRate;
    const auto cosW = std::cos (w);
    const auto alpha = std::sin (w) / 2.0 * std::sqrt ((A + 1.0 / A) * (1.0 / shelfSlope - 1.0) + 2.0);
    const auto twoSqrtAAlpha = 2.0 * std::sqrt (A) * alpha;
    const auto a0 = (A + 1.0) - (A - 1.0) * cosW + twoSqrtAAlpha;

    shelf.b0 = A * ((A + 1.0) + (A - 1.0) * cosW + twoSqrtAAlpha) / a0;
    shelf.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cosW) / a0;
    shelf.b2 = A * ((A + 1.0) + (A - 1.0) * cosW - twoSqrtAAlpha) / a0;
    shelf.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cosW) / a0;
    shelf.a2 = ((A + 1.0) - (A - 1.0) * cosW - twoSqrtAAlpha) / a0;
    lastDesignedGainDb = gainDb;
}

void DynamicShelf::process (juce::dsp::AudioBlock<double> block) noexcept
{
    const auto n = (int) block.getNumSamples();
    if (n < 1)
        return;

    constexpr double shortestSmoothingSeconds = 1e-4;
    const auto h = std::exp (-((double) n / currentRate) / juce::jmax (smoothingSeconds, shortestSmoothingSeconds));
    const auto range = juce::jmax (shelfRangeDb, 1e-6);
    const auto target = std::tanh (level * levelScale / range) * range + offset;
    smoothedShelfGainDb = target * (1.0 - h) + h * smoothedShelfGainDb;

    if (std::abs (smoothedShelfGainDb - lastDesignedGainDb) > redesignStepDb)
        designShelf (smoothedShelfGainDb);

    constexpr double smallestDrive = 1e-6;
    const auto drive = juce::jmax (smallestDrive, juce::jlimit (0.0, 1.0, smoothedShelfGainDb / range) * driveRange);

    const auto processOne = [this, drive] (double v, std::array<double, 4>& s) noexcept
    {
        const auto residue = std::tanh (v * drive) / drive - v;
        const auto filtered = runFilter (residueHighPass, residue, s[0], s[1]);
        return runFilter (shelf, v + residueMix * filtered, s[2], s[3]);
    };

    const auto channels = juce::jmin ((int) block.getNumChannels(), (int) channelStates.size());
    if (channels == 2)
    {
        // Two independent recursions in one loop: the processor overlaps them.
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        auto& sl = channelStates[0];
        auto& sr = channelStates[1];
        for (int i = 0; i < n; ++i)
        {
            left[i] = processOne (left[i], sl);
            right[i] = processOne (right[i], sr);
        }
        return;
    }

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* data = block.getChannelPointer ((size_t) ch);
        auto& s = channelStates[(size_t) ch];
        for (int i = 0; i < n; ++i)
            data[i] = processOne (data[i], s);
    }
}

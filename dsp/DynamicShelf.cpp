/*
 * Each block, process smooths a shelf-gain target from the level: tanh bounds it to the range,
 * then the offset is added. It redesigns the high shelf when the smoothed gain has moved past the
 * redesign step, and scales a saturation drive from the gain's share of the range. The block is
 * then cut into runs of at most runLength samples. Each run first works out the tanh residues of
 * all its samples, then runs the recursions per sample. Each channel keeps four filter states, the
 * high-pass pair then the shelf pair. Stereo runs both channels in one two-lane vector; any other
 * count runs each channel alone.
 */
#include "dsp/DynamicShelf.h"

#include "dsp/VectorMath.h"

#include <cmath>

namespace
{
    constexpr double fallbackRate = 48000.0;

    bool sameRate (double a, double b) noexcept
    {
        // The tolerance is 2^-52 of the larger rate, floored at the smallest normal double. Rates
        // that differ only by rounding therefore count as equal and do not re-arm the filters; at
        // 48000 Hz the tolerance is about 1.1e-11 Hz.
        const auto tolerance = juce::jmax (std::abs (a), std::abs (b)) * std::ldexp (1.0, -52);
        return std::abs (a - b) < juce::jmax (tolerance, std::numeric_limits<double>::min());
    }
}

void DynamicShelf::prepare (double rate, int newBlockSize, int channels)
{
    jassert (rate > 0.0 && newBlockSize > 0 && channels > 0);
    // With assertions off, a rate of 0 or less still gives a usable 48000 Hz base.
    baseRate = rate > 0.0 ? rate : fallbackRate;
    blockSize = juce::jmax (1, newBlockSize);
    numChannels = juce::jmax (1, channels);
    channelStates.assign ((size_t) numChannels, {});
    VectorMath::prepare();
    // setSampleRate may return early when the rate is unchanged; the request set below holds
    // either way.
    setSampleRate (baseRate);
    smoothedShelfGainDb = 0.0;
    // A gain of -1e9 lies far beyond the redesign step from any smoothed gain, so the next process
    // designs the shelf.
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
        // Second-order Butterworth high-pass: Q = 1/√2, so alpha = sin w / (2Q) = sin w / √2, with
        // every coefficient divided by a0. The corner is clamped to between 10 Hz and 0.49 of the
        // rate.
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
    // The shelf's coefficients depend on the current rate too, so forgetting the designed gain
    // makes the next block redesign it.
    lastDesignedGainDb = -1e9;
}

void DynamicShelf::designShelf (double gainDb) noexcept
{
    // A is the square root of the linear gain, so 12 dB gives A ≈ 1.995. At 0 dB, A = 1: each
    // numerator equals its denominator term, and the shelf passes samples unchanged.
    const auto A = std::pow (10.0, gainDb / 40.0);
    const auto w = juce::MathConstants<double>::twoPi * clampCorner (shelfCornerHz) / currentRate;
    const auto cosW = std::cos (w);
    // Alpha follows the slope form; with a slope of 1 it reduces to sin w / √2.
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
    // A one-pole step per block, with the block's duration over the time constant. Example: 512
    // samples at 96 kHz with 0.4 s gives h = exp(-0.00533 / 0.4) ≈ 0.9868. The floor keeps the
    // division finite when the smoothing time is 0.
    const auto h = std::exp (-((double) n / currentRate) / juce::jmax (smoothingSeconds, shortestSmoothingSeconds));
    const auto range = juce::jmax (shelfRangeDb, 1e-6);
    // Example: level 10 dB gives 10 × 0.2 / 12 ≈ 0.1667, and tanh of that ≈ 0.1651. Times 12, that
    // is about 1.98 dB before the offset; large levels approach 12 dB.
    const auto target = std::tanh (level * levelScale / range) * range + offset;
    smoothedShelfGainDb = target * (1.0 - h) + h * smoothedShelfGainDb;

    if (std::abs (smoothedShelfGainDb - lastDesignedGainDb) > redesignStepDb)
        designShelf (smoothedShelfGainDb);

    constexpr double smallestDrive = 1e-6;
    // Example: 1.98 / 12 × 4 ≈ 0.66. A negative gain clamps to 0 and then takes the floor, so
    // saturationResidues never divides by zero.
    const auto drive = juce::jmax (smallestDrive, juce::jlimit (0.0, 1.0, smoothedShelfGainDb / range) * driveRange);

    // Block channels beyond the prepared channel count are left unprocessed.
    const auto channels = juce::jmin ((int) block.getNumChannels(), (int) channelStates.size());
    if (channels == 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        // Runs stay within runLength because the run functions' scratch arrays have that size; the
        // last run takes n - start samples.
        for (int start = 0; start < n; start += runLength)
            processStereoRun (left + start, right + start, juce::jmin (runLength, n - start), drive);
        return;
    }

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* data = block.getChannelPointer ((size_t) ch);
        for (int start = 0; start < n; start += runLength)
            processMonoRun (data + start, juce::jmin (runLength, n - start), drive, channelStates[(size_t) ch]);
    }
}

namespace
{
    /** What the soft saturation adds to v at a drive: no sample waits for it, so a run works
        all of them out before its recursions. */
    void saturationResidues (const double* v, double* residues, int n, double drive) noexcept
    {
        for (int i = 0; i < n; ++i)
            residues[i] = v[i] * drive;
        VectorMath::tanh (residues, residues, n);
        for (int i = 0; i < n; ++i)
            residues[i] = residues[i] / drive - v[i];
    }
}

void DynamicShelf::processStereoRun (double* left, double* right, int n, double drive) noexcept
{
    double residuesLeft[runLength], residuesRight[runLength];
    saturationResidues (left, residuesLeft, n, drive);
    saturationResidues (right, residuesRight, n, drive);

    // Then both channels' recursions side by side in one register pair: each lane does exactly
    // what the channel's own loop would.
    using Pair = double __attribute__ ((vector_size (16)));
    const auto pair = [] (double v) { return Pair { v, v }; };
    const auto hb0 = pair (residueHighPass.b0), hb1 = pair (residueHighPass.b1), hb2 = pair (residueHighPass.b2);
    const auto ha1 = pair (residueHighPass.a1), ha2 = pair (residueHighPass.a2);
    const auto sb0 = pair (shelf.b0), sb1 = pair (shelf.b1), sb2 = pair (shelf.b2);
    const auto sa1 = pair (shelf.a1), sa2 = pair (shelf.a2);
    const auto mix = pair (residueMix);
    auto& l = channelStates[0];
    auto& r = channelStates[1];
    // Lanes load from the per-channel arrays in their stored order and are written back at the
    // end, so the next run or block carries on from them.
    Pair h1 { l[0], r[0] }, h2 { l[1], r[1] }, s1 { l[2], r[2] }, s2 { l[3], r[3] };
    for (int i = 0; i < n; ++i)
    {
        const auto filtered = runFilter (hb0, hb1, hb2, ha1, ha2, Pair { residuesLeft[i], residuesRight[i] }, h1, h2);
        // The shelf's input is the dry sample plus residueMix times the high-passed residue.
        const auto out = runFilter (sb0, sb1, sb2, sa1, sa2, Pair { left[i], right[i] } + mix * filtered, s1, s2);
        left[i] = out[0];
        right[i] = out[1];
    }
    l = { h1[0], h2[0], s1[0], s2[0] };
    r = { h1[1], h2[1], s1[1], s2[1] };
}

void DynamicShelf::processMonoRun (double* samples, int n, double drive, std::array<double, 4>& state) noexcept
{
    double residues[runLength];
    saturationResidues (samples, residues, n, drive);

    const auto& h = residueHighPass;
    const auto& c = shelf;
    // The states are copied into locals for the loop and stored back after it.
    auto [h1, h2, s1, s2] = state;
    for (int i = 0; i < n; ++i)
    {
        const auto filtered = runFilter (h.b0, h.b1, h.b2, h.a1, h.a2, residues[i], h1, h2);
        samples[i] = runFilter (c.b0, c.b1, c.b2, c.a1, c.a2, samples[i] + residueMix * filtered, s1, s2);
    }
    state = { h1, h2, s1, s2 };
}

/*
 * Follows the level of each channel through one shared set of ballistics. prepare gives each
 * channel one state and clears it, processBlock follows one channel, and processBlocks runs the
 * followers of two detectors side by side in a two-lane vector. When the pairing cannot hold,
 * processBlocks falls back to two processBlock calls.
 */
#include "dsp/LevelDetector.h"

void LevelDetector::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.numChannels > 0);
    ballistics.prepare (spec.sampleRate);
    // There is always at least one state, even if a zero-channel spec gets past the assertion.
    states.assign ((size_t) juce::jmax (1u, spec.numChannels), 0.0);
    reset();
}

void LevelDetector::reset() noexcept
{
    std::fill (states.begin(), states.end(), 0.0);
    ballistics.reset();
}

void LevelDetector::processBlocks (LevelDetector& first, const double* x0, double* levels0,
                                   LevelDetector& second, const double* x1, double* levels1, int n) noexcept
{
    // The vector path reads channel 0 of the first detector and channel 1 of the second. It also
    // shares one squaring choice, so it needs both states present and equal RMS modes.
    if (first.states.size() < 1 || second.states.size() < 2 || first.rmsMode != second.rmsMode)
    {
        first.processBlock (0, x0, levels0, n);
        second.processBlock (1, x1, levels1, n);
        return;
    }

    // Two followers' recursions in one register pair: each lane does what its own loop would.
    using Pair = double __attribute__ ((vector_size (16)));
    const auto f0 = first.ballistics.getFollower();
    const auto f1 = second.ballistics.getFollower();
    const Pair attack { f0.attack, f1.attack }, release { f0.release, f1.release };
    Pair y { first.states[0], second.states[1] };
    const auto rms = first.rmsMode;
    for (int i = 0; i < n; ++i)
    {
        const Pair v = rms ? Pair { x0[i] * x0[i], x1[i] * x1[i] } : Pair { std::abs (x0[i]), std::abs (x1[i]) };
        // In each lane, an input above its state takes the attack coefficient; otherwise it takes
        // release.
        const Pair coefficient = v > y ? attack : release;
        y = (y - v) * coefficient + v;
        levels0[i] = rms ? std::sqrt (y[0]) : y[0];
        levels1[i] = rms ? std::sqrt (y[1]) : y[1];
    }
    first.states[0] = y[0];
    second.states[1] = y[1];
}

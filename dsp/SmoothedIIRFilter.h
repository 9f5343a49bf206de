#pragma once

#include "dsp/MSmoother.h"

#include <array>

/** One channel of a second-order filter (transposed direct form II) whose coefficients glide
    toward their targets, one smoother step per sample, instead of jumping to a new design.
    After prepare it is a wire (b0 = 1) that glides to whatever design it is given. */
class SmoothedIIRFilter
{
public:
    /** Coefficient slots: b0, b1, b2, a1, a2 (normalised by a0); the last two are unused. */
    using Coefficients = std::array<double, 7>;
    static constexpr int numCoefficientSlots = 7;
    static constexpr int biquadSlots = 5;
    static constexpr int order = 2;

    SmoothedIIRFilter();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void setTargets (const Coefficients& newTargets) noexcept { targets = newTargets; }
    const Coefficients& getTargets() const noexcept { return targets; }
    void setBypassed (bool shouldBypass) noexcept { bypassed = shouldBypass; }

    /** Zeroes the filter's memory; the coefficients keep gliding from where they are. */
    void resetState() noexcept;

    /** Audio thread; in and out may be the same array. */
    void processSamples (const double* in, double* out, int numSamples, const Coefficients& targetCoefficients) noexcept;

    /** Audio thread: two filters, each on its own array in place, as processSamples on each
        would, with the same results; once both designs have settled the two run side by side,
        which a single filter's serial recursion cannot. */
    static void processPairInPlace (SmoothedIIRFilter& first, double* firstSamples,
                                    SmoothedIIRFilter& second, double* secondSamples, int numSamples) noexcept;

    /** True once every coefficient has landed on its target: gliding further would leave them
        as they are, so the plain recursion gives the very same samples. */
    bool hasSettled (const Coefficients& targetCoefficients) const noexcept;
    bool isBypassed() const noexcept { return bypassed; }

    /** One sample of the transposed direct form II recursion, for a double or a vector of them
        (each lane on its own): every path that runs a section runs exactly this. */
    template <typename Sample>
    static Sample recurse (Sample b0, Sample b1, Sample b2, Sample a1, Sample a2, Sample x, Sample& s1, Sample& s2) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    /** Sets every state of magnitude at most the flush level to 0, so decaying tails never
        linger as denormals. */
    void flushTinyStates() noexcept;

    const std::array<double, order>& getState() const noexcept { return state; }
    /** For callers that run a settled filter's recursion themselves and hand its memory back. */
    void setState (const std::array<double, order>& newState) noexcept { state = newState; }
    double getCurrentCoefficient (int slot) const noexcept { return smoothers[(size_t) slot].getCurrentValue(); }

    static constexpr double flushLevel = (double) 1.0e-8f;

private:
    Coefficients targets {};
    std::array<double, order> state {};
    bool bypassed = false;
    std::array<MSmoother, numCoefficientSlots> smoothers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothedIIRFilter)
};

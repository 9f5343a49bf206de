/*
 * Implements one channel of a gliding biquad. Prepare starts every coefficient smoother at a wire
 * (b0 = 1, the rest 0) and clears the two-sample memory. processSamples runs the plain recursion
 * once the smoothers sit on the targets it is given, and otherwise steps all five smoothers once
 * per sample. processPairInPlace interleaves two filters only when both are unbypassed and settled
 * on their stored targets, and otherwise falls back to processSamples on each. Every processing
 * path writes the states back and then flushes tiny ones.
 */
#include "dsp/SmoothedIIRFilter.h"

SmoothedIIRFilter::SmoothedIIRFilter()
{
    // The stored targets start as the same wire the smoothers are set to in prepare, so a filter
    // with no design yet counts as settled.
    targets[0] = 1.0;
}

void SmoothedIIRFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers[i].prepare (spec);
        smoothers[i].setCurrentValue (i == 0 ? 1.0 : 0.0);
    }
    resetState();
}

void SmoothedIIRFilter::resetState() noexcept
{
    state.fill (0.0);
}

bool SmoothedIIRFilter::hasSettled (const Coefficients& t) const noexcept
{
    for (int i = 0; i < biquadSlots; ++i)
        if (smoothers[(size_t) i].getCurrentValue() != t[(size_t) i])
            return false;
    return true;
}

void SmoothedIIRFilter::processSamples (const double* in, double* out, int numSamples, const Coefficients& t) noexcept
{
    auto s1 = state[0];
    auto s2 = state[1];

    if (hasSettled (t))
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto y = recurse (t[0], t[1], t[2], t[3], t[4], in[i], s1, s2);
            // A bypassed filter still runs the recursion, so its memory keeps following the input
            // while the output is the input.
            out[i] = bypassed ? in[i] : y;
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto b0 = smoothers[0].process (t[0]);
            const auto b1 = smoothers[1].process (t[1]);
            const auto b2 = smoothers[2].process (t[2]);
            const auto a1 = smoothers[3].process (t[3]);
            const auto a2 = smoothers[4].process (t[4]);
            const auto y = recurse (b0, b1, b2, a1, a2, in[i], s1, s2);
            out[i] = bypassed ? in[i] : y;
        }
    }

    state[0] = s1;
    state[1] = s2;
    flushTinyStates();
}

void SmoothedIIRFilter::processPairInPlace (SmoothedIIRFilter& f, double* x1, SmoothedIIRFilter& g, double* x2, int numSamples) noexcept
{
    const auto& tf = f.targets;
    const auto& tg = g.targets;
    // The interleaved loop below always writes filtered output, so a bypassed filter must take the
    // processSamples path.
    if (f.bypassed || g.bypassed || ! f.hasSettled (tf) || ! g.hasSettled (tg))
    {
        f.processSamples (x1, x1, numSamples, tf);
        g.processSamples (x2, x2, numSamples, tg);
        return;
    }

    auto f1 = f.state[0], f2 = f.state[1];
    auto g1 = g.state[0], g2 = g.state[1];
    for (int i = 0; i < numSamples; ++i)
    {
        x1[i] = recurse (tf[0], tf[1], tf[2], tf[3], tf[4], x1[i], f1, f2);
        x2[i] = recurse (tg[0], tg[1], tg[2], tg[3], tg[4], x2[i], g1, g2);
    }
    f.state = { f1, f2 };
    g.state = { g1, g2 };
    f.flushTinyStates();
    g.flushTinyStates();
}

void SmoothedIIRFilter::flushTinyStates() noexcept
{
    for (auto& s : state)
        if (std::abs (s) <= flushLevel)
            s = 0.0;
}

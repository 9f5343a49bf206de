#include "dsp/SmoothedIIRFilter.h"

SmoothedIIRFilter::SmoothedIIRFilter()
{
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
    if (hasSettled (t))
    {
        const auto b0 = t[0], b1 = t[1], b2 = t[2], a1 = t[3], a2 = t[4];
        auto s1 = state[0];
        auto s2 = state[1];
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = in[i];
            const auto y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            out[i] = bypassed ? x : y;
        }
        state[0] = s1;
        state[1] = s2;
        flushTinyStates();
        return;
    }

    auto& sb0 = smoothers[0];
    auto& sb1 = smoothers[1];
    auto& sb2 = smoothers[2];
    auto& sa1 = smoothers[3];
    auto& sa2 = smoothers[4];
    auto s1 = state[0];
    auto s2 = state[1];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto b0 = sb0.process (t[0]);
        const auto b1 = sb1.process (t[1]);
        const auto b2 = sb2.process (t[2]);
        const auto a1 = sa1.process (t[3]);
        const auto a2 = sa2.process (t[4]);

        const auto x = in[i];
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        out[i] = bypassed ? x : y;
    }

    state[0] = s1;
    state[1] = s2;
    flushTinyStates();
}

void SmoothedIIRFilter::processPairInPlace (SmoothedIIRFilter& f, double* x1, SmoothedIIRFilter& g, double* x2, int numSamples) noexcept
{
    const auto& tf = f.targets;
    const auto& tg = g.targets;
    if (f.bypassed || g.bypassed || ! f.hasSettled (tf) || ! g.hasSettled (tg))
    {
        f.processSamples (x1, x1, numSamples, tf);
        g.processSamples (x2, x2, numSamples, tg);
        return;
    }

    const auto fb0 = tf[0], fb1 = tf[1], fb2 = tf[2], fa1 = tf[3], fa2 = tf[4];
    const auto gb0 = tg[0], gb1 = tg[1], gb2 = tg[2], ga1 = tg[3], ga2 = tg[4];
    auto f1 = f.state[0], f2 = f.state[1];
    auto g1 = g.state[0], g2 = g.state[1];
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = x1[i];
        const auto y = fb0 * x + f1;
        f1 = fb1 * x - fa1 * y + f2;
        f2 = fb2 * x - fa2 * y;
        x1[i] = y;

        const auto u = x2[i];
        const auto v = gb0 * u + g1;
        g1 = gb1 * u - ga1 * v + g2;
        g2 = gb2 * u - ga2 * v;
        x2[i] = v;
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

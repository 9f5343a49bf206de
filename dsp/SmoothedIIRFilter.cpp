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

void SmoothedIIRFilter::processSamples (const double* in, double* out, int numSamples, const Coefficients& t) noexcept
{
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

void SmoothedIIRFilter::flushTinyStates() noexcept
{
    for (auto& s : state)
        if (std::abs (s) <= flushLevel)
            s = 0.0;
}

/*
 * Designs and runs a filter with two second-order sections. The setters store per-channel
 * frequency, Q and gain, then call updateCoefficients. It caps each frequency just below Nyquist,
 * builds each section's design with design and hands the result to that section as a glide target.
 * prepare sets the sample rate these designs use. Processing sends channel 0 through the left
 * section and channel 1 through the right, both in one call when at least two channels are
 * present.
 */
#include "dsp/BiquadPair.h"

#include <cmath>

BiquadPair::BiquadPair (int filterType) : type (filterType) {}

void BiquadPair::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.sampleRate > 0.0);
    // A rate of 0 or less falls back to 44.1 kHz, which keeps π f / rate finite in the tan-based
    // designs.
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    blockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;
    left.prepare (spec);
    right.prepare (spec);
    updateCoefficients();
    left.resetState();
    right.resetState();
}

SmoothedIIRFilter::Coefficients BiquadPair::design (int filterType, double rate, float frequencyHz, float q, float gain) noexcept
{
    // Starts as a wire (b0 = 1, every other term 0), which is what an unknown type gets back
    // unchanged.
    SmoothedIIRFilter::Coefficients c {};
    c[0] = 1.0;
    const auto f = (double) frequencyHz;
    const auto Q = (double) q;

    auto fromArray = [&c] (const std::array<double, 6>& a)
    {
        // {b0, b1, b2, a0, a1, a2}, not yet normalised
        const auto a0 = a[3];
        // Each term is divided by a0, so the section receives the a0 = 1 form; a0 itself is
        // dropped and the two trailing entries stay zero.
        c = { a[0] / a0, a[1] / a0, a[2] / a0, a[4] / a0, a[5] / a0, 0.0, 0.0 };
    };

    using Designs = juce::dsp::IIR::ArrayCoefficients<double>;
    switch (filterType)
    {
        case lowPass:
        {
            // Here n = cot(π f / rate). At f = rate / 4 and Q = 0.707, n = 1 and k = 1 / 3.414 ≈
            // 0.293. That gives b ≈ {0.293, 0.586, 0.293}, a1 = 0 and a2 ≈ 0.172. The b terms and
            // 1 + a1 + a2 both sum to 1.172, so the gain at DC is exactly 1.
            const auto n = 1.0 / std::tan (juce::MathConstants<double>::pi * f / rate);
            const auto k = 1.0 / (1.0 + n / Q + n * n);
            c = { k, 2.0 * k, k, 2.0 * k * (1.0 - n * n), k * (1.0 - n / Q + n * n), 0.0, 0.0 };
            break;
        }
        case highPass:
        {
            // Here n is tan rather than its reciprocal and b1 changes sign, so the b terms sum to
            // zero and DC is removed.
            const auto n = std::tan (juce::MathConstants<double>::pi * f / rate);
            const auto k = 1.0 / (1.0 + n / Q + n * n);
            c = { k, -2.0 * k, k, 2.0 * k * (n * n - 1.0), k * (1.0 - n / Q + n * n), 0.0, 0.0 };
            break;
        }
        case peak:      fromArray (Designs::makePeakFilter (rate, f, Q, (double) gain)); break;
        case bandPass:  fromArray (Designs::makeBandPass (rate, f, Q)); break;
        case lowShelf:  fromArray (Designs::makeLowShelf (rate, f, Q, (double) gain)); break;
        case highShelf: fromArray (Designs::makeHighShelf (rate, f, Q, (double) gain)); break;
        default: break;
    }
    return c;
}

void BiquadPair::updateCoefficients() noexcept
{
    // At 48 kHz the ceiling is 0.476 × 48000 = 22848 Hz. Only the top is limited here; the low end
    // is handled in setFrequency.
    const auto limitHz = (float) (maximumFrequencyRatio * sampleRate);
    const auto designFor = [this, limitHz] (SmoothedIIRFilter& section, float f, float q, float g)
    {
        if (type != lowPass && type != highPass && type != peak && type != bandPass && type != lowShelf && type != highShelf)
            return; // an unknown type keeps whatever targets the section holds
        section.setTargets (design (type, sampleRate, juce::jmin (f, limitHz), q, g));
    };
    designFor (left, frequencyLeft, qLeft, gainLeft);
    designFor (right, frequencyRight, qRight, gainRight);
}

void BiquadPair::setFrequency (float leftHz, float rightHz) noexcept
{
    frequencyLeft = leftHz > 0.0f ? leftHz : minimumFrequencyHz;
    frequencyRight = rightHz > 0.0f ? rightHz : frequencyLeft;
    updateCoefficients();
}

void BiquadPair::setQ (float leftQ, float rightQ) noexcept
{
    jassert (leftQ > 0.0f);
    qLeft = leftQ;
    // A right Q of 0 or less takes the left's value; the left Q is stored as given.
    qRight = rightQ > 0.0f ? rightQ : qLeft;
    updateCoefficients();
}

void BiquadPair::setGain (float leftLinear, float rightLinear) noexcept
{
    gainLeft = leftLinear;
    // As with Q, a right gain of 0 or less copies the left one.
    gainRight = rightLinear > 0.0f ? rightLinear : gainLeft;
    updateCoefficients();
}

void BiquadPair::processChannel (SmoothedIIRFilter& section, double* samples, int numSamples) noexcept
{
    // Filters in place, passing the section its own current targets as the design to glide toward.
    section.processSamples (samples, samples, numSamples, section.getTargets());
}

void BiquadPair::processBuffer (juce::AudioBuffer<double>& buffer) noexcept
{
    if (bypassed)
        return;
    const auto n = buffer.getNumSamples();
    // With two or more channels, the first two are filtered together and the rest stay untouched.
    // A single channel uses the left section alone, and a buffer with no channels is left as is.
    if (buffer.getNumChannels() > 1)
        SmoothedIIRFilter::processPairInPlace (left, buffer.getWritePointer (0), right, buffer.getWritePointer (1), n);
    else if (buffer.getNumChannels() > 0)
        processChannel (left, buffer.getWritePointer (0), n);
}

void BiquadPair::processBlock (juce::dsp::AudioBlock<double>& block) noexcept
{
    if (bypassed)
        return;
    const auto n = (int) block.getNumSamples();
    // Same channel routing as processBuffer, applied to a block view.
    if (block.getNumChannels() > 1)
        SmoothedIIRFilter::processPairInPlace (left, block.getChannelPointer (0), right, block.getChannelPointer (1), n);
    else if (block.getNumChannels() > 0)
        processChannel (left, block.getChannelPointer (0), n);
}

void BiquadPair::resetState() noexcept
{
    left.resetState();
    right.resetState();
}

/*
 * Keeps an integer delay per channel in a ring buffer. prepare sizes the ring to one second and
 * clears it, and setDelay holds each delay inside the ring. process writes each block in and reads
 * it back out d samples later, keeping a write index per channel across calls.
 */
#include "dsp/RampedDelayLine.h"

#include <cmath>
#include <cstring>

// The ring is never shorter than minimumLength, so a zero or tiny maximum still leaves a ring of
// four samples.
RampedDelayLine::RampedDelayLine (int maximumDelaySamples)
    : length (juce::jmax (maximumDelaySamples + 1, minimumLength)),
      samples (numDelayChannels, juce::jmax (maximumDelaySamples + 1, minimumLength))
{
    samples.clear();
}

void RampedDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.sampleRate >= minimumLength);
    sampleRate = spec.sampleRate;
    length = juce::jmax (minimumLength, (int) spec.sampleRate);
    // There is at least one channel; with a mono spec the ring has one channel, so process then
    // delays only channel 0.
    samples.setSize (juce::jmax (1, (int) spec.numChannels), length, false, true, false);
    reset();
    for (int ch = 0; ch < numDelayChannels; ++ch)
        setDelay (delay[(size_t) ch], ch); // a shorter line may no longer hold the old delay
}

void RampedDelayLine::setDelay (double delaySamples, int channel) noexcept
{
    // A non-finite delay becomes 0; with a 48000-sample ring, a delay of 60000 is held at 47999.
    const auto held = juce::jlimit (0.0, (double) (length - 1), std::isfinite (delaySamples) ? delaySamples : 0.0);
    for (int ch = 0; ch < numDelayChannels; ++ch)
    {
        if (channel != -1 && channel != ch)
            continue;
        delay[(size_t) ch] = held;
        targetDelay[(size_t) ch] = (int) std::floor (held);
    }
}

void RampedDelayLine::reset() noexcept
{
    samples.clear();
    // With the ring cleared, writing restarts at its first sample.
    writeIndex.fill (0);
}

void RampedDelayLine::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto channels = juce::jmin (numDelayChannels, buffer.getNumChannels(), samples.getNumChannels());
    const auto n = buffer.getNumSamples();

    // The line is a ring written forwards: each piece of the block is copied in whole, then the
    // piece d samples older is copied out. A piece is short enough that its writing never
    // overwrites what it still has to read.
    const auto copyAround = [this] (const double* from, int fromStart, double* to, int toStart, int count, bool intoLine) noexcept
    {
        const auto ringAt = intoLine ? toStart : fromStart;
        const auto first = juce::jmin (count, length - ringAt);
        std::memcpy (to + toStart, from + fromStart, sizeof (double) * (size_t) first);
        if (first < count)
        {
            if (intoLine)
                std::memcpy (to, from + fromStart + first, sizeof (double) * (size_t) (count - first));
            else
                std::memcpy (to + toStart + first, from, sizeof (double) * (size_t) (count - first));
        }
    };

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* io = buffer.getWritePointer (ch);
        auto* line = samples.getWritePointer (ch);
        auto w = writeIndex[(size_t) ch];
        const auto d = (int) delay[(size_t) ch];
        // With d = 0, a whole ring's worth passes per piece; the longest delay, length - 1, gives
        // one-sample pieces.
        const auto piece = juce::jmax (1, length - d);

        for (int start = 0; start < n; start += piece)
        {
            const auto m = juce::jmin (piece, n - start);
            copyAround (io, start, line, w, m, true);
            // Example: with a ring of 48000, d 100, w 47990 and m 32, ten samples are written at
            // the end and 22 at the start, and reading begins at 47890.
            const auto r = w - d < 0 ? w - d + length : w - d;
            copyAround (line, r, io, start, m, false);
            w = w + m >= length ? w + m - length : w + m;
        }

        writeIndex[(size_t) ch] = w;
    }
}

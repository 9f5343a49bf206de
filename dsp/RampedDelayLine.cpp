#include "dsp/RampedDelayLine.h"

#include <cmath>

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
    samples.setSize (juce::jmax (1, (int) spec.numChannels), length, false, true, false);
    reset();
    for (int ch = 0; ch < numDelayChannels; ++ch)
        setDelay (delay[(size_t) ch], ch); // a shorter line may no longer hold the old delay
}

void RampedDelayLine::setDelay (double delaySamples, int channel) noexcept
{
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
    writeIndex.fill (0);
    readIndex.fill (0);
}

void RampedDelayLine::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto channels = juce::jmin (numDelayChannels, buffer.getNumChannels(), samples.getNumChannels());
    const auto n = buffer.getNumSamples();

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* io = buffer.getWritePointer (ch);
        auto* line = samples.getWritePointer (ch);
        auto w = writeIndex[(size_t) ch];
        auto r = readIndex[(size_t) ch];
        const auto d = (int) delay[(size_t) ch];

        for (int i = 0; i < n; ++i)
        {
            line[w] = io[i];
            w = (w == 0 ? length : w) - 1;
            // Both indices are below the length, so one subtraction wraps where a division would.
            const auto read = d + r;
            io[i] = line[read >= length ? read - length : read];
            r = (r == 0 ? length : r) - 1;
        }

        writeIndex[(size_t) ch] = w;
        readIndex[(size_t) ch] = r;
    }
}

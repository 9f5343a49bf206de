#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Sets every NaN or infinite sample to 0. A buffer whose samples are all finite (the usual
    case, found by one pass that sums sample x 0) is left untouched. */
void zeroNonFiniteSamples (juce::AudioBuffer<double>& buffer) noexcept;

/** True when every sample of the buffer is finite. */
bool allSamplesFinite (const juce::AudioBuffer<double>& buffer) noexcept;

/** True when every sample is finite and no louder than +200 dBFS. Nothing the chain does to
    audio gets near that (its gains add up to well under +150 dB); beyond it a filter state has
    run away, typically after absurd input, and would ring for a long time. */
bool isSaneOutput (const juce::AudioBuffer<double>& buffer) noexcept;

inline constexpr double runawayLevel = 1.0e10;

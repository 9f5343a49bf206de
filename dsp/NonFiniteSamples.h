#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

/** The largest input sample the chain takes as audio: +40 dBFS. Full scale is where every
    converter and meter ends; a mix carries peaks a few dB over it, a hot float bus perhaps
    +20 dB, and nothing real gets to 40 dB above it. Beyond it there is only what a failing
    plug-in or a runaway feedback loop upstream sends (1e30 and the like), which would set the
    level followers remembering it for seconds (or overflow them): such a sample counts as
    missing, the same as NaN or infinity. */
inline constexpr double largestInputSample = 100.0;

/** The smallest input sample magnitude other than 0 the chain takes as audio: the smallest
    normal single-precision number, about -758 dBFS. Anything smaller is no signal at all, and
    where the audio only passes through (bypassed, or on its dry path) it would leave the plug-in
    as a subnormal float, which stalls whatever processes it next. */
inline constexpr double smallestInputSample = (double) std::numeric_limits<float>::min();

/** Sets every NaN or infinite sample, and every one beyond largestInputSample or (other than 0)
    below smallestInputSample in magnitude, to 0. A buffer whose samples are all in range (the
    usual case, found by one read-only pass) is left untouched. */
void zeroNonFiniteSamples (juce::AudioBuffer<double>& buffer) noexcept;

/** True when every sample of the buffer is finite. */
bool allSamplesFinite (const juce::AudioBuffer<double>& buffer) noexcept;

/** True when every sample is finite and no louder than +200 dBFS. Nothing the chain does to
    audio gets near that (its gains add up to well under +150 dB); beyond it a filter state has
    run away, typically after absurd input, and would ring for a long time. */
bool isSaneOutput (const juce::AudioBuffer<double>& buffer) noexcept;

inline constexpr double runawayLevel = 1.0e10;

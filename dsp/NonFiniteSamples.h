#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The largest input sample the chain takes as audio: +40 dBFS. Full scale is where every
    converter and meter ends; a mix carries peaks a few dB over it, a hot float bus perhaps
    +20 dB, and nothing real gets to 40 dB above it. Beyond it there is only what a failing
    plug-in or a runaway feedback loop upstream sends (1e30 and the like), which would set the
    level followers remembering it for seconds (or overflow them): such a sample counts as
    missing, the same as NaN or infinity. */
inline constexpr double largestInputSample = 100.0;

/** Sets every NaN, infinite or larger-than-largestInputSample sample to 0. A buffer whose
    samples are all in range (the usual case, found by one read-only pass) is left untouched. */
void zeroNonFiniteSamples (juce::AudioBuffer<double>& buffer) noexcept;

/** True when every sample of the buffer is finite. */
bool allSamplesFinite (const juce::AudioBuffer<double>& buffer) noexcept;

/** True when every sample is finite and no louder than +200 dBFS. Nothing the chain does to
    audio gets near that (its gains add up to well under +150 dB); beyond it a filter state has
    run away, typically after absurd input, and would ring for a long time. */
bool isSaneOutput (const juce::AudioBuffer<double>& buffer) noexcept;

inline constexpr double runawayLevel = 1.0e10;

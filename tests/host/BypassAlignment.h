#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

/** Checks on a loaded plug-in that a bypass, by whichever route it arrives, hands out the input
    delayed by exactly the reported latency, so the host's latency compensation stays valid. */
namespace BypassAlignment
{
    /** Switches bypass on through the given parameter and plays silence until it has arrived
        (LV2 sends it with the next block) and the 20 ms crossfade has ended. */
    void engageBypass (juce::AudioPluginInstance& instance, juce::AudioProcessorParameter& bypass,
                       double sampleRate, int blockSize);

    /** Plays noise through the bypassed instance: the main outputs must be silent for the first
        latency samples and the input delayed by latency afterwards, sample for sample. */
    ::testing::AssertionResult bypassedOutputIsDelayedInput (juce::AudioPluginInstance& instance, int blockSize, int latency);
}

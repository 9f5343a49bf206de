#pragma once

#include <juce_dsp/juce_dsp.h>

/** The dynamic-EQ band. Placeholder with the final interface: passes audio through. */
class T31
{
public:
    T31() = default;

    void setParameter (int id, float value) noexcept { juce::ignoreUnused (id, value); }
    void prepare (const juce::dsp::ProcessSpec& spec) { juce::ignoreUnused (spec); }
    void reset() noexcept {}

    /** Audio thread: the audio is changed in place, steered by the key. */
    void process (juce::AudioBuffer<double>& audio, juce::AudioBuffer<double>& key) noexcept { juce::ignoreUnused (audio, key); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (T31)
};

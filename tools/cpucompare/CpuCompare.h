#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** One plug-in configuration of the side-by-side comparison, loaded through JUCE's LV2 hosting. */
struct Contender
{
    juce::String label;
    juce::String lv2Folder;   // searched for the plug-in
    juce::String uriContains; // picks the plug-in among those found
    std::function<void (juce::AudioPluginInstance&)> configure; // sets its parameters
};

namespace CpuCompare
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A loaded and prepared instance, or nullptr with a message in error. */
    std::unique_ptr<juce::AudioPluginInstance> load (const Contender& c, juce::String& error);

    /** CPU seconds (this thread) spent inside processBlock while the instance renders the stereo
        input once, in 512-sample blocks; sidechain inputs, if any, get a copy of the input. */
    double renderCpuSeconds (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input);

    /** Sets the instance's parameter of that name to the value its text form names. */
    bool setParameterText (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text);
    bool setParameterValue (juce::AudioPluginInstance& instance, const juce::String& name, float normalised);

    /** 60 s of busy program material at 48 kHz, stereo: the file given, or a made-up one
        (written to the path given, so other tools can render the same file). */
    juce::AudioBuffer<float> loadOrMakeInput (const juce::File& file, bool makeIfMissing);
}

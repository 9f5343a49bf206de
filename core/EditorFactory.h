#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

/** The editor window for a processor. Declared here so the processor can open its editor
    without knowing the editor's classes; the editor library defines it. Message thread. */
juce::AudioProcessorEditor* createPluginEditor (PluginProcessor& processor);

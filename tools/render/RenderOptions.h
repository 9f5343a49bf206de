#pragma once

#include <juce_core/juce_core.h>

/** The command line of halvessa_render. */
struct RenderOptions
{
    juce::File input, output;
    juce::StringArray assignments; // name=text
    int blockSize = 512;
    bool align = false;
    bool floatPath = false;
    bool repeatable = false;       // seeded drifts and a clock that follows the audio
    bool restoreAfterPrepare = false; // the settings arrive as a session restored after preparing
    juce::String error;            // empty when the command line is usable

    static constexpr const char* usage =
        "usage: halvessa_render in.wav out.wav [name=text ...] [--block N] [--align] [--float] [--repeatable] [--restore]";
    static constexpr int maximumBlockSize = 1 << 16;

    static RenderOptions parse (int argc, char** argv);
};

#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** A fresh folder for one test under the test process's temporary HOME (so GIO's Trash for it
    is the home Trash of that HOME, and it lies outside the bank), removed with its contents,
    locked files and folders included (links removed, never followed). */
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& relative) const { return folder.getChildFile (relative); }

    /** Gives the owner write access to everything below folder (links left alone): locked
        files and folders without write bits would survive deleteRecursively. */
    static void makeWritableRecursively (const juce::File& folder);

private:
    juce::File folder;
    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};

namespace TestHelpers
{
    /** Writes the bytes as they stand, creating missing folders; returns the file. */
    juce::File writeBytes (const juce::File& file, const std::string& bytes);

    std::string readBytes (const juce::File& file);
}

#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder under the system's temporary folder for one test, removed with its contents
    (links removed, never followed). */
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

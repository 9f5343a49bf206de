#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace TestHelpers
{
    /** A fresh folder for one test under the test process's temporary HOME (so GIO's Trash for
        it is the home Trash of that HOME, and it lies outside the bank), removed with its
        contents when done, locked files and folders included. */
    class ScratchFolder
    {
    public:
        ScratchFolder();
        ~ScratchFolder();

        const juce::File& get() const noexcept { return folder; }
        juce::File operator/ (const juce::String& relative) const { return folder.getChildFile (relative); }

    private:
        juce::File folder;
        JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
    };

    /** Writes the bytes as they stand, creating missing folders; returns the file. */
    juce::File writeBytes (const juce::File& file, const std::string& bytes);

    std::string readBytes (const juce::File& file);

    /** Gives the owner read and write on everything below the folder (links not followed), so
        files and folders a test locked can be deleted. */
    void makeWritableRecursively (const juce::File& folder);
}

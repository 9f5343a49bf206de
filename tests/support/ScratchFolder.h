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
    juce::File operator/ (const juce::String& relative) const;

    /** Gives the owner write access to everything below folder (links left alone): locked
        files and folders without write bits would survive deleteRecursively. */
    static void makeWritableRecursively (const juce::File& folder);

    /** Removes everything inside folder, the folder itself staying, whatever the names' bytes
        (juce::File's own walk goes wrong on a name that is not UTF-8); links are removed, never
        followed. */
    static void emptyFolder (const juce::File& folder);

private:
    juce::File folder;
    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};

namespace TestHelpers
{
    /** The entry a '/'-separated path names below folder, every part taken as the name it is.
        Tests build their own paths with it, not with juce::File::getChildFile, which reads a
        leading '~' as a home folder ("~" and "~root" name homes, "~Cold" the working folder). */
    juce::File below (const juce::File& folder, const juce::String& relativePath);

    /** Writes the bytes as they stand, creating missing folders; returns the file. */
    juce::File writeBytes (const juce::File& file, const std::string& bytes);

    std::string readBytes (const juce::File& file);

    /** Names as another system may have left them, made with plain system calls from the raw
        bytes (which need not be UTF-8); each returns the entry as the product's listing names it
        (Platform::nameFromDisk). */
    juce::File makeFolderNamedInBytes (const juce::File& parent, const std::string& nameBytes);
    /** Moves file into folder (which may be such an entry) under the name. */
    juce::File moveToNameInBytes (const juce::File& file, const juce::File& folder, const std::string& nameBytes);

    /** Every entry below folder as raw bytes: its relative path, kind, size and contents, one
        line each, sorted. Two equal results: nothing below was created, removed or changed.
        The folders leftOut are left out with everything in them. */
    std::string describeTreeBytes (const juce::File& folder, const juce::Array<juce::File>& leftOut = {});
}

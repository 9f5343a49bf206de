#pragma once

#include <juce_core/juce_core.h>

namespace storage
{
    /** The bank: one folder of preset files shared by every instance, its bank-relative paths (what
        the session state and the favourites store), and where the Default preset every new
        instance loads lives. What the Default holds (also the editor's default width) is the
        preset file's business. */
    namespace BankLimits
    {
        /** A stored editor width outside this range reads as "none stored". */
        constexpr int minEditorWidth = 142;
        constexpr int maxEditorWidth = 1140;
    }

    /** Documents/Corvath/Halvessa/Presets, computed and created once per process (thread-safe).
        An empty File when no Documents folder can be found. */
    juce::File getBankRoot();

    /** The bank root's "Default.HalvessaPreset". */
    juce::File getDefaultPresetFile();

    /** The path of a file inside the bank relative to the root, '/' separated; empty for a file
        outside the bank (after resolving links), the root itself, or a path with a ".." part, a
        backslash or a control character. Two dots inside a name ("Verse..Chorus") are fine. */
    juce::String getBankRelativePath (const juce::File& file);

    /** The preset file a relative path names: empty for an empty path, an absolute one, "~", a ".." part,
        a backslash or a control character, a name without the preset extension, or anything that
        resolves outside the bank. Relative paths come from outside (a restored session, the
        settings file), so nothing they say may reach beyond the bank. */
    juce::File getBankFileFromRelativePath (const juce::String& rel);

    /** Empty while the bank root is a folder. Otherwise, for the user, why the bank cannot be
        where it belongs: its path and what stands in the way (a file where a folder of the path
        should be, a folder this user may not write in, a read-only disk). Every write into a
        missing bank fails for that reason, so it is what such a write says. */
    juce::String describeBankRootProblem();

    /** Creates the folder with any missing parents; an existing folder is success. */
    juce::Result createBankFolder (const juce::File& folder);

    /** Preset files and other files below a folder at any depth (hidden files and folders not
        counted, links not followed). Both 0 unless it is a folder. */
    void countFolderContents (const juce::File& folder, int& presets, int& others);
}

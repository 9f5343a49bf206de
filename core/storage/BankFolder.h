#pragma once

#include "core/storage/StatusMessage.h"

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
        backslash, a control character or a name that is not UTF-8 (nothing that stores the
        text could name that entry again). Two dots inside a name ("Verse..Chorus") are fine. */
    juce::String getBankRelativePath (const juce::File& file);

    /** The preset file a relative path names: empty for an empty path, an absolute one, a ".." part,
        a backslash, a control character or a byte that is not UTF-8, a name without the preset
        extension, or anything that resolves outside the bank. Relative paths come from outside (a restored session, the
        settings file), so nothing they say may reach beyond the bank. Each part is a name
        (Platform::joinRelativePath): "~Warm.HalvessaPreset" and "~/x.HalvessaPreset" are presets in the bank. */
    juce::File getBankFileFromRelativePath (const juce::String& rel);

    /** Empty while the bank root is a folder. Otherwise, for the user, why the bank cannot be
        where it belongs: its path and what stands in the way (a file where a folder of the path
        should be, a folder this user may not write in, a read-only disk, a name in the path
        that is not UTF-8). Every write into a missing bank fails for that reason, so it is
        what such a write says. The bank's path in it is marked, as the part that may be
        shortened. */
    StatusMessage describeBankRootProblem();

    /** Creates the folder with any missing parents; an existing folder is success. A path
        holding a name that is not UTF-8 fails: juce::File would create another name. */
    juce::Result createBankFolder (const juce::File& folder);

    /** Preset files and other files below a folder at any depth (hidden files and folders not
        counted, links not followed). Both 0 unless it is a folder. */
    void countFolderContents (const juce::File& folder, int& presets, int& others);

    /** A preset's name as the lists show it: the file name without its extension, every byte
        that is not UTF-8 shown as U+FFFD (Platform::toShownText). For display only. */
    juce::String getShownPresetName (const juce::File& preset);

    /** A folder's name as the lists show it, every byte that is not UTF-8 shown as U+FFFD. */
    juce::String getShownFolderName (const juce::File& folder);

    /** Why the bank cannot act on an entry whose path holds a name that is not UTF-8
        (Platform::hasNonUtf8Bytes), naming the entry and, when the name at fault is a folder's
        above it, that folder, as the user sees them; empty for any other path. A whole sentence,
        which begins with the quoted name; the longer of the names is marked. */
    StatusMessage describeNameNotUtf8 (const juce::File& entry);
}

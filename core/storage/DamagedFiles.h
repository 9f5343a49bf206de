#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace storage
{
    /** Settings and theme files that cannot be read (cut off, a bad byte, not written by this
        product): what is still readable in them is read, and the damaged file is kept beside
        itself as "<its name>.damaged-<date>_<time>" before anything can save over it. An
        earlier kept copy is never overwritten, and the same damage met again (in this or
        another process, also two at the same moment) is not kept twice. The user hears of each
        damage once per process (Notices). Used by the global settings and the standalone app's
        own settings file; any thread. */

    /** What the caller does with a settings object: reads it and lets it go, or keeps it to
        save changes through it. */
    enum class SettingsUse { reading, changing };

    /** The settings file with the given options. One that is not the XML this product writes
        (JUCE would read a file that begins "PROP" or "CPRP" in its binary form), one JUCE must
        not be given (SettingsGuard: its parser would loop on it, or it holds more entries than
        JUCE reads in good time), one holding a value JUCE would loop on, or one that JUCE
        cannot read gives every entry still whole in it: a file cut off keeps the entries before
        the cut, a bad byte loses the entry it falls in. When no copy of it can be kept, the
        file returned never saves. JUCE never reads a file it must not be given: for reading,
        the file returned holds what was still readable and never saves; for changing, the
        damaged file (its copy kept) is first replaced with what was still readable. A missing,
        empty or unreadable (permission) file is no damage. Anything at the path but a regular
        file (a named pipe, a folder) is not read, and the file returned never saves. A file
        kept as a link is read and saved where its links lead (Platform::findFileBehindLinks),
        so the link stays a link; when they lead nowhere a save could replace, the user hears
        of it and the file returned never saves.
        A path that is not UTF-8 (a home folder named in Latin-1) is not read, the user hears
        of it, and the file returned never saves. title names the file in what the user hears
        ("The settings file"). */
    std::unique_ptr<juce::PropertiesFile> openSettingsRecovering (const juce::File& file, juce::PropertiesFile::Options options,
                                                                  const juce::String& title = "The settings file",
                                                                  SettingsUse use = SettingsUse::reading);

    /** Keeps and tells of a theme file that holds anything but what setGlobalTheme writes (an
        empty file is no damage); themeInUse is what the damaged file was read as. A theme file
        kept as a link is looked at where its links lead, and one whose links lead nowhere a
        save could replace is told of, as is one whose path is not UTF-8. */
    void noteDamagedThemeFile (const juce::File& file, int themeInUse);
}

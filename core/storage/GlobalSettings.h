#pragma once

#include "core/storage/DamagedFiles.h"
#include "core/storage/StatusMessage.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

namespace storage
{
    /** The two small per-machine stores beside the sessions and presets: the per-user global
        settings file (tooltips, value labels, favourites) and the theme file in the Documents
        folder. Every instance reads and writes the same two files; each use opens the settings
        file afresh and closes it again, so no instance keeps it open. */
    namespace GlobalSettingsKeys
    {
        extern const juce::String tooltipOn;  // "tooltipOn": 1 on, 2 off
        extern const juce::String labelsOn;   // "labels_on"
        extern const juce::String favourites; // "favourites"
    }

    /** Options of the global settings file: "Halvessa_Globals.settings" in Corvath/Halvessa/Settings,
        XML, case-sensitive keys, saved 200 ms after the last change and when closed, no lock. */
    juce::PropertiesFile::Options makeGlobalSettingsOptions();

    /** $XDG_CONFIG_HOME (else ~/.config)/Corvath/Halvessa/Settings/Halvessa_Globals.settings. JUCE
        would put the file straight under the home folder, so it is always opened through this. */
    juce::File getGlobalSettingsFile();

    /** Opens the global settings file with those options. A missing or unreadable file behaves as
        an empty one. A damaged one (cut off, a bad byte, JUCE's binary form: not the XML this
        product writes) gives every entry still whole in it, and is kept beside itself before
        anything can save over it (keepDamagedCopy); the user hears of it once per process
        (Notices). When no copy can be kept, the file opened this time never saves. One JUCE
        must not read (SettingsGuard) is not given to it: opened for reading, what was still
        readable is held and never saved; opened for changing (editGlobalSettings), the damaged
        file is first replaced with it. A settings file kept as a link is saved where the link
        leads (openSettingsRecovering). */
    std::unique_ptr<juce::PropertiesFile> openGlobalSettings (SettingsUse use = SettingsUse::reading);

    /** Opens the settings file afresh, lets change set its values and saves it at once, all in
        the settings file's turn (StoreLock), so a change another instance makes at the same
        moment is not saved over with what this one read before it. A success when saved or when
        nothing changed; a failure says why (WriteFailures.h, or another writer that held the
        file's turn too long), and nothing is saved later either. */
    juce::Result editGlobalSettings (const std::function<void (juce::PropertiesFile&)>& change);

    /** The file a save of the settings or theme file at this path writes: the one its links
        lead to (Platform::findFileBehindLinks), else the path itself. What a message about a
        save names, beside the reason found for that file. */
    juce::File getFileSavedAt (const juce::File& path);

    /** The sentence for a setting of the settings file (what: "Show Labels: ON", "The favorites
        list") or for the theme that could not be saved: the file the save would have written
        (getFileSavedAt) and the reason (editGlobalSettings' and setGlobalTheme's results). */
    StatusMessage describeSettingNotSaved (const juce::String& what, const juce::String& reason);
    StatusMessage describeThemeNotSaved (const juce::String& reason);

    /** The tooltip modes, as the settings file stores them. */
    inline constexpr int tooltipsOn = 1, tooltipsOff = 2;

    /** The process-wide tooltip mode: tooltipsOn or tooltipsOff; on until read. Any thread. */
    int getTooltipMode() noexcept;
    void setTooltipMode (int mode) noexcept;

    /** Reads "tooltipOn" (1 when absent) into the tooltip mode; anything but 1 or 2 counts as 1.
        The first processor of the process calls it once. */
    void loadTooltipModeFromSettings();

    /** Documents/Corvath/Halvessa/theme.settings; an empty File when there is no Documents folder. */
    juce::File getThemeSettingsFile();

    /** The theme number 0..2: cached after the first call, which reads the theme file (a missing
        file, a folder, or anything but 0, 1 or 2 reads as 0). A theme file that holds anything
        this product never writes is kept beside itself and the user hears of it once. */
    int getGlobalTheme();

    /** Limits t to 0..2, caches it at once and writes it to the theme file through a temporary
        file. When the write fails, this process uses the new theme and others the old, and the
        result says why. */
    juce::Result setGlobalTheme (int t);

    /** The theme stored in a theme file (0 for a missing file, a folder, an empty path, a path
        that is not UTF-8 or anything but 0, 1 or 2), and the write behind setGlobalTheme
        (nothing for an empty path or one that is not UTF-8; a file kept as a link is replaced
        where its links lead, nothing when they lead nowhere a save could replace). */
    int readThemeFile (const juce::File& file);
    juce::Result writeThemeFile (const juce::File& file, int theme);

    /** Forgets the cached theme so the next getGlobalTheme reads the file again. Tests only. */
    void resetGlobalThemeCacheForTests() noexcept;
}

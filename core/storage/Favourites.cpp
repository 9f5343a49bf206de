#include "core/storage/Favourites.h"

#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/SearchText.h"
#include "core/storage/StoreLock.h"
#include "core/storage/WriteFailures.h"
#include "platform/FileIdentity.h"

#include <algorithm>

namespace storage
{
namespace
{
    /** Each change to the stars reads the list and saves it in the settings file's turn, so a
        star another instance sets at the same moment is never saved over. When another writer
        keeps the turn too long, the save fails as any failed save does. */
    struct SettingsTurn : StoreLock
    {
        SettingsTurn() : StoreLock (Store::settings) {}
    };

    int countSameOrInside (const juce::StringArray& list, const juce::String& folder)
    {
        int n = 0;
        for (const auto& entry : list)
            if (isSameOrInsideFolder (entry, folder))
                ++n;
        return n;
    }
}

StatusMessage getFavouritesSaveErrorText (const juce::String& reason)
{
    return describeSettingNotSaved ("The favorites list", reason);
}

juce::StringArray loadFavourites()
{
    const auto settings = openGlobalSettings();
    juce::StringArray lines;
    lines.addLines (settings->getValue (GlobalSettingsKeys::favourites));
    lines.removeEmptyStrings (false);
    dedupeFavourites (lines);
    return lines;
}

juce::Result saveFavourites (const juce::StringArray& favourites)
{
    return editGlobalSettings ([&] (juce::PropertiesFile& settings)
    {
        settings.setValue (GlobalSettingsKeys::favourites, favourites.joinIntoString ("\n"));
    });
}

void dedupeFavourites (juce::StringArray& favourites)
{
    constexpr bool ignoreCase = false;
    favourites.removeDuplicates (ignoreCase);
}

bool isSameOrInsideFolder (const juce::String& path, const juce::String& folder)
{
    if (folder.isEmpty())
        return false;
    return path == folder || path.startsWith (folder + "/");
}

bool isFavourite (const juce::File& preset)
{
    const auto rel = getBankRelativePath (preset);
    return rel.isNotEmpty() && loadFavourites().contains (rel);
}

bool toggleFavourite (const juce::File& preset, StatusMessage& error)
{
    error.clear();
    const auto rel = getBankRelativePath (preset);
    if (rel.isEmpty())
    {
        if (const auto notUtf8 = describeNameNotUtf8 (preset); notUtf8.isNotEmpty())
            error = notUtf8 + " It was not starred.";
        else
            error = "That preset cannot be starred: its name or its folder's name holds a character the favorites list "
                    "cannot store (a line break or a backslash), or it is not inside the preset bank. Rename it to star it.";
        return false;
    }

    const SettingsTurn turn;
    auto list = loadFavourites();
    const auto index = list.indexOf (rel);
    const bool starredBefore = index >= 0;
    if (starredBefore)
        list.remove (index);
    else
        list.add (rel);

    if (const auto saved = saveFavourites (list); saved.failed())
    {
        error = getFavouritesSaveErrorText (saved.getErrorMessage());
        return starredBefore;
    }
    return ! starredBefore;
}

bool setFavourite (const juce::File& preset, bool starred, StatusMessage& error)
{
    error.clear();
    const SettingsTurn turn;
    const auto rel = getBankRelativePath (preset);
    if (rel.isNotEmpty() && loadFavourites().contains (rel) == starred)
        return starred;
    return toggleFavourite (preset, error);
}

int removeFavouritesUnder (const juce::File& fileOrFolder, StatusMessage& error)
{
    error.clear();
    const auto r = getBankRelativePath (fileOrFolder);
    if (r.isEmpty())
        return 0;

    const SettingsTurn turn;
    auto list = loadFavourites();
    int removed = 0;
    for (int i = list.size(); --i >= 0;)
        if (isSameOrInsideFolder (list[i], r))
        {
            list.remove (i);
            ++removed;
        }

    if (removed > 0)
        if (const auto saved = saveFavourites (list); saved.failed())
            error = getFavouritesSaveErrorText (saved.getErrorMessage());
    return removed;
}

int moveFavourites (const juce::File& from, const juce::File& to, StatusMessage& error)
{
    error.clear();
    const auto rf = getBankRelativePath (from);
    if (rf.isEmpty())
        return 0;

    const SettingsTurn turn;
    auto list = loadFavourites();
    const auto rt = getBankRelativePath (to);
    if (rt.isEmpty())
        return -countSameOrInside (list, rf);
    if (rf == rt)
        return 0;

    int changed = 0;
    for (auto& entry : list)
        if (isSameOrInsideFolder (entry, rf))
        {
            entry = rt + entry.substring (rf.length());
            ++changed;
        }

    if (changed > 0)
    {
        dedupeFavourites (list);
        if (const auto saved = saveFavourites (list); saved.failed())
            error = getFavouritesSaveErrorText (saved.getErrorMessage());
    }
    return changed;
}

int pruneMissingFavourites (bool enabled)
{
    if (! enabled)
        return 0;

    // A star is missing only when its file is gone with no rename or move under way: those
    // rename in the bank's turn and move the star after it in the settings file's, so the
    // decision takes both turns, in the same order, and sees the file and the star both at
    // their old place or both at their new one. Taken only when free: this runs on the message
    // thread at every re-read of the bank, and a star missing now is as well dropped at the
    // next re-read as after a wait behind another writer.
    const StoreLock bankTurn (StoreLock::Store::bank, StoreLock::noWait);
    if (bankTurn.isBusy())
        return 0;
    const StoreLock settingsTurn (StoreLock::Store::settings, StoreLock::noWait);
    if (settingsTurn.isBusy())
        return 0;

    auto list = loadFavourites();
    juce::StringArray kept;
    for (const auto& entry : list)
    {
        const auto file = getBankFileFromRelativePath (entry);
        if (file != juce::File() && file.existsAsFile())
            kept.add (entry);
    }

    const auto missing = list.size() - kept.size();
    if (missing == 0 || (missing > 1 && 2 * missing >= list.size()))
        return 0;

    return saveFavourites (kept) ? missing : 0;
}

juce::StringArray getFavouritePresetFiles()
{
    std::vector<juce::String> paths;
    for (const auto& entry : loadFavourites())
    {
        const auto file = getBankFileFromRelativePath (entry);
        if (file != juce::File() && file.existsAsFile())
            paths.push_back (file.getFullPathName());
    }

    std::sort (paths.begin(), paths.end(), [] (const juce::String& a, const juce::String& b)
    {
        return compareBankPaths (a, b) < 0;
    });

    juce::StringArray result;
    for (const auto& p : paths)
        result.add (p);
    return result;
}
}

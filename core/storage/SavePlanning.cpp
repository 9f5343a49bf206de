#include "core/storage/SavePlanning.h"

#include "core/storage/BankFolder.h"
#include "core/ParameterIds.h"
#include "core/storage/TextRules.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileTimes.h"
#include "platform/FolderEntries.h"
#include "platform/NoReplaceRename.h"
#include "platform/PathJoin.h"

#include <cstdio>

namespace storage
{
namespace
{
    PresetSavePlan refuse (const StatusMessage& error)
    {
        return { {}, {}, error };
    }

    /** The same entry: equal paths, or two spellings of one entry where the file system
        ignores case. */
    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        return a == b || Platform::isSameEntry (a, b);
    }
}

PresetSavePlan planPresetSave (const juce::File& loadedPath, juce::int64 loadedFileTime,
                               const juce::File& folder, bool saveAs, const juce::String& name)
{
    if (const auto e = validatePresetName (name); e.isNotEmpty())
        return refuse (capitaliseFirst (e));

    const auto fileName = name + ProductInfo::presetExtension;
    const bool nothingLoaded = loadedPath.getFullPathName().isEmpty();

    if (saveAs)
    {
        const auto target = Platform::joinName (folder, fileName);
        if (! nothingLoaded && isSameFile (loadedPath, target))
            return refuse ("That IS the loaded preset. Use SAVE.");
        if (target.existsAsFile())
            return refuse (StatusMessage::ofQuotedName (name) + " is taken here. Pick another name, or rename the other one first.");
        return { target, {}, {} };
    }

    if (nothingLoaded)
        return refuse ("Nothing loaded to overwrite. Use SAVE AS (or load a preset first).");
    if (! loadedPath.existsAsFile())
        return refuse (describeMissingLoadedPreset (loadedPath));
    if (hasChangedOnDisk (loadedPath, loadedFileTime))
        return refuse ("Changed on disk since you loaded it (another instance, or the file manager). Reload it, or use SAVE AS.");

    const auto target = Platform::joinName (loadedPath.getParentDirectory(), fileName);
    if (target == loadedPath)
        return { target, {}, {} };

    // A case-only change where the file system ignores case renames the same entry.
    if (Platform::isSameEntry (target, loadedPath))
        return { target, loadedPath, {} };

    if (target.existsAsFile())
        return refuse ("Renaming to " + StatusMessage::ofQuotedName (name) + " would overwrite an existing preset. Rename or delete it first.");

    if (loadedPath == getDefaultPresetFile())
        return { target, {}, {} }; // the Default stays; the new name is a new preset beside it

    return { target, loadedPath, {} };
}

juce::String describeMissingLoadedPreset (const juce::File& loaded)
{
    if (! loaded.getParentDirectory().isDirectory())
        return "The folder that held the loaded preset was renamed, moved or deleted outside Halvessa. "
               "Halvessa does not guess which folder it became. Open the preset again, or use SAVE AS.";
    if (loaded.isDirectory())
        return "A folder now has the loaded preset's name. The preset file is gone. Use SAVE AS.";
    return "The loaded preset's file is gone (moved or deleted outside Halvessa). Use SAVE AS.";
}

bool hasChangedOnDisk (const juce::File& file, juce::int64 loadedFileTime)
{
    if (loadedFileTime == 0)
        return false;

    const auto now = Platform::getLastWriteTimeMs (file);
    if (now == 0 || now != loadedFileTime)
        return true;

    const auto stored = getNameAsStoredOnDisk (file);
    return stored.isNotEmpty() && stored != file.getFileName();
}

juce::String getNameAsStoredOnDisk (const juce::File& file)
{
    const auto name = file.getFileName();
    juce::String lastCaseVariant;

    // Every name of the folder is read, whatever its bytes: one that is not UTF-8 beside the
    // file must not disturb the answer for it.
    std::vector<Platform::FolderEntry> listing;
    Platform::listFolderEntries (file.getParentDirectory(), listing);
    for (const auto& entry : listing)
    {
        if (entry.name == name)
            return entry.name;
        if (entry.name.equalsIgnoreCase (name))
            lastCaseVariant = entry.name;
    }
    return lastCaseVariant;
}

bool renamePresetFile (const juce::File& from, const juce::File& to)
{
    if (from.getFullPathName() == to.getFullPathName())
        return true;

    // One entry under two spellings (a file system that ignores case): renaming it in place
    // changes only the spelling. JUCE's moveFileTo would delete the "target" first, which is
    // the file itself.
    if (Platform::isSameEntry (from, to))
        return ::rename (Platform::pathForDisk (from).c_str(), Platform::pathForDisk (to).c_str()) == 0;

    return Platform::renameNoReplace (from, to);
}
}

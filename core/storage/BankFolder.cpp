#include "core/storage/BankFolder.h"

#include "core/ParameterIds.h"
#include "core/storage/TextRules.h"
#include "platform/FileIdentity.h"
#include "platform/Folders.h"

#include <cerrno>
#include <unistd.h>

namespace storage
{
namespace
{
    juce::File computeBankRoot()
    {
        const auto documents = Platform::getDocumentsFolder();
        if (documents == juce::File())
            return {};
        auto root = documents.getChildFile (ProductInfo::companyName).getChildFile (ProductInfo::productName).getChildFile ("Presets");
        createBankFolder (root);
        return root;
    }

    /** What keeps a missing folder from being made: the nearest part of its path that exists
        is a file, or a folder that takes no new folder. */
    juce::String describeWhatBlocks (const juce::File& missing)
    {
        auto existing = missing;
        while (! existing.exists() && existing.getParentDirectory() != existing)
            existing = existing.getParentDirectory();

        const auto where = quoted (existing.getFullPathName());
        if (! existing.isDirectory())
            return where + " is a file, not a folder";

        // Making a folder needs write and search permission in its parent. Root passes the
        // kernel's test everywhere but on a read-only disk; a folder without write bits stays
        // locked for it too, as it does for every writer here.
        const auto refused = ::access (existing.getFullPathName().toRawUTF8(), W_OK | X_OK) != 0;
        if (refused && errno == EROFS)
            return "the disk that holds " + where + " is read-only";
        if (refused || Platform::isLockedFolder (existing))
            return "no permission to create a folder in " + where;
        return "the folder could not be made";
    }

    bool hasDrivePrefix (const juce::String& rel)
    {
        return rel.length() >= 2 && juce::CharacterFunctions::isLetter (rel[0]) && rel[1] == ':';
    }

    /** A part that is exactly "..": the only way a relative path climbs. "Verse..Chorus" and a
        folder "Best..Of" are names like any other. */
    bool hasParentStep (const juce::String& rel)
    {
        return juce::StringArray::fromTokens (rel, "/", {}).contains ("..");
    }
}

juce::File getBankRoot()
{
    static const juce::File root = computeBankRoot();
    return root;
}

juce::File getDefaultPresetFile()
{
    const auto root = getBankRoot();
    return root == juce::File() ? juce::File() : root.getChildFile ("Default" + ProductInfo::presetExtension);
}

juce::String getBankRelativePath (const juce::File& file)
{
    const auto root = getBankRoot();
    if (file == juce::File() || root == juce::File() || ! file.isAChildOf (root))
        return {};

    const auto r = file.getRelativePathFrom (root);
    if (hasParentStep (r) || r.containsChar ('\\') || containsControlCharacter (r))
        return {};
    return r;
}

juce::File getBankFileFromRelativePath (const juce::String& rel)
{
    const auto root = getBankRoot();
    if (rel.isEmpty() || root == juce::File()
        || rel.startsWithChar ('/') || rel.startsWithChar ('~') || hasDrivePrefix (rel)
        || hasParentStep (rel) || rel.containsChar ('\\') || containsControlCharacter (rel)
        || ! rel.endsWith (ProductInfo::presetExtension))
        return {};

    const auto file = root.getChildFile (rel);
    if (! file.isAChildOf (root))
        return {};

    // A link inside the bank may lead anywhere: what the path resolves to must be in the bank.
    if (! Platform::resolveLinks (file).isAChildOf (Platform::resolveLinks (root)))
        return {};
    return file;
}

juce::String describeBankRootProblem()
{
    const auto root = getBankRoot();
    if (root == juce::File())
        return "The preset bank has no place: no home folder is known, so there is no Documents folder. Nothing can be saved.";
    if (root.isDirectory())
        return {};
    return "The preset bank cannot be created at " + quoted (root.getFullPathName()) + ": " + describeWhatBlocks (root)
         + ". Nothing can be saved until that is fixed.";
}

juce::Result createBankFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return juce::Result::fail ("No folder");
    return folder.createDirectory();
}

void countFolderContents (const juce::File& folder, int& presets, int& others)
{
    presets = 0;
    others = 0;
    if (! folder.isDirectory())
        return;

    int allFiles = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
    {
        if (entry.isHidden())
            continue;
        ++allFiles;
        if (entry.getFile().getFileName().endsWith (ProductInfo::presetExtension))
            ++presets;
    }
    others = juce::jmax (0, allFiles - presets);
}
}

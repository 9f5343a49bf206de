#include "core/storage/BankFolder.h"

#include "core/ParameterIds.h"
#include "core/storage/TextRules.h"
#include "core/storage/WriteFailures.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FolderEntries.h"
#include "platform/Folders.h"
#include "platform/PathJoin.h"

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

    bool hasDrivePrefix (const juce::String& rel)
    {
        return rel.length() >= 2 && juce::CharacterFunctions::isLetter (rel[0]) && rel[1] == ':';
    }

    constexpr const char* notUtf8Text = "the name is not valid UTF-8: rename it in your file manager.";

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
    if (file == juce::File() || root == juce::File() || Platform::hasNonUtf8Bytes (file.getFullPathName())
        || ! file.isAChildOf (root))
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
        || rel.startsWithChar ('/') || hasDrivePrefix (rel)
        || hasParentStep (rel) || rel.containsChar ('\\') || containsControlCharacter (rel) || Platform::hasNonUtf8Bytes (rel)
        || ! rel.endsWith (ProductInfo::presetExtension))
        return {};

    const auto file = Platform::joinRelativePath (root, rel);
    if (file == juce::File() || ! file.isAChildOf (root))
        return {};

    // A link inside the bank may lead anywhere: what the path resolves to must be in the bank.
    if (! Platform::resolveLinks (file).isAChildOf (Platform::resolveLinks (root)))
        return {};
    return file;
}

StatusMessage describeBankRootProblem()
{
    const auto root = getBankRoot();
    if (root == juce::File())
        return "The preset bank has no place: no home folder is known, so there is no Documents folder. Nothing can be saved.";
    // A Documents folder named in bytes that are not UTF-8 (a home folder named in Latin-1):
    // juce::File would make and read the bank at another spelling of the path, so it is never
    // made there, and a bank made there by hand is not read.
    if (Platform::hasNonUtf8Bytes (root.getFullPathName()))
        return "The preset bank cannot be kept at " + StatusMessage::ofQuotedName (Platform::toShownText (root.getFullPathName())) + ": "
             + WriteFailureTexts::pathNotUtf8 + ". No preset is listed or saved until that is fixed.";
    if (root.isDirectory())
        return {};
    return "The preset bank cannot be created at " + StatusMessage::ofQuotedName (root.getFullPathName()) + ": "
         + describeWhatBlocksFolder (root) + ". Nothing can be saved until that is fixed.";
}

juce::Result createBankFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return juce::Result::fail ("No folder");
    if (Platform::hasNonUtf8Bytes (folder.getFullPathName()))
        return juce::Result::fail (notUtf8Text);
    return folder.createDirectory();
}

void countFolderContents (const juce::File& folder, int& presets, int& others)
{
    presets = 0;
    others = 0;
    if (folder == juce::File())
        return;

    // Listed by Platform::listFolderEntries, which reads every name whatever its bytes, with a
    // list of folders still to visit instead of recursion. Hidden folders are looked into (their
    // files go to the Trash with the folder); links are not followed, and one to a folder is
    // no file.
    std::vector<juce::String> pending { folder.getFullPathName() };
    std::vector<Platform::FolderEntry> listing;
    while (! pending.empty())
    {
        const auto current = juce::File::addTrailingSeparator (pending.back());
        pending.pop_back();
        if (! Platform::listFolderEntries (juce::File (current), listing))
            continue;

        for (const auto& entry : listing)
        {
            if (entry.isFolder)
                pending.push_back (current + entry.name);
            else if (entry.linksToFolder || entry.name.startsWithChar ('.'))
                continue;
            else if (entry.name.endsWith (ProductInfo::presetExtension))
                ++presets;
            else
                ++others;
        }
    }
}

juce::String getShownPresetName (const juce::File& preset)
{
    return Platform::toShownText (preset.getFileNameWithoutExtension());
}

juce::String getShownFolderName (const juce::File& folder)
{
    return Platform::toShownText (folder.getFileName());
}

StatusMessage describeNameNotUtf8 (const juce::File& entry)
{
    if (! Platform::hasNonUtf8Bytes (entry.getFullPathName()))
        return {};

    const bool isPreset = entry.getFileName().endsWithIgnoreCase (ProductInfo::presetExtension);
    const auto own = StatusMessage::ofQuotedName (isPreset ? getShownPresetName (entry) : getShownFolderName (entry));
    if (Platform::hasNonUtf8Bytes (entry.getFileName()))
        return own + ": " + notUtf8Text;

    // The folder it lies in, or the nearest one above that, is the one to rename.
    for (auto folder = entry.getParentDirectory(); folder != folder.getParentDirectory(); folder = folder.getParentDirectory())
        if (Platform::hasNonUtf8Bytes (folder.getFileName()))
            return own + " is in " + StatusMessage::ofQuotedName (getShownFolderName (folder)) + ": " + notUtf8Text;
    return {};
}
}

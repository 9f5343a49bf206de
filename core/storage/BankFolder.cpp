#include "core/storage/BankFolder.h"
#include "core/SafeNumberText.h"

#include "core/storage/AtomicFileWriter.h"
#include "core/ParameterIds.h"
#include "core/storage/PresetFile.h"
#include "core/storage/TextRules.h"
#include "platform/FileIdentity.h"
#include "platform/Folders.h"

#include <cmath>

namespace storage
{
const juce::String widthOnlyDefaultNote { "Window size only - no startup sound is stored here yet. Save over this preset to set one." };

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

    std::unique_ptr<juce::XmlElement> readDefaultDocument()
    {
        const auto file = getDefaultPresetFile();
        if (! file.existsAsFile())
            return {};
        auto xml = readPresetXml (file);
        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (StateKeys::stateType))
            return {};
        return xml;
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
    if (r.contains ("..") || r.containsChar ('\\') || containsControlCharacter (r))
        return {};
    return r;
}

juce::File getBankFileFromRelativePath (const juce::String& rel)
{
    const auto root = getBankRoot();
    if (rel.isEmpty() || root == juce::File()
        || rel.startsWithChar ('/') || rel.startsWithChar ('~') || hasDrivePrefix (rel)
        || rel.contains ("..") || rel.containsChar ('\\') || containsControlCharacter (rel)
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

int readDefaultEditorWidth()
{
    const auto xml = readDefaultDocument();
    if (xml == nullptr)
        return 0;

    for (auto* child : xml->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (StateKeys::extraChild) || child->getStringAttribute ("id") != StateKeys::width)
            continue;

        const auto value = SafeNumberText::readDouble (child->getStringAttribute ("value", "0"));
        // Range first: converting a huge or non-finite double to int is undefined.
        if (! std::isfinite (value) || value < BankLimits::minEditorWidth - 1 || value > BankLimits::maxEditorWidth + 1)
            return 0;
        const auto width = (int) std::nearbyint (value); // the default rounding mode: halves to even
        return (width >= BankLimits::minEditorWidth && width <= BankLimits::maxEditorWidth) ? width : 0;
    }
    return 0;
}

bool storeEditorWidthInDefault (int width)
{
    const auto file = getDefaultPresetFile();
    std::unique_ptr<juce::XmlElement> xml;

    if (file == juce::File() || ! file.existsAsFile())
    {
        xml = std::make_unique<juce::XmlElement> (StateKeys::stateType);
        xml->setAttribute ("fmt", "1");
        auto* note = xml->createNewChildElement (StateKeys::extraChild);
        note->setAttribute ("id", PresetKeys::note);
        note->setAttribute ("value", widthOnlyDefaultNote);
    }
    else
    {
        xml = readPresetXml (file);
        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (StateKeys::stateType))
            return false;
    }

    setExtraIntValue (*xml, StateKeys::width, width);

    if (file == juce::File() || (! file.getParentDirectory().isDirectory() && createBankFolder (file.getParentDirectory()).failed()))
        return false;
    return writePresetXmlAtomically (file, *xml);
}
}

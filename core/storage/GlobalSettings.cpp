#include "core/storage/GlobalSettings.h"
#include "core/SafeNumberText.h"

#include "core/storage/AtomicFileWriter.h"
#include "core/storage/DamagedFiles.h"
#include "core/storage/SettingsGuard.h"
#include "core/storage/StoreLock.h"
#include "core/storage/WriteFailures.h"
#include "core/ParameterIds.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileLinks.h"
#include "platform/Folders.h"

#include <atomic>

namespace storage
{
namespace GlobalSettingsKeys
{
    const juce::String tooltipOn  { "tooltipOn" };
    const juce::String labelsOn   { "labels_on" };
    const juce::String favourites { "favourites" };
}

namespace
{
    constexpr int notReadYet = -1, maxTheme = 2;
    constexpr int saveDelayMs = 200;

    std::atomic<int> tooltipMode { tooltipsOn };
    std::atomic<int> themeCache { notReadYet };

    juce::String getSettingsFolderName()
    {
        return ProductInfo::companyName + "/" + ProductInfo::productName + "/Settings";
    }

    /** Saves now. After a failure the pending change is dropped, because the file object would
        otherwise try again when it is destroyed and store what the caller was told was not
        stored. A settings file or folder without write bits counts as unwritable, also when
        root asks, as the preset writer has it. JUCE's writer does not say why it failed; the
        disk is asked afterwards. */
    juce::Result saveNow (juce::PropertiesFile& settings)
    {
        if (! settings.needsToBeSaved())
            return juce::Result::ok();

        // JUCE's writer parses every value again to see whether it is XML, and would loop for
        // ever on one that is not safe to parse.
        if (! SettingsGuard::mayAllBeParsedByJuce (settings.getAllProperties()))
        {
            settings.setNeedsToBeSaved (false);
            return juce::Result::fail (WriteFailureTexts::readsAsMarkup);
        }

        const auto file = settings.getFile();
        const bool saved = ! Platform::isLocked (file) && ! Platform::isLockedFolder (file.getParentDirectory()) && settings.save();
        if (saved)
            return juce::Result::ok();

        settings.setNeedsToBeSaved (false);
        // A settings file kept as a link that leads nowhere is opened not to save at all, as is
        // one whose path is not UTF-8 (which describeWhyNotWritten names).
        const auto path = getGlobalSettingsFile();
        if (! Platform::hasNonUtf8Bytes (path.getFullPathName()) && ! Platform::findFileBehindLinks (path).has_value())
            return juce::Result::fail (WriteFailureTexts::linkLeadsNowhere);
        // Asked of the file the save writes: for a settings file kept as a link, the one it
        // leads to, whose folder may refuse what the link's does not.
        const auto document = settings.createXml ("PROPERTIES");
        return juce::Result::fail (describeWhyNotWritten (getFileSavedAt (path), (juce::int64) document->toString().getNumBytesAsUTF8()));
    }
}

juce::PropertiesFile::Options makeGlobalSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = ProductInfo::productName + "_Globals";
    options.filenameSuffix = "settings";
    options.folderName = getSettingsFolderName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = saveDelayMs;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File getGlobalSettingsFile()
{
    const auto config = Platform::getUserConfigFolder();
    if (config == juce::File())
        return {};
    const auto options = makeGlobalSettingsOptions();
    return config.getChildFile (options.folderName)
                 .getChildFile (options.applicationName + "." + options.filenameSuffix);
}

std::unique_ptr<juce::PropertiesFile> openGlobalSettings (SettingsUse use)
{
    auto options = makeGlobalSettingsOptions();
    const auto file = getGlobalSettingsFile();
    if (file == juce::File())
    {
        options.doNotSave = true; // nowhere to keep it: behave as an empty, unsaved file
        return std::make_unique<juce::PropertiesFile> (file, options);
    }
    return openSettingsRecovering (file, options, "The settings file", use);
}

juce::File getFileSavedAt (const juce::File& path)
{
    if (path == juce::File() || Platform::hasNonUtf8Bytes (path.getFullPathName()))
        return path;
    return Platform::findFileBehindLinks (path).value_or (path);
}

StatusMessage describeSettingNotSaved (const juce::String& what, const juce::String& reason)
{
    return describeNotSaved (what, getFileSavedAt (getGlobalSettingsFile()), reason);
}

StatusMessage describeThemeNotSaved (const juce::String& reason)
{
    return describeNotSaved ("The theme", getFileSavedAt (getThemeSettingsFile()), reason);
}

juce::Result editGlobalSettings (const std::function<void (juce::PropertiesFile&)>& change)
{
    const StoreLock turn (StoreLock::Store::settings);
    if (turn.isBusy())
        return juce::Result::fail (describeStoreBusy (StoreLock::Store::settings));

    const auto settings = openGlobalSettings (SettingsUse::changing);
    change (*settings);
    return saveNow (*settings);
}

int getTooltipMode() noexcept
{
    return tooltipMode.load();
}

void setTooltipMode (int mode) noexcept
{
    tooltipMode.store (mode == tooltipsOff ? tooltipsOff : tooltipsOn);
}

void loadTooltipModeFromSettings()
{
    const auto settings = openGlobalSettings();
    setTooltipMode (SafeNumberText::readInt (settings->getValue (GlobalSettingsKeys::tooltipOn, juce::String (tooltipsOn))));
}

juce::File getThemeSettingsFile()
{
    const auto documents = Platform::getDocumentsFolder();
    if (documents == juce::File())
        return {};
    return documents.getChildFile (ProductInfo::companyName).getChildFile (ProductInfo::productName).getChildFile ("theme.settings");
}

int readThemeFile (const juce::File& file)
{
    // Only a regular file is read: a named pipe would hold the editor's constructor until
    // something wrote to it. juce::File would read a path that is not UTF-8 at another spelling.
    if (file == juce::File() || Platform::hasNonUtf8Bytes (file.getFullPathName()) || ! Platform::isRegularFile (file))
        return 0;
    const auto stored = SafeNumberText::readInt (file.loadFileAsString().trim());
    return (stored >= 0 && stored <= maxTheme) ? stored : 0;
}

juce::Result writeThemeFile (const juce::File& file, int theme)
{
    // Without a Documents folder the path has no folder part: writing it would land in the
    // current directory of the host.
    if (file == juce::File())
        return juce::Result::fail ("no home folder is known, so there is no Documents folder");
    // juce::File would make the folders at another spelling of the path.
    if (Platform::hasNonUtf8Bytes (file.getFullPathName()))
        return juce::Result::fail (WriteFailureTexts::pathNotUtf8);
    if (! file.getParentDirectory().createDirectory())
        return juce::Result::fail (describeWhatBlocksFolder (file.getParentDirectory()));
    // A theme file kept as a link is replaced where the link leads, so the link stays a link.
    const auto target = Platform::findFileBehindLinks (file);
    if (! target.has_value())
        return juce::Result::fail (WriteFailureTexts::linkLeadsNowhere);
    const auto text = juce::String (theme);
    return writeFileAtomically (*target, text.toRawUTF8(), text.getNumBytesAsUTF8(), true);
}

int getGlobalTheme()
{
    const auto cached = themeCache.load();
    if (cached != notReadYet)
        return cached;

    const auto file = getThemeSettingsFile();
    const auto theme = readThemeFile (file);
    noteDamagedThemeFile (file, theme);
    themeCache.store (theme);
    return theme;
}

juce::Result setGlobalTheme (int t)
{
    // A damaged theme file is kept when it is first read: before this choice replaces it.
    if (themeCache.load() == notReadYet)
        getGlobalTheme();

    t = juce::jlimit (0, maxTheme, t);
    themeCache.store (t);
    return writeThemeFile (getThemeSettingsFile(), t);
}

void resetGlobalThemeCacheForTests() noexcept
{
    themeCache.store (notReadYet);
}
}

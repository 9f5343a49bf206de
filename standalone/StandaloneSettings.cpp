#include "standalone/StandaloneSettings.h"

#include "core/storage/DamagedFiles.h"
#include "platform/Folders.h"
#include "platform/PathJoin.h"

namespace StandaloneSettings
{
namespace
{
    constexpr const char* configFolderName = ".config";
}

juce::PropertiesFile::Options makeOptions (const juce::String& appName)
{
    // Where JUCE's standalone keeps its settings, so a saved device and state stay found.
    juce::PropertiesFile::Options options;
    options.applicationName = appName;
    options.filenameSuffix = ".settings";
    options.folderName = juce::String ("~/") + configFolderName;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File getFile (const juce::String& appName)
{
    const auto options = makeOptions (appName);
    return Platform::joinName (Platform::joinName (Platform::getHomeFolder(), configFolderName),
                               options.applicationName + options.filenameSuffix);
}

std::unique_ptr<juce::PropertiesFile> open (const juce::String& appName)
{
    auto options = makeOptions (appName);
    const auto file = getFile (appName);
    if (file == juce::File())
    {
        options.doNotSave = true; // nowhere to keep it: the app runs on its defaults
        return std::make_unique<juce::PropertiesFile> (file, options);
    }
    // The app keeps the file open and JUCE's standalone saves through it.
    return storage::openSettingsRecovering (file, options, "The standalone app's settings file", storage::SettingsUse::changing);
}
}

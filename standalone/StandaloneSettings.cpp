#include "standalone/StandaloneSettings.h"

#include "core/storage/DamagedFiles.h"

namespace StandaloneSettings
{
juce::PropertiesFile::Options makeOptions (const juce::String& appName)
{
    // Where JUCE's standalone keeps its settings, so a saved device and state stay found.
    juce::PropertiesFile::Options options;
    options.applicationName = appName;
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

std::unique_ptr<juce::PropertiesFile> open (const juce::String& appName)
{
    const auto options = makeOptions (appName);
    return storage::openSettingsRecovering (options.getDefaultFile(), options, "The standalone app's settings file");
}
}

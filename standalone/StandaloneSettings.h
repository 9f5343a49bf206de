#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The standalone app's own settings file, where JUCE's standalone keeps it: ~/.config/<app>.settings
    (the audio device, input muting, the plug-in's state between runs). JUCE would open it with
    whatever form it finds, binary ones included; the app opens it as the plug-in's own settings
    are opened (storage::openSettingsRecovering), so a file that is not the XML written here is
    kept beside itself and told once, and one kept as a link is saved where the link leads. */
namespace StandaloneSettings
{
    /** The options JUCE's standalone uses for the file, XML as it writes it. */
    juce::PropertiesFile::Options makeOptions (const juce::String& appName);

    /** The file those options name, below the home folder as Platform::getHomeFolder reads it
        (JUCE's own path for the options goes wrong on a home folder named in bytes that are
        not UTF-8); an empty File when no home folder is known. */
    juce::File getFile (const juce::String& appName);

    /** Opens the file afresh; the caller owns it and saves it at the end. Message thread. */
    std::unique_ptr<juce::PropertiesFile> open (const juce::String& appName);
}

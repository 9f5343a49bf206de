#pragma once

#include <juce_core/juce_core.h>

/** Where Halvessa keeps its files on Linux. The bank, the theme file and the user guides live in
    the user's Documents folder (the shared documents folder of other systems); the per-user
    settings live under the XDG configuration folder. */
namespace Platform
{
    /** The user's Documents folder as JUCE resolves it (XDG_DOCUMENTS_DIR of user-dirs.dirs, else
        ~/Documents). An empty File when no home folder is known. */
    juce::File getDocumentsFolder();

    /** $XDG_CONFIG_HOME when it is an absolute path, else ~/.config. JUCE's own application data
        folder ignores the variable, so every settings file is placed through this. */
    juce::File getUserConfigFolder();
}

#pragma once

#include <juce_core/juce_core.h>

/** Where Halvessa keeps its files on Linux. The bank, the theme file and the user guides live in
    the user's Documents folder (the shared documents folder of other systems); the per-user
    settings live under the XDG configuration folder.

    These folders come from the environment (HOME, XDG_CONFIG_HOME) and the user's
    user-dirs.dirs, whose bytes need not be UTF-8: a home folder named on an older system may
    be Latin-1. Each is read as its bytes stand and carried as a name from the disk is
    (Platform::nameFromDisk): a byte that is not UTF-8 is marked, so hasNonUtf8Bytes sees it in
    every path below the folder and no such path reaches juce::File's own file calls. */
namespace Platform
{
    /** The user's home folder: HOME, else the password database's, as JUCE takes it. An empty
        File when neither names an absolute path. */
    juce::File getHomeFolder();

    /** The user's Documents folder as JUCE resolves it: the first XDG_DOCUMENTS_DIR line of
        ~/.config/user-dirs.dirs that names an existing folder ("$HOME" standing for the home
        folder), else ~/Documents. Read as bytes: JUCE reads a file that is not UTF-8 as
        Windows-1252 and would name another folder. An empty File when no home folder is known. */
    juce::File getDocumentsFolder();

    /** $XDG_CONFIG_HOME when it is an absolute path, else ~/.config. JUCE's own application data
        folder ignores the variable, so every settings file is placed through this. */
    juce::File getUserConfigFolder();
}

#include "platform/Folders.h"

#include <cstdlib>

namespace Platform
{
juce::File getDocumentsFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // JUCE falls back to "~/Documents" unexpanded only when HOME is missing; a relative or
    // empty answer must never become a folder under the current directory.
    if (documents.getFullPathName().startsWithChar ('/') && documents != juce::File ("/"))
        return documents;
    return {};
}

juce::File getUserConfigFolder()
{
    // The XDG base-directory rules say a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"))
        if (xdg[0] == '/')
            return juce::File (juce::CharPointer_UTF8 (xdg));

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    if (home.getFullPathName().startsWithChar ('/'))
        return home.getChildFile (".config");
    return {};
}
}

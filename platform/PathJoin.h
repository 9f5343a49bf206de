#pragma once

#include <juce_core/juce_core.h>

/** A folder and a name joined into the path of the entry of that name inside the folder, the
    name taken as the name it is.

    juce::File::getChildFile reads its text as a path: one that begins with '~' is a home folder
    ("~" the user's, "~root" root's) or, when no user has that name ("~Cold"), a path relative to
    the process's working folder, which in a plug-in is the host's; "." and ".." parts step within
    or out of the folder. Names listed from the disk, typed by the user or stored in a settings
    file or a session are ordinary names on Linux whatever they begin with, so every join of a
    folder and such a name goes through here. Pure functions; any thread. */
namespace Platform
{
    /** folder/name. An empty File when the folder is not an absolute path, or the name is no
        entry name: empty, "." or "..", or holding a '/'. */
    juce::File joinName (const juce::File& folder, const juce::String& name);

    /** The entry a '/'-separated path names below folder, every part a name as joinName takes
        it. An empty File when any part is not (an empty path, a leading, doubled or trailing
        '/', a "." or ".." part), or the folder is not an absolute path. */
    juce::File joinRelativePath (const juce::File& folder, const juce::String& relativePath);
}

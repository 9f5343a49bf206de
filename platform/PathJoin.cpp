#include "platform/PathJoin.h"

namespace Platform
{
namespace
{
    bool isEntryName (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/');
    }

    /** A path from the file system's root: the only kind juce::File's constructor keeps as it
        stands (it expands one that begins with '~' and reads any other against the working folder). */
    bool isRooted (const juce::File& folder)
    {
        return folder.getFullPathName().startsWithChar ('/');
    }
}

juce::File joinName (const juce::File& folder, const juce::String& name)
{
    if (! isRooted (folder) || ! isEntryName (name))
        return {};
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + name);
}

juce::File joinRelativePath (const juce::File& folder, const juce::String& relativePath)
{
    if (! isRooted (folder) || relativePath.isEmpty())
        return {};

    // Every part is checked before anything is joined: the whole path names an entry, or nothing.
    juce::StringArray parts;
    parts.addTokens (relativePath, "/", {});
    for (const auto& part : parts)
        if (! isEntryName (part))
            return {};
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + relativePath);
}
}

#include "platform/PathJoin.h"

#include <cstring>

namespace Platform
{
namespace
{
    bool isEntryName (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/');
    }

    /** The same for a part of a '/'-separated path: its first length bytes, holding no '/'. */
    bool isEntryName (const char* part, size_t length)
    {
        const bool isDots = part[0] == '.' && (length == 1 || (length == 2 && part[1] == '.'));
        return length > 0 && ! isDots;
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
    // In place: the browser joins the path of every folder it lists, and a chain thousands of
    // folders deep has as many parts in each.
    for (const auto* part = relativePath.toRawUTF8();;)
    {
        const auto* end = std::strchr (part, '/');
        const auto length = end != nullptr ? (size_t) (end - part) : std::strlen (part);
        if (! isEntryName (part, length))
            return {};
        if (end == nullptr)
            break;
        part = end + 1;
    }
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + relativePath);
}
}

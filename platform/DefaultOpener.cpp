/*
 * Opens a file, folder or web address by first turning it into a URI that passes checks, then
 * handing it to a launcher: the one installed by setUriLauncher, else GIO's default-handler
 * launch. A refused input yields an empty URI, which launch turns into false without calling any
 * launcher. The launcher is one function-local static shared by every call.
 */
#include "platform/DefaultOpener.h"

#include "platform/DiskNames.h"

#include <gio/gio.h>
#include <sys/stat.h>

namespace Platform
{
namespace
{
    bool launchWithGio (const juce::String& uri)
    {
        GError* error = nullptr;
        // No launch context is passed; the result alone decides the return value.
        const bool launched = g_app_info_launch_default_for_uri (uri.toRawUTF8(), nullptr, &error) != FALSE;
        // The error details are dropped; callers see only the bool.
        if (error != nullptr)
            g_error_free (error);
        return launched;
    }

    UriLauncher& getLauncher()
    {
        static UriLauncher launcher;
        return launcher;
    }

    bool launch (const juce::String& uri)
    {
        if (uri.isEmpty())
            return false;
        // An empty std::function tests false, so installing an empty one falls back to GIO.
        if (auto& custom = getLauncher())
            return custom (uri);
        return launchWithGio (uri);
    }

    bool hasWhiteSpaceOrControl (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            // Refuses space and the C0 controls, DEL, the C1 controls, and anything else JUCE
            // counts as white space.
            if (c <= 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || juce::CharacterFunctions::isWhitespace (c))
                return true;
        }
        return false;
    }
}

void setUriLauncher (UriLauncher launcher)
{
    getLauncher() = std::move (launcher);
}

juce::String makeOpenableFileUri (const juce::File& fileOrFolder)
{
    const auto path = pathForDisk (fileOrFolder);
    struct stat info {};
    // Only an absolute path to an existing entry passes; stat follows links, so a link to a folder
    // counts as a folder.
    if (path.empty() || path.front() != '/' || ::stat (path.c_str(), &info) != 0)
        return {};

    constexpr mode_t anyExecuteBit = S_IXUSR | S_IXGRP | S_IXOTH;
    // Folders pass; a regular file passes only with no execute bit, so mode 0644 passes and 0755
    // is refused, as are pipes, devices and sockets.
    if (! S_ISDIR (info.st_mode) && (! S_ISREG (info.st_mode) || (info.st_mode & anyExecuteBit) != 0))
        return {};

    GFile* file = g_file_new_for_path (path.c_str());
    char* uri = g_file_get_uri (file);
    juce::String result (juce::CharPointer_UTF8 (uri != nullptr ? uri : ""));
    g_free (uri);
    g_object_unref (file);
    return result;
}

juce::String makeOpenableWebUri (const juce::String& address)
{
    if (hasWhiteSpaceOrControl (address))
        return {};

    const auto lower = address.toLowerCase();
    const auto schemeLength = lower.startsWith ("https://") ? 8 : (lower.startsWith ("http://") ? 7 : 0);
    if (schemeLength == 0)
        return {};

    const auto host = address.substring (schemeLength).upToFirstOccurrenceOf ("/", false, false)
                                                      .upToFirstOccurrenceOf ("?", false, false)
                                                      .upToFirstOccurrenceOf ("#", false, false);
    if (host.isEmpty() || host.startsWithChar ('@') || host.startsWithChar (':'))
        return {};
    // The address is returned as given, not lowercased.
    return address;
}

bool openFileOrFolder (const juce::File& fileOrFolder)
{
    return launch (makeOpenableFileUri (fileOrFolder));
}

bool openWebAddress (const juce::String& address)
{
    return launch (makeOpenableWebUri (address));
}
}

/*
 * Checks that the entry exists, without following links, then hands its disk path to GIO's
 * g_file_trash and reports either GIO's message or a fixed text on failure.
 */
#include "platform/Trash.h"

#include "platform/DiskNames.h"

#include <gio/gio.h>
#include <sys/stat.h>

namespace Platform
{
bool moveToTrash (const juce::File& entry, juce::String* errorMessage)
{
    const auto path = pathForDisk (entry);
    struct stat info {};
    // lstat, so a dangling link still counts as present and is trashed itself.
    if (path.empty() || ::lstat (path.c_str(), &info) != 0)
    {
        if (errorMessage != nullptr)
            *errorMessage = "No such file or folder";
        return false;
    }

    GFile* file = g_file_new_for_path (path.c_str());
    GError* error = nullptr;
    const bool trashed = g_file_trash (file, nullptr, &error) != FALSE;

    if (! trashed && errorMessage != nullptr)
        *errorMessage = error != nullptr ? juce::String (juce::CharPointer_UTF8 (error->message)) : juce::String ("Cannot move to the Trash");

    // GIO leaves the error null on success.
    if (error != nullptr)
        g_error_free (error);
    g_object_unref (file);
    return trashed;
}
}

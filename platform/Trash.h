#pragma once

#include <juce_core/juce_core.h>

/** The freedesktop.org Trash, through GIO: a trashed preset or folder carries its restore
    information and can be put back from the file manager. Nothing here ever erases. */
namespace Platform
{
    /** Moves the entry (file, folder or link itself) to the Trash. False, with GIO's message in
        errorMessage when given, when the entry is missing or the Trash cannot take it (for
        example a file system without a trash folder); the entry then stays where it was. */
    bool moveToTrash (const juce::File& entry, juce::String* errorMessage = nullptr);
}

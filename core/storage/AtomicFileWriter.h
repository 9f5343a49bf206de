#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

namespace storage
{
    /** The one routine every preset file is written through, so no half-written preset ever takes
        a preset's name: the document is encoded in memory, written to a temporary file beside the
        target, flushed to disk, checked for size and then renamed over the target in one step.
        A writer killed at any moment leaves the old file or the new one, whole. */

    /** The start-up message for a Default preset that could not be written, given why the write
        failed (a writer's reason, WriteFailures.h). */
    StatusMessage describeDefaultWriteProblem (const juce::File& defaultFile, const juce::String& reason);

    /** The binary container of a preset file and a session state: magic "VC2!", little-endian
        length of the text, the XML text as XmlElement writes it by default (declaration, CR LF
        line ends, two-space indents, attributes wrapped at 60 columns), a zero byte. */
    juce::MemoryBlock encodePresetContainer (const juce::XmlElement& document);

    /** Writes the document to the target through a temporary file named after the target with
        "_temp" and a hexadecimal number, which an interrupted save may leave behind. On failure
        the target is as it was, no temporary file remains, and the result's error message says
        why, as WriteFailures.h words it (a locked file or folder, a full or read-only disk, a
        path that is not UTF-8, which nothing here could name by its own bytes). A folder
        without write bits (Platform::isLockedFolder) takes nothing, also when root asks. The
        new file's last-write time always differs from the replaced one's, however soon after
        it comes, so a change check by file time sees every save. */
    juce::Result writePresetXmlAtomically (const juce::File& target, const juce::XmlElement& document);

    /** The same for raw bytes: the routine behind the preset writer and the theme file. A hidden
        temporary file (a leading dot) keeps an interrupted write out of the file manager's view. */
    juce::Result writeFileAtomically (const juce::File& target, const void* data, size_t numBytes, bool hiddenTemporary = false);

    /** The same for a file that must not exist yet: a failure, touching nothing, when anything has
        the target's name (also when it appears while the bytes are written). The temporary file
        is hidden. */
    juce::Result writeNewFileAtomically (const juce::File& target, const void* data, size_t numBytes);

    /** The preset name of a file: its name up to the last '.', when that '.' is not the first
        character; else the whole name. */
    juce::String getPresetNameFromFile (const juce::File& file);
}

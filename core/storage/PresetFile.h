#pragma once

#include "core/storage/PresetSnapshot.h"

#include <juce_core/juce_core.h>

#include <memory>

class ParameterRangeLookup;

namespace storage
{
    /** Preset files: an XML document (root "HLVS" with "fmt", one PARAM per value, EXTRA entries for
        name, description and tags) inside the binary container the session state also uses, in a
        file named after the preset with the extension ".HalvessaPreset". */
    namespace PresetKeys
    {
        extern const juce::String name;  // "vx_halvesa_presetname": written, never read back
        extern const juce::String note;  // "vx_halvesa_presetnote"
        extern const juce::String tags;  // "vx_halvesa_presettags"
    }

    namespace PresetFileLimits
    {
        /** Larger files are refused before they are read: a preset is a few kilobytes, and the
            bank's index thread reads every file it finds. */
        constexpr juce::int64 maxFileBytes = 4 * 1024 * 1024;
    }

    /** Builds the document for a snapshot: values with the processor's decimals when ranges are
        given, else the shortest faithful number text; the given editor width (when above 0) as
        the last EXTRA entry. */
    std::unique_ptr<juce::XmlElement> makePresetDocument (const PresetSnapshot& snapshot,
                                                          const ParameterRangeLookup* ranges,
                                                          int editorWidth);

    /** Writes the snapshot to the target atomically, creating its folder when missing. Ranges
        given (the processor's) write each value with its parameter's decimals. Writing the
        Default keeps the editor width it stores. The target's name is not checked here, but a
        path holding a name that is not UTF-8 (Platform::hasNonUtf8Bytes) is never written. A
        failure says why (WriteFailures.h). */
    juce::Result writePresetFile (const juce::File& target, const PresetSnapshot& snapshot, const ParameterRangeLookup* ranges);

    /** The document of a preset file, or nullptr: missing, a folder, unreadable (also a file
        nobody may read, when root asks), a path holding a name that is not UTF-8, empty, larger
        than the limit, nested too deep, or not a container. */
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

    /** The same, with why it gives nothing in problem (empty when it reads), as the clause that
        follows "could not read <the file>:". A caller that tells the user takes the reason from
        the read it made: reading a damaged file again takes as long again, and a file changed
        meanwhile would be described as it is now. */
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file, juce::String& problem);

    /** Reads a preset file into out. False, with out untouched, when the file cannot be read or its
        root is not exactly "HLVS". The name comes from the file name. True also when no value was
        read. */
    bool readPresetFile (const juce::File& file, PresetSnapshot& out);

    /** The same, with why it is false in problem (readPresetXml's reasons, and that the file is
        no preset of this product). */
    bool readPresetFile (const juce::File& file, PresetSnapshot& out, juce::String& problem);

    /** The current ID of a parameter that was stored under an older ID; the ID itself otherwise.
        No ID has been renamed yet, so the table is empty; session restore uses it too. */
    juce::String resolveParameterAlias (const juce::String& id);

    /** Rewrites only the description and tags of a preset file, keeping everything else; a
        failure says why. */
    juce::Result updatePresetNoteAndTags (const juce::File& file, const juce::String& description, const juce::StringArray& tags);

    /** Sets the value of the first EXTRA child with this id (removing later duplicates), or
        appends one. */
    void setExtraValue (juce::XmlElement& root, const juce::String& key, const juce::String& value);
    void setExtraIntValue (juce::XmlElement& root, const juce::String& key, int value);

    /** The editor width stored in the Default, or 0 when none (missing file, no entry, a value
        outside BankLimits). */
    int readDefaultEditorWidth();

    /** Stores the width in the Default, creating a width-only Default when there is none; a
        failure says why. */
    juce::Result storeEditorWidthInDefault (int width);

    /** The Default's description when it holds only a width. */
    extern const juce::String widthOnlyDefaultNote;
}

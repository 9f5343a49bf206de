#pragma once

#include <juce_core/juce_core.h>

namespace storage
{
    /** The rules a preset or folder name, a tag list and a description must meet, each with the
        message the bank shows, and the cleaning of names and tags that arrive from outside. Pure
        functions. Every message starts in lower case; a caller that starts a line with one passes
        it through capitaliseFirst. */
    namespace TextLimits
    {
        /** Name bytes left once the extension is added: 242 keeps a full preset path inside the
            classic 260-character limit of the other platforms' file APIs. */
        constexpr int nameBytesBeforeExtension = 242;
        constexpr int maxTagCharacters = 24;
        constexpr int maxTags = 12;
        constexpr int maxDescriptionCharacters = 200;
        /** Names that come from outside are cut to this many UTF-8 bytes. */
        constexpr int maxSanitisedNameBytes = 1024;
    }

    /** Empty when the name is acceptable for a preset, else the first failing rule: the folder
        rules, then no name an interrupted save leaves behind (the lists would hide it). */
    juce::String validatePresetName (const juce::String& name);
    /** Empty when the name is acceptable for a folder, else the first failing rule. */
    juce::String validateFolderName (const juce::String& name);
    /** Empty when the tag is acceptable, else the first failing rule. */
    juce::String validateTag (const juce::String& tag);
    /** Empty when the comma-separated list is acceptable, else the first problem found. */
    juce::String validateTagList (const juce::String& text);
    /** Empty up to 200 characters (trimmed), else how far over the description is. */
    juce::String describeDescriptionOverflow (const juce::String& description);
    /** Empty when the description can be stored, else why not: a broken character, or the
        overflow. */
    juce::String validateDescription (const juce::String& description);

    /** Splits at every comma; parts trimmed, empty parts dropped. */
    juce::StringArray splitTags (const juce::String& text);
    /** Joined with ", " after splitting again, so a tag that holds a comma becomes two. */
    juce::String joinTags (const juce::StringArray& tags);

    /** Drops control and bidirectional-override characters, trims, and cuts to 1024 UTF-8 bytes
        at a character boundary. For names from the session state and the bank's stepping. */
    juce::String sanitisePresetName (const juce::String& text);

    /** The first character in upper case, the rest unchanged. */
    juce::String capitaliseFirst (const juce::String& text);

    /** The text in double quotes, as the bank's messages name a preset, folder or tag. */
    juce::String quoted (const juce::String& text);

    /** True for the name (without extension) an interrupted atomic save leaves behind:
        "<name>_temp" followed by 1 to 8 lower-case hexadecimal digits. */
    bool isTemporarySaveName (const juce::String& nameWithoutExtension);

    /** The name the atomic writer gives its temporary file (before the extension): the one
        place that naming is made, so that isTemporarySaveName always recognises it. */
    juce::String makeTemporarySaveName (const juce::String& nameWithoutExtension, juce::uint32 number);

    /** A file the bank's lists and index show as a preset: the preset extension (in any case),
        not hidden (no leading dot), and not a file an interrupted save left behind. Folders
        are never temporary files, whatever their names. */
    bool isListedPresetFileName (const juce::String& fileName);

    /** True when the text holds a code point below U+0020. */
    bool containsControlCharacter (const juce::String& text);

    /** True when the text holds a code point U+D800 ... U+DFFF: half of a UTF-16 pair, no
        character at all. JUCE takes any bytes for UTF-8, so a typed or pasted text can bring
        one. Names listed from the disk carry their bytes that are not UTF-8 in such code points
        (Platform::nameFromDisk), so only text the user typed is refused for it. */
    bool containsBrokenCharacter (const juce::String& text);

    /** UTF-8 length of a text in bytes. */
    int getUtf8ByteLength (const juce::String& text);
}

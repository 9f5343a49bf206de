/*
 * Checks names, tags and descriptions against TextLimits and returns either an empty string or a
 * lower-case message for the first rule that fails. It also cleans names and tag lists that arrive
 * from outside. Preset names run the folder rules first and then refuse the temporary-save
 * pattern. Tag lists are split, then checked for count, for each tag, and for duplicates that
 * differ only in case. makeTemporarySaveName and isTemporarySaveName share one marker and digit
 * limit, so the names the writer gives and the names the filter hides agree;
 * isListedPresetFileName builds on the latter.
 */
#include "core/storage/TextRules.h"

#include "core/ParameterIds.h"

namespace storage
{
namespace
{
    // Only 'a' to 'z' are shifted; every other code point passes unchanged, so an accented letter
    // stays lower case.
    juce::String toUpperAscii (const juce::String& text)
    {
        juce::String result;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            result << juce::String::charToString ((c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c);
        }
        return result;
    }

    // An exact match on text that is already upper-cased: CON matches, CONSOLE does not.
    bool isReservedDeviceName (const juce::String& upper)
    {
        static const juce::StringArray reserved { "CON", "PRN", "AUX", "NUL",
                                                  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
                                                  "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
        return reserved.contains (upper);
    }

    juce::String plural (int n)
    {
        return n == 1 ? "" : "s";
    }

    // The C0 and C1 controls plus the listed bidirectional formatting characters; ordinary letters
    // and spaces are kept.
    bool isDroppedFromNames (juce::juce_wchar c)
    {
        return c <= 0x1f
            || (c >= 0x7f && c <= 0x9f)
            || c == 0x061c                      // Arabic letter mark
            || c == 0x200e || c == 0x200f       // left-to-right and right-to-left marks
            || (c >= 0x202a && c <= 0x202e)     // embeddings and overrides
            || (c >= 0x2066 && c <= 0x2069)     // isolates
            || c == 0xfeff;                     // byte order mark
    }
}

bool containsControlCharacter (const juce::String& text)
{
    // Only code points below U+0020; DEL and the C1 range pass here, unlike in isDroppedFromNames.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20)
            return true;
    return false;
}

bool containsBrokenCharacter (const juce::String& text)
{
    constexpr juce::juce_wchar firstSurrogate = 0xd800, lastSurrogate = 0xdfff;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= firstSurrogate && *p <= lastSurrogate)
            return true;
    return false;
}

int getUtf8ByteLength (const juce::String& text)
{
    return (int) text.getNumBytesAsUTF8();
}

juce::String validateFolderName (const juce::String& name)
{
    // Every rule checks the trimmed name, so leading and trailing blanks are neither refused nor
    // counted.
    const auto t = name.trim();
    if (t.isEmpty())
        return "the name is empty.";

    // Checked before length and the other rules, so a name that breaks several gets this message.
    if (t.containsAnyOf ("/\\:*?\"<>|"))
        return "names cannot contain  / \\ : * ? \" < > |";

    // A limit in UTF-8 bytes, not characters: an extension of 7 bytes would leave 235 bytes, room
    // for 117 two-byte letters.
    const auto limit = TextLimits::nameBytesBeforeExtension - getUtf8ByteLength (ProductInfo::presetExtension);
    if (getUtf8ByteLength (t) > limit)
        return "that name is too long (the limit is " + juce::String (limit)
             + " bytes - accented or emoji characters cost 2-4 bytes each).";

    if (containsControlCharacter (t))
        return "names cannot contain control characters.";
    if (containsBrokenCharacter (t))
        return "the name holds a broken character (a faulty copy and paste can leave one) that no file name can store. "
               "Type the name again.";
    if (t.startsWithChar ('.'))
        return "a leading dot makes a hidden file the browser cannot show.";
    if (t.endsWithChar ('.'))
        return "names cannot end with a dot.";

    // Device names are ASCII; upper-casing only ASCII keeps the test free of the host's locale.
    const auto u = toUpperAscii (t);
    // Also tests the part before the first dot: "nul.txt" becomes NUL.TXT, whose base NUL is
    // refused.
    const auto b = u.upToFirstOccurrenceOf (".", false, false).trim();
    if (isReservedDeviceName (u) || isReservedDeviceName (b))
        return "that name is reserved on Windows.";

    return {};
}

juce::String validatePresetName (const juce::String& name)
{
    if (auto problem = validateFolderName (name); problem.isNotEmpty())
        return problem;

    // The lists and the index hide what an interrupted save leaves behind; a preset saved
    // under such a name would vanish from view the moment it was made. A save never leaves a
    // folder behind, so folders may carry such names.
    if (isTemporarySaveName (name.trim()))
        return "a name ending in \"_temp\" and a short hexadecimal number is what an interrupted save leaves "
               "behind, and the browser hides it. Pick another name.";

    return {};
}

juce::String validateTag (const juce::String& tag)
{
    // The length limit below counts code points, as String::length does, not bytes.
    const auto t = tag.trim();
    if (t.isEmpty())
        return "a tag cannot be empty.";
    if (t.containsChar (','))
        return "a tag cannot contain a comma - the comma is what separates one tag from the next.";
    if (containsControlCharacter (t))
        return "a tag cannot contain control characters.";
    if (containsBrokenCharacter (t))
        return "a tag cannot hold a broken character (a faulty copy and paste can leave one). Type the tag again.";
    if (t.startsWithChar ('#'))
        return "a tag cannot start with # - typing #warm in the search box means \"the tag warm\", "
               "so a tag that started with one could never be searched for.";

    // A 27-character tag gives over 3 and the words "3 characters too long"; plural adds the s for
    // every count but 1.
    const auto over = t.length() - TextLimits::maxTagCharacters;
    if (over > 0)
        return "that tag is " + juce::String (over) + " character" + plural (over)
             + " too long (the limit is " + juce::String (TextLimits::maxTagCharacters) + ").";
    return {};
}

juce::String validateTagList (const juce::String& text)
{
    // Empty pieces are dropped, so "a,,b" counts as two tags.
    const auto tags = splitTags (text);
    if (tags.size() > TextLimits::maxTags)
        return "that is " + juce::String (tags.size()) + " tags; the limit is " + juce::String (TextLimits::maxTags) + ".";

    for (int i = 0; i < tags.size(); ++i)
    {
        const auto problem = validateTag (tags[i]);
        if (problem.isNotEmpty())
            return problem;

        // Each tag is compared with every earlier one, and the later tag is named first. The list
        // never exceeds maxTags here, because longer lists are refused above.
        for (int j = 0; j < i; ++j)
            if (tags[j].equalsIgnoreCase (tags[i]))
                return "\"" + tags[i] + "\" and \"" + tags[j] + "\" are the same tag (case does not make two). Remove one.";
    }
    return {};
}

juce::String describeDescriptionOverflow (const juce::String& description)
{
    // Counts trimmed code points: 205 gives over 5, and exactly 200 returns empty.
    const auto over = description.trim().length() - TextLimits::maxDescriptionCharacters;
    if (over <= 0)
        return {};
    return "description is " + juce::String (over) + " character" + plural (over)
         + " over; the strip shows " + juce::String (TextLimits::maxDescriptionCharacters) + ".";
}

juce::String validateDescription (const juce::String& description)
{
    // The broken-character check comes first, so only that message is given even when the text is
    // also too long.
    if (containsBrokenCharacter (description))
        return "the description holds a broken character (a faulty copy and paste can leave one) that cannot be stored. "
               "Type that part again.";
    return describeDescriptionOverflow (description);
}

juce::StringArray splitTags (const juce::String& text)
{
    juce::StringArray parts;
    // With no quote characters given, a comma inside quotes still splits.
    parts.addTokens (text, ",", {});
    juce::StringArray tags;
    for (const auto& part : parts)
    {
        const auto t = part.trim();
        if (t.isNotEmpty())
            tags.add (t);
    }
    return tags;
}

juce::String joinTags (const juce::StringArray& tags)
{
    // Joining with commas and splitting again trims each tag and drops empty ones: "a", " ", "b,c"
    // become "a, b, c".
    return splitTags (tags.joinIntoString (",")).joinIntoString (", ");
}

juce::String sanitisePresetName (const juce::String& text)
{
    juce::String kept;
    // The input's byte count is an upper bound, since characters are only ever dropped.
    kept.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isDroppedFromNames (*p))
            kept << juce::String::charToString (*p);

    // Trimming after the drop also removes blanks that only became leading or trailing once
    // controls were taken out.
    kept = kept.trim();
    if (getUtf8ByteLength (kept) <= TextLimits::maxSanitisedNameBytes)
        return kept;

    auto start = kept.getCharPointer();
    auto end = start;
    size_t bytes = 0;
    // Walks whole code points and adds each one's UTF-8 size, stopping before the one that would
    // pass the limit, so no character is split. At 1023 bytes, a 3-byte character that follows is
    // left out.
    while (! end.isEmpty())
    {
        const auto charBytes = juce::CharPointer_UTF8::getBytesRequiredFor (*end);
        if (bytes + charBytes > (size_t) TextLimits::maxSanitisedNameBytes)
            break;
        bytes += charBytes;
        ++end;
    }
    return juce::String (start, end);
}

juce::String capitaliseFirst (const juce::String& text)
{
    if (text.isEmpty())
        return text;
    // text[0] is a whole code point, so a multi-byte first letter is upper-cased intact.
    return juce::String::charToString (juce::CharacterFunctions::toUpperCase (text[0])) + text.substring (1);
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

namespace
{
    constexpr const char* temporaryMarker = "_temp";
    constexpr int temporaryMarkerLength = 5;
    constexpr int maxTemporaryHexDigits = 8; // the writer's random 32-bit number
}

juce::String makeTemporarySaveName (const juce::String& nameWithoutExtension, juce::uint32 number)
{
    // Widening to int64 keeps numbers above 0x7fffffff from printing as negative, so the hex part
    // stays within the 8 digits isTemporarySaveName accepts.
    return nameWithoutExtension + temporaryMarker + juce::String::toHexString ((juce::int64) number);
}

bool isTemporarySaveName (const juce::String& nameWithoutExtension)
{
    // The last marker is tested, so "a_temp_temp1f" checks "1f". When i is below 1, the name has
    // no marker or begins with it, as in "_temp3", and is refused.
    const auto i = nameWithoutExtension.lastIndexOf (temporaryMarker);
    if (i < 1)
        return false;

    const auto rest = nameWithoutExtension.substring (i + temporaryMarkerLength);
    // Only lower-case hex passes, so "Pad_tempFF" counts as an ordinary name.
    return rest.length() >= 1 && rest.length() <= maxTemporaryHexDigits && rest.containsOnly ("0123456789abcdef");
}

bool isListedPresetFileName (const juce::String& fileName)
{
    // A leading dot refuses the file whatever its extension; the extension test ignores case.
    if (fileName.startsWithChar ('.') || ! fileName.endsWithIgnoreCase (ProductInfo::presetExtension))
        return false;
    // Drops presetExtensionLength characters, so that count has to match the extension's length
    // for the rest to be the bare name.
    return ! isTemporarySaveName (fileName.dropLastCharacters (ProductInfo::presetExtensionLength));
}
}

/*
 * Builds status messages that carry one marked span, the user's name, as a start and length in
 * code points, and shortens only that span. ofName and ofQuotedName set the mark. operator+ shifts
 * the mark when the marked part is on the right and keeps the longer of two names.
 * withNameShortenedTo cuts inside the mark at places CodePoints::isCutAllowedAt allows. Mixed-type
 * operators first wrap the plain side in an unmarked message; equality and streaming use the text
 * alone.
 */
#include "core/storage/StatusMessage.h"

#include "core/storage/TextRules.h"
#include "core/storage/CodePoints.h"

#include <ostream>

StatusMessage::StatusMessage (const juce::String& textToUse, int nameStartToUse, int nameLengthToUse)
    : text (textToUse), nameStart (nameStartToUse), nameLength (nameLengthToUse)
{
}

StatusMessage StatusMessage::ofName (const juce::String& name)
{
    return { name, 0, name.length() };
}

StatusMessage StatusMessage::ofQuotedName (const juce::String& name)
{
    const auto quoted = storage::quoted (name);
    // The name is located by search in the quoted text: for ab, the quoted text has it at index 1
    // with length 2. jmax turns an indexOf result of -1 into 0.
    return { quoted, juce::jmax (0, quoted.indexOf (name)), name.length() };
}

juce::String StatusMessage::withNameShortenedTo (int charactersKept) const
{
    // Also returns the whole text when there is no mark, since nameLength is then 0 and any
    // non-negative count reaches it.
    if (charactersKept >= nameLength)
        return text;

    const auto name = getName();
    // The head takes the odd character: keeping 5 gives head 3 and tail 2, and keeping 0 or less
    // gives 0 and 0.
    const auto headWanted = (juce::jmax (0, charactersKept) + 1) / 2;
    const auto tailWanted = juce::jmax (0, charactersKept) / 2;

    // Each cut moves outwards to where it may fall; one that would leave its side empty (a
    // first character longer than the room, as a syllable in jamo) moves inwards instead.
    auto headEnd = headWanted;
    while (! CodePoints::isCutAllowedAt (name, headEnd))
        --headEnd;
    if (headEnd == 0 && headWanted > 0)
        for (headEnd = headWanted; ! CodePoints::isCutAllowedAt (name, headEnd);)
            ++headEnd;

    // Counted within the name, not the text: a 10-character name kept to 4 gives tailWanted 2 and
    // tailStart 8.
    auto tailStart = nameLength - tailWanted;
    while (! CodePoints::isCutAllowedAt (name, tailStart))
        ++tailStart;
    if (tailStart == nameLength && tailWanted > 0)
        for (tailStart = nameLength - tailWanted; ! CodePoints::isCutAllowedAt (name, tailStart);)
            --tailStart;

    // Cuts that meet or cross would remove nothing, so the message stays whole rather than gaining
    // an ellipsis.
    if (headEnd >= tailStart)
        return text;

    // The text around the name is copied whole. Blanks beside the ellipsis are trimmed, so fewer
    // name characters than charactersKept may remain.
    return text.substring (0, nameStart) + name.substring (0, headEnd).trimEnd() + juce::String::charToString (ellipsis)
         + name.substring (tailStart).trimStart() + text.substring (nameStart + nameLength);
}

StatusMessage operator+ (const StatusMessage& first, const StatusMessage& second)
{
    const auto text = first.text + second.text;
    // The second mark moves right by the first text's length; on equal lengths the first mark
    // stays. An unmarked "Saved " plus a 4-character name marked at 1 gives start 7, length 4.
    if (second.nameLength > first.nameLength)
        return { text, first.text.length() + second.nameStart, second.nameLength };
    return { text, first.nameStart, first.nameLength };
}

// The plain side becomes an unmarked message of length 0, so the marked side's mark always
// survives the join.
StatusMessage operator+ (const StatusMessage& first, const juce::String& second) { return first + StatusMessage (second); }
StatusMessage operator+ (const StatusMessage& first, const char* second) { return first + StatusMessage (second); }
StatusMessage operator+ (const juce::String& first, const StatusMessage& second) { return StatusMessage (first) + second; }
StatusMessage operator+ (const char* first, const StatusMessage& second) { return StatusMessage (first) + second; }

// Two messages with different marks compare equal here when their text matches; isSameMessage also
// compares the marks.
bool operator== (const StatusMessage& first, const StatusMessage& second) { return first.getText() == second.getText(); }
bool operator== (const StatusMessage& first, const juce::String& second) { return first.getText() == second; }
bool operator== (const StatusMessage& first, const char* second) { return first.getText() == second; }
bool operator== (const juce::String& first, const StatusMessage& second) { return first == second.getText(); }
bool operator== (const char* first, const StatusMessage& second) { return second.getText() == first; }
bool operator!= (const StatusMessage& first, const StatusMessage& second) { return ! (first == second); }
bool operator!= (const StatusMessage& first, const juce::String& second) { return ! (first == second); }
bool operator!= (const StatusMessage& first, const char* second) { return ! (first == second); }
bool operator!= (const juce::String& first, const StatusMessage& second) { return ! (first == second); }
bool operator!= (const char* first, const StatusMessage& second) { return ! (first == second); }

std::ostream& operator<< (std::ostream& stream, const StatusMessage& message)
{
    return stream << message.getText();
}

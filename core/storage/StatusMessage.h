#pragma once

#include <juce_core/juce_core.h>

#include <iosfwd>

/** A status message that knows where the user's name in it sits: a preset's, folder's or tag's
    name, the one part of the message that may be shortened (in the middle, with an ellipsis)
    where the message does not fit, while its fixed words stay whole. A name is marked where it
    enters the message (ofName, ofQuotedName), and the mark follows it through the message's
    own operator+; a message made from a plain String marks nothing. Whatever takes the message
    as a String gets its whole text. When two marked parts are joined, the longer name keeps the
    mark: it is the one that may need shortening. */
class StatusMessage
{
public:
    StatusMessage() = default;
    StatusMessage (const juce::String& textToUse) : text (textToUse) {}
    StatusMessage (const char* textToUse) : text (textToUse) {}

    /** A user's name as a message shows it, marked. */
    static StatusMessage ofName (const juce::String& name);

    /** The name in the quotes messages put around names (storage::quoted); only the name
        inside them is marked. */
    static StatusMessage ofQuotedName (const juce::String& name);

    const juce::String& getText() const noexcept { return text; }
    operator const juce::String&() const noexcept { return text; }
    bool isEmpty() const noexcept { return text.isEmpty(); }
    bool isNotEmpty() const noexcept { return text.isNotEmpty(); }
    void clear() { *this = {}; }

    /** The marked name; empty without one. */
    juce::String getName() const { return text.substring (nameStart, nameStart + nameLength); }
    /** Characters (code points) of the marked name; 0 without one. */
    int getNameLength() const noexcept { return nameLength; }

    /** The text with the name cut to at most charactersKept of its characters: its start and
        its end (the end's half rounded down) joined by an ellipsis, the cut moved so that it
        tears no character from its marks or joiners, and blanks beside the ellipsis dropped.
        The whole text when the name is that short or there is none. */
    juce::String withNameShortenedTo (int charactersKept) const;

    /** The same text with the same name marked (the operators compare the text alone). */
    bool isSameMessage (const StatusMessage& other) const noexcept
    {
        return nameStart == other.nameStart && nameLength == other.nameLength && text == other.text;
    }

    /** The ellipsis that stands for the characters cut out. */
    static constexpr juce::juce_wchar ellipsis = 0x2026;

private:
    StatusMessage (const juce::String& textToUse, int nameStartToUse, int nameLengthToUse);

    friend StatusMessage operator+ (const StatusMessage& first, const StatusMessage& second);

    juce::String text;
    int nameStart = 0, nameLength = 0; // in characters (code points), as juce::String indexes
};

StatusMessage operator+ (const StatusMessage& first, const StatusMessage& second);
StatusMessage operator+ (const StatusMessage& first, const juce::String& second);
StatusMessage operator+ (const StatusMessage& first, const char* second);
StatusMessage operator+ (const juce::String& first, const StatusMessage& second);
StatusMessage operator+ (const char* first, const StatusMessage& second);

// Messages compare by their text alone.
bool operator== (const StatusMessage& first, const StatusMessage& second);
bool operator== (const StatusMessage& first, const juce::String& second);
bool operator== (const StatusMessage& first, const char* second);
bool operator== (const juce::String& first, const StatusMessage& second);
bool operator== (const char* first, const StatusMessage& second);
bool operator!= (const StatusMessage& first, const StatusMessage& second);
bool operator!= (const StatusMessage& first, const juce::String& second);
bool operator!= (const StatusMessage& first, const char* second);
bool operator!= (const juce::String& first, const StatusMessage& second);
bool operator!= (const char* first, const StatusMessage& second);

std::ostream& operator<< (std::ostream& stream, const StatusMessage& message);

#include "core/storage/XmlReading.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace storage
{
namespace
{
    // A value with fewer references costs the framework's parser little, and is left to it.
    constexpr int manyReferences = 64;
    constexpr const char* placeholderStem = "halvessa-decoded-value-";

    // The longest numeric references the framework reads, and the characters it would write
    // as such: nothing for U+0000, no valid text for surrogates and what lies past U+10FFFF.
    constexpr int maxHexDigits = 8, maxDecimalDigits = 12;
    constexpr juce::int64 lastCodePoint = 0x10ffff, firstSurrogate = 0xd800, lastSurrogate = 0xdfff;

    bool startsWith (const char* p, const char* end, const char* prefix)
    {
        const auto length = std::strlen (prefix);
        return (size_t) (end - p) >= length && std::memcmp (p, prefix, length) == 0;
    }

    bool startsWithIgnoringCase (const char* p, const char* end, const char* prefix)
    {
        const auto length = std::strlen (prefix);
        if ((size_t) (end - p) < length)
            return false;
        for (size_t i = 0; i < length; ++i)
            if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) p[i]) != (juce::juce_wchar) prefix[i])
                return false;
        return true;
    }

    /** Just past the first closing after p, or nullptr when there is none. */
    const char* findPast (const char* p, const char* end, const char* closing)
    {
        for (; p != end; ++p)
            if (startsWith (p, end, closing))
                return p + std::strlen (closing);
        return nullptr;
    }

    /** Writes the character of the reference that starts just after its '&' and steps past it;
        false for a reference the framework reads in its own way. */
    bool decodeReference (const char*& p, const char* end, juce::MemoryOutputStream& out)
    {
        for (const auto& [name, character] : { std::pair { "amp;", '&' }, std::pair { "quot;", '"' }, std::pair { "apos;", '\'' },
                                               std::pair { "lt;", '<' }, std::pair { "gt;", '>' } })
            if (startsWithIgnoringCase (p, end, name))
            {
                p += std::strlen (name);
                out.writeByte (character);
                return true;
            }

        if (p == end || *p != '#')
            return false;
        ++p;
        const bool hex = p != end && (*p == 'x' || *p == 'X');
        if (hex)
            ++p;

        juce::int64 code = 0;
        int digits = 0;
        for (; p != end && *p != ';'; ++p, ++digits)
        {
            const auto c = (juce::juce_wchar) (unsigned char) *p;
            const auto value = hex ? juce::CharacterFunctions::getHexDigitValue (c) : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);
            if (value < 0 || digits == (hex ? maxHexDigits : maxDecimalDigits))
                return false;
            code = code * (hex ? 16 : 10) + value;
        }
        if (p == end || digits == 0 || code < 1 || code > lastCodePoint || (code >= firstSurrogate && code <= lastSurrogate))
            return false;
        ++p;
        out << juce::String::charToString ((juce::juce_wchar) code);
        return true;
    }

    /** The value between its quotes, decoded; false when it holds a reference the framework
        reads in its own way. */
    bool decodeValue (const char* p, const char* end, juce::String& decoded)
    {
        juce::MemoryOutputStream out ((size_t) (end - p));
        while (p != end)
        {
            const auto* run = p;
            while (p != end && *p != '&')
                ++p;
            out.write (run, (size_t) (p - run));
            if (p == end)
                break;
            if (! decodeReference (++p, end, out))
                return false;
        }
        decoded = out.toUTF8();
        return true;
    }

    /** The text with every attribute value of many references put aside, decoded, and a
        placeholder in its place; false for a text that cannot be taken apart this way. The
        structure characters are ASCII, so the UTF-8 is walked byte by byte. */
    bool takeLongValues (const char* p, const char* end, juce::MemoryOutputStream& text, juce::StringArray& values)
    {
        const auto* copied = p;
        while (p != end)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }
            if (startsWith (p, end, "<!--") || startsWith (p, end, "<![CDATA[") || startsWith (p, end, "<?"))
            {
                p = findPast (p + 2, end, startsWith (p, end, "<!--") ? "-->" : (p[1] == '?' ? "?>" : "]]>"));
                if (p == nullptr)
                    return false;
                continue;
            }
            // A document type may declare entities: only the framework reads those.
            if (startsWith (p, end, "<!"))
                return false;

            // A tag: its quoted values, up to its end.
            for (++p; p != end && *p != '>'; ++p)
            {
                if (*p != '"' && *p != '\'')
                    continue;
                const auto quote = *p;
                const auto* valueStart = ++p;
                int references = 0;
                for (; p != end && *p != quote; ++p)
                    references += *p == '&' ? 1 : 0;
                if (p == end)
                    return false;

                juce::String decoded;
                if (references >= manyReferences && decodeValue (valueStart, p, decoded))
                {
                    text.write (copied, (size_t) (valueStart - copied));
                    text << placeholderStem << values.size();
                    values.add (decoded);
                    copied = p;
                }
            }
        }
        text.write (copied, (size_t) (end - copied));
        return true;
    }

    /** Sets each placeholder's value back where the parser put it; false when one is found
        where setting it by name would set another attribute. Counts the values set. */
    bool restoreValues (juce::XmlElement& element, const juce::StringArray& values, int& restored)
    {
        const juce::String stem (placeholderStem);
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            const auto name = element.getAttributeName (i);
            const auto value = element.getAttributeValue (i);
            if (! value.startsWith (stem))
                continue;
            const auto index = value.substring (stem.length()).getIntValue();
            if (! juce::isPositiveAndBelow (index, values.size()) || value != stem + juce::String (index)
                || element.getStringAttribute (name) != value)
                return false;
            element.setAttribute (name, values[index]);
            ++restored;
        }

        for (auto* child : element.getChildIterator())
            if (! restoreValues (*child, values, restored))
                return false;
        return true;
    }
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    const auto* start = text.toRawUTF8();
    const auto* end = start + text.getNumBytesAsUTF8();
    juce::MemoryOutputStream taken (text.getNumBytesAsUTF8());
    juce::StringArray values;
    if (text.contains (placeholderStem) || ! takeLongValues (start, end, taken, values) || values.isEmpty())
        return juce::parseXML (text);

    auto root = juce::parseXML (taken.toUTF8());
    int restored = 0;
    if (root == nullptr || ! restoreValues (*root, values, restored) || restored != values.size())
        return juce::parseXML (text);
    return root;
}

std::unique_ptr<juce::XmlElement> readXmlContainer (const void* data, size_t numBytes)
{
    if (numBytes <= XmlContainer::headerBytes || juce::ByteOrder::littleEndianInt (data) != XmlContainer::magic)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, XmlContainer::lengthOffset));
    if (length <= 0)
        return {};

    const auto available = numBytes - XmlContainer::headerBytes;
    return parseXmlText (juce::String::fromUTF8 (static_cast<const char*> (data) + XmlContainer::headerBytes,
                                                 (int) juce::jmin (available, (size_t) length)));
}
}

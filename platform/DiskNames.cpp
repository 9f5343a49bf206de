#include "platform/DiskNames.h"

#include <cstring>
#include <vector>

namespace Platform
{
namespace
{
    // A byte that is not UTF-8 is carried as escapeBase + byte; only bytes 0x80 ... 0xff can be
    // such bytes (every byte below is ASCII), so the escapes are U+DC80 ... U+DCFF.
    constexpr juce::juce_wchar escapeBase = 0xdc00;
    constexpr juce::juce_wchar firstEscape = 0xdc80, lastEscape = 0xdcff;
    constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    bool isEscape (juce::juce_wchar c) noexcept
    {
        return c >= firstEscape && c <= lastEscape;
    }

    // Every escape is three bytes of UTF-8: 0xed, then 0xb2 or 0xb3, then a continuation byte.
    constexpr size_t escapeLengthBytes = 3;

    /** The byte an escape at p stands for, or -1 when no escape starts there. */
    int markedByteAt (const unsigned char* p, size_t remaining) noexcept
    {
        if (remaining < escapeLengthBytes || p[0] != 0xed || (p[1] != 0xb2 && p[1] != 0xb3) || (p[2] & 0xc0) != 0x80)
            return -1;
        constexpr juce::juce_wchar leadBits = 0xd000; // what the lead byte 0xed carries
        const auto c = leadBits | (juce::juce_wchar) ((p[1] & 0x3fu) << 6) | (juce::juce_wchar) (p[2] & 0x3fu);
        return (int) (c - escapeBase);
    }

    /** The length of the valid UTF-8 sequence the bytes start with (1 to 4), or 0 when the
        first byte starts none: a stray continuation byte, an overlong form, a surrogate, a
        code point above U+10FFFF, or a sequence cut short (RFC 3629). */
    int validSequenceLength (const unsigned char* p, size_t remaining) noexcept
    {
        const auto lead = p[0];
        if (lead < 0x80)
            return 1;

        int length = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
        else if (lead == 0xe0)                  { length = 3; low = 0xa0; }  // no overlong forms
        else if (lead == 0xed)                  { length = 3; high = 0x9f; } // no surrogates
        else if (lead >= 0xe1 && lead <= 0xef)  length = 3;
        else if (lead == 0xf0)                  { length = 4; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
        else if (lead == 0xf4)                  { length = 4; high = 0x8f; } // up to U+10FFFF
        else                                    return 0;

        if (remaining < (size_t) length || p[1] < low || p[1] > high)
            return 0;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xbf)
                return 0;
        return length;
    }
}

juce::String nameFromDisk (const char* bytes)
{
    if (bytes == nullptr)
        return {};

    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    const auto size = std::strlen (bytes);

    size_t at = 0;
    while (at < size)
    {
        const auto length = validSequenceLength (p + at, size - at);
        if (length == 0)
            break;
        at += (size_t) length;
    }
    if (at == size)
        return juce::String::fromUTF8 (bytes, (int) size);

    std::vector<juce::juce_wchar> text;
    text.reserve (size + 1);
    for (at = 0; at < size;)
    {
        if (const auto length = validSequenceLength (p + at, size - at); length > 0)
        {
            text.push_back (juce::CharPointer_UTF8 (bytes + at).getAndAdvance());
            at += (size_t) length;
        }
        else
        {
            text.push_back (escapeBase + p[at]);
            ++at;
        }
    }
    text.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (text.data()));
}

std::string pathForDisk (const juce::String& path)
{
    // The text's own bytes, read as bytes: a root JUCE took from the environment (a home folder
    // named in Latin-1) holds its bytes unchecked, and decoding it as UTF-8 and encoding it
    // again would name another folder. Only the marked code points become their bytes again.
    const auto* text = reinterpret_cast<const unsigned char*> (path.toRawUTF8());
    const auto size = std::strlen (path.toRawUTF8());

    std::string bytes;
    bytes.reserve (size);
    for (size_t at = 0; at < size;)
    {
        if (const auto marked = markedByteAt (text + at, size - at); marked >= 0)
        {
            bytes.push_back ((char) marked);
            at += escapeLengthBytes;
            continue;
        }
        bytes.push_back ((char) text[at]);
        ++at;
    }
    return bytes;
}

std::string pathForDisk (const juce::File& file)
{
    return pathForDisk (file.getFullPathName());
}

bool hasNonUtf8Bytes (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (isEscape (p.getAndAdvance()))
            return true;
    return false;
}

juce::String toShownText (const juce::String& text)
{
    if (! hasNonUtf8Bytes (text))
        return text;

    juce::String shown;
    shown.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        shown << juce::String::charToString (isEscape (c) ? replacementCharacter : c);
    }
    return shown;
}
}

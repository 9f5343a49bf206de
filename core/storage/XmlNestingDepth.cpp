/*
 * Measures how deep elements nest in stored XML without parsing it. getMaxXmlNestingDepth strips
 * the binary container's header when the magic matches, refuses text that is not strict UTF-8,
 * decodes the rest into characters as JUCE would, and hands them to a DepthScanner. The scanner
 * first passes the prolog (white space, comments, processing instructions), then walks tags,
 * raising the depth on each opening tag and lowering it on self-closing and closing tags, until
 * the root closes. Any construct it cannot follow token for token yields XmlNesting::unsafe rather
 * than a depth.
 */
#include "core/storage/XmlNestingDepth.h"

#include "core/storage/XmlReading.h"

#include <cstring>
#include <vector>

namespace storage
{
namespace
{

    // Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, every sequence
    // complete. JUCE's String and parser step through malformed UTF-8 by its lead bytes alone
    // and can then read past the end of the text.
    bool isStrictUtf8 (const juce::uint8* bytes, size_t numBytes)
    {
        size_t i = 0;
        while (i < numBytes)
        {
            const auto b = bytes[i];
            size_t extra = 0;
            // low and high bound the second byte only; they start at the plain continuation range
            // and are narrowed for E0, ED, F0 and F4, which is where overlong forms, surrogates
            // and code points above U+10FFFF would begin.
            juce::uint8 low = 0x80, high = 0xbf;
            // A byte below 0x80 is a whole character on its own.
            if (b < 0x80)                   { ++i; continue; }
            else if (b >= 0xc2 && b <= 0xdf) extra = 1;
            else if (b == 0xe0)             { extra = 2; low = 0xa0; }
            else if (b >= 0xe1 && b <= 0xec) extra = 2;
            else if (b == 0xed)             { extra = 2; high = 0x9f; }
            else if (b >= 0xee && b <= 0xef) extra = 2;
            else if (b == 0xf0)             { extra = 3; low = 0x90; }
            else if (b >= 0xf1 && b <= 0xf3) extra = 3;
            else if (b == 0xf4)             { extra = 3; high = 0x8f; }
            else return false;

            // The sequence needs extra more bytes after i: a three-byte lead at i = 8 in 10 bytes
            // would need index 10, and 8 + 2 >= 10 refuses it.
            if (i + extra >= numBytes)
                return false;
            // The second byte is the only one with a narrowed range; for example E0 followed by
            // 0x80 is refused because low is 0xA0 for that lead.
            if (bytes[i + 1] < low || bytes[i + 1] > high)
                return false;
            // Later bytes need only carry the 10xxxxxx continuation pattern.
            for (size_t k = 2; k <= extra; ++k)
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return false;
            i += extra + 1;
        }
        return true;
    }

    // Decodes as juce::CharPointer_UTF8::getAndAdvance does, including its leniency (a stray
    // continuation byte or an overlong form can decode to '<'), but never reads past the end.
    std::vector<juce::juce_wchar> decodeLikeJuce (const juce::uint8* bytes, size_t numBytes)
    {
        std::vector<juce::juce_wchar> out;
        // Each byte yields at most one character, so numBytes is an upper bound on the output.
        out.reserve (numBytes);
        size_t i = 0;
        while (i < numBytes)
        {
            const auto byte = bytes[i++];
            if (byte < 0x80)
            {
                out.push_back ((juce::juce_wchar) byte);
                continue;
            }

            // Each set bit below the lead's top bit, from 0x40 down, shrinks mask and adds one
            // expected continuation byte; the walk stops at 0x8, so at most three. A lead of 0xE2
            // sets 0x40 and 0x20 but not 0x10, giving extra = 2 and n = 0x02; a stray 0xBC gives
            // extra = 0 and n = 0x3C.
            juce::uint32 n = byte, mask = 0x7f, bit = 0x40;
            int extra = 0;
            while ((n & bit) != 0 && bit > 0x8)
            {
                mask >>= 1;
                ++extra;
                bit >>= 1;
            }
            n &= mask;
            // Stops early at the end of data or at a byte that is not a continuation, which is
            // then decoded as its own character; a cut-short sequence keeps the bits gathered so
            // far.
            while (--extra >= 0 && i < numBytes && (bytes[i] & 0xc0) == 0x80)
                n = (n << 6) | (bytes[i++] & 0x3fu);
            out.push_back ((juce::juce_wchar) n);
        }
        return out;
    }

    // Holds the decoded characters and a read position; run is called once, and every helper
    // advances pos, with peek answering 0 beyond the end so lookahead needs no bounds check.
    class DepthScanner
    {
    public:
        explicit DepthScanner (std::vector<juce::juce_wchar> textToScan) : text (std::move (textToScan))
        {
            // The parser stops at the first zero character.
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] == 0)
                {
                    text.resize (i);
                    break;
                }
        }

        // Returns 0 when no root is found: empty text, or a comment or instruction that never
        // closes.
        int run()
        {
            // Before the root: white space, comments and processing instructions only.
            for (;;)
            {
                skipAsciiWhiteSpace();
                if (atEnd())
                    return 0;
                if (at ("<!--"))      { if (! skipPast (4, "-->")) return 0; continue; }
                if (at ("<?"))        { if (! skipPast (2, "?>")) return 0; continue; }
                // A root must start with '<' and a name character; anything else, including a
                // document type declaration, answers unsafe.
                if (at ("<") && isNameChar (peek (1)))
                    break;
                return XmlNesting::unsafe;
            }
            return scanElements();
        }

    private:
        int scanElements()
        {
            // depth counts elements open now; maximum is the highest depth ever reached, which is
            // what is returned.
            int depth = 0, maximum = 0;
            while (! atEnd())
            {
                const auto c = peek (0);
                if (c == '&')
                {
                    if (! skipEntity())
                        return XmlNesting::unsafe;
                    continue;
                }
                if (c != '<')
                {
                    ++pos;
                    continue;
                }

                // An unclosed comment or CDATA section moves pos to the end, so the scan ends with
                // the maximum found so far.
                if (at ("<!--"))         { if (! skipPast (4, "-->")) break; continue; }
                if (at ("<![CDATA["))    { if (! skipPast (9, "]]>")) break; continue; }
                // Inside an element, JUCE 7's parser never gets past a processing instruction
                // that text follows: it skips it, rewinds for the text, and skips it again.
                if (at ("<?") || at ("<!"))
                    return XmlNesting::unsafe;

                // For "<a><b/></a>": a raises depth to 1, b to 2 and back to 1, and "</a>" brings
                // it to 0 and ends the scan, answering 2.
                if (at ("</"))
                {
                    if (! skipPast (2, ">"))
                        break;
                    depth = juce::jmax (0, depth - 1);
                    if (depth == 0)
                        break; // the root is closed; the parser reads nothing after it
                    continue;
                }

                // The level is counted before the tag is scanned, so a tag that runs off the end
                // of the text still counts.
                ++pos;
                maximum = juce::jmax (maximum, ++depth);
                const auto tag = scanTag();
                if (tag == TagEnd::unsafe)
                    return XmlNesting::unsafe;
                // Self-closing undoes the raise, but maximum keeps it; a self-closed root ends the
                // scan.
                if (tag == TagEnd::selfClosed)
                {
                    depth = juce::jmax (0, depth - 1);
                    if (depth == 0)
                        break;
                }
                if (tag == TagEnd::endOfText)
                    break;
            }
            return maximum;
        }

        // opened leaves the depth raised; endOfText means the text ended inside the tag.
        enum class TagEnd { opened, selfClosed, endOfText, unsafe };

        // After '<': a name, then attributes name="value" or name='value', then "/>" or ">".
        TagEnd scanTag()
        {
            // '<' followed by anything but a name (as in text "a < b") is unsafe here.
            if (! skipName())
                return TagEnd::unsafe;

            for (;;)
            {
                skipAsciiWhiteSpace();
                if (atEnd())
                    return TagEnd::endOfText;
                if (at ("/>")) { pos += 2; return TagEnd::selfClosed; }
                if (at (">"))  { pos += 1; return TagEnd::opened; }
                if (! skipName())
                    return TagEnd::unsafe;

                skipAsciiWhiteSpace();
                // An attribute name without '=' is unsafe unless the text simply ends there.
                if (! at ("="))
                    return atEnd() ? TagEnd::endOfText : TagEnd::unsafe;
                ++pos;
                skipAsciiWhiteSpace();

                const auto quote = peek (0);
                if (quote != '"' && quote != '\'')
                    return atEnd() ? TagEnd::endOfText : TagEnd::unsafe;
                ++pos;

                // The value runs to the same quote character; the other kind of quote is ordinary
                // text inside, and entities are held to the same rule as in element text.
                for (;;)
                {
                    if (atEnd())
                        return TagEnd::endOfText;
                    const auto c = peek (0);
                    if (c == quote) { ++pos; break; }
                    if (c == '&')
                    {
                        if (! skipEntity())
                            return TagEnd::unsafe;
                        continue;
                    }
                    ++pos;
                }
            }
        }

        // Only the entities the parser resolves to one character without a DTD, each closed
        // by ';'. The parser's handling of anything else can swallow the next character.
        bool skipEntity()
        {
            ++pos;
            // Named entities match ignoring case, so "&AMP;" passes as well as "&amp;".
            for (const char* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
                if (atIgnoringCase (named))
                {
                    pos += std::strlen (named);
                    return true;
                }

            if (peek (0) != '#')
                return false;
            ++pos;

            const bool hex = peek (0) == 'x' || peek (0) == 'X';
            if (hex)
                ++pos;

            // Bounds on the digit count: "&#60;" has 2 and passes, "&#;" has none and fails, nine
            // hex digits fail.
            constexpr int maxHexDigits = 8, maxDecimalDigits = 12;
            int digits = 0;
            // peek answers 0 at the end, which ends the loop, and the ';' test below then fails.
            for (;; ++pos, ++digits)
            {
                const auto c = peek (0);
                const bool isDigit = hex ? juce::CharacterFunctions::getHexDigitValue (c) >= 0 : (c >= '0' && c <= '9');
                if (! isDigit)
                    break;
            }
            if (digits < 1 || digits > (hex ? maxHexDigits : maxDecimalDigits) || peek (0) != ';')
                return false;
            ++pos;
            return true;
        }

        static bool isNameChar (juce::juce_wchar c)
        {
            // The ASCII part of the parser's identifier set; other characters are not vouched for.
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        }

        // False when pos is at the end or at a character that cannot begin a name.
        bool skipName()
        {
            const auto start = pos;
            while (! atEnd() && isNameChar (peek (0)))
                ++pos;
            return pos > start;
        }

        void skipAsciiWhiteSpace()
        {
            while (! atEnd() && (peek (0) == ' ' || peek (0) == '\t' || peek (0) == '\r' || peek (0) == '\n'))
                ++pos;
        }

        // Moves past the next occurrence of the terminator searched from pos + openerLength;
        // false when there is none.
        bool skipPast (size_t openerLength, const char* terminator)
        {
            const auto length = std::strlen (terminator);
            // The search starts after the opener, so "<!-->" is not closed by the dashes of its
            // own "<!--".
            for (auto i = pos + openerLength; i + length <= text.size(); ++i)
                if (matches (i, terminator, false))
                {
                    pos = i + length;
                    return true;
                }
            // On failure pos goes to the end, so atEnd holds for the caller.
            pos = text.size();
            return false;
        }

        // ignoreCase lowers only the text's ASCII capitals, so the pattern passed in must already
        // be lower case.
        bool matches (size_t at, const char* ascii, bool ignoreCase) const
        {
            for (size_t k = 0; ascii[k] != 0; ++k)
            {
                if (at + k >= text.size())
                    return false;
                auto c = text[at + k];
                if (ignoreCase && c >= 'A' && c <= 'Z')
                    c += 'a' - 'A';
                // The cast through uint8 compares a char of the pattern by its byte value.
                if (c != (juce::juce_wchar) (juce::uint8) ascii[k])
                    return false;
            }
            return true;
        }

        bool at (const char* ascii) const               { return matches (pos, ascii, false); }
        bool atIgnoringCase (const char* ascii) const   { return matches (pos, ascii, true); }
        bool atEnd() const                              { return pos >= text.size(); }
        juce::juce_wchar peek (size_t offset) const           { return pos + offset < text.size() ? text[pos + offset] : 0; }

        std::vector<juce::juce_wchar> text;
        size_t pos = 0;
    };
}

int getMaxXmlNestingDepth (const void* data, size_t numBytes)
{
    // Nothing to read answers a depth of 0.
    if (data == nullptr || numBytes == 0)
        return 0;

    auto bytes = static_cast<const juce::uint8*> (data);

    // The container needs more bytes than its header and the magic at the very start, read
    // little-endian.
    if (numBytes > XmlContainer::headerBytes && juce::ByteOrder::littleEndianInt (bytes) == XmlContainer::magic)
    {
        const auto declared = (int) juce::ByteOrder::littleEndianInt (bytes + XmlContainer::lengthOffset);
        if (declared <= 0)
            return 0; // the container reader refuses it without parsing
        const auto available = numBytes - XmlContainer::headerBytes;
        // Only the declared length is scanned, capped at what is present: 500 declared with 300
        // after the header scans 300.
        numBytes = juce::jmin ((size_t) declared, available);
        bytes += XmlContainer::headerBytes;
    }

    // The strict check runs first, so the lenient decoding below is never reached through a
    // malformed sequence.
    if (! isStrictUtf8 (bytes, numBytes))
        return XmlNesting::unsafe;

    return DepthScanner (decodeLikeJuce (bytes, numBytes)).run();
}
}

/*
 * Replays JUCE's XML parser over a string without building nodes, filling an XmlParserWalk with
 * how the walk ended, how many quoted attributes each element has in the order the parser begins
 * elements, and the decoded text of attribute values that contain references. walkAsJuceParses
 * first refuses text whose last bytes start a character longer than what remains, then
 * ParserFollower::walk runs the header, the DTD and the element reading over one shared input
 * pointer. outOfData and result.ending are the flags each step checks before going on. References
 * and values are decoded by readXmlReference and readXmlValue; entity text that looks like
 * elements is walked in place of the input, which is then restored.
 */
#include "core/storage/XmlParserWalk.h"

#include "core/storage/XmlReferenceReading.h"
#include "core/storage/XmlValueReading.h"

#include <cstring>
#include <utility>

// Each function below follows its namesake in JUCE 7.0.5's juce_XmlDocument.cpp move for move:
// the same tests in the same order, the same pointer steps, the framework's own character
// functions. Where a step of the parser changes nothing the walk needs (errors it carries on
// after, the nodes it builds) the walk only keeps what matters for the text that follows.

namespace storage
{
namespace
{
    // One instance follows one text: walk sets input, and each member advances that same pointer
    // as the parser's namesake advances its own, writing into result in place.
    class ParserFollower
    {
        using Pointer = juce::String::CharPointerType;

    public:
        explicit ParserFollower (XmlParserWalk& resultToFill) : result (resultToFill) {}

        void walk (Pointer text)
        {
            input = text;
            if (text.isEmpty() || ! parseHeader() || ! parseDTD())
                return;
            readNextElement();
        }

    private:
        /** The parser's identifier characters (XmlIdentifierChars): its table for the first 160
            code points, letters and digits as the framework classifies them beyond. */
        static bool isIdentifierChar (juce::juce_wchar c) noexcept
        {
            // One bit per code point below 160, looked up by word c >> 5 and bit c & 31; above
            // that range the character classes decide.
            static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };
            if ((int) c < (int) juce::numElementsInArray (legalChars) * 32)
                return (legalChars[c >> 5] & (1u << (c & 31))) != 0;
            return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
        }

        // Returns p unchanged when it does not start on an identifier character, which callers
        // test to find no token.
        static Pointer findEndOfToken (Pointer p) noexcept
        {
            while (isIdentifierChar (*p))
                ++p;
            return p;
        }

        // Only the first reason is kept: once ending leaves walked, a later stop changes nothing.
        bool stopped() const noexcept { return result.ending != XmlParserWalk::Ending::walked; }
        void stop (XmlParserWalk::Ending ending) noexcept
        {
            if (! stopped())
                result.ending = ending;
        }

        // On the terminator the pointer steps back onto it, so every later read sees 0 again
        // instead of moving past the end.
        juce::juce_wchar readNextChar() noexcept
        {
            const auto c = input.getAndAdvance();
            if (c == 0)
            {
                outOfData = true;
                --input;
            }
            return c;
        }

        bool parseHeader()
        {
            skipNextWhiteSpace();
            // A header is recognised only at the start after white space; one without "?>" ends
            // the walk with no element read.
            if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
            {
                const auto headerEnd = juce::CharacterFunctions::find (input, juce::CharPointer_ASCII ("?>"));
                if (headerEnd.isEmpty())
                    return false;
                input = headerEnd + 2;
                skipNextWhiteSpace();
            }
            return true;
        }

        bool parseDTD()
        {
            if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
            {
                input += 9;
                const auto dtdStart = input;
                // n starts at 1 for the opening "<!DOCTYPE" and counts angle brackets, so
                // declarations nested inside are passed; running out of text ends the walk.
                for (int n = 1; n > 0;)
                {
                    const auto c = readNextChar();
                    if (outOfData)
                        return false;
                    if (c == '<')
                        ++n;
                    else if (c == '>')
                        --n;
                }
                // The parser looks names up among these declarations only when there are any.
                hasOwnEntities = juce::String (dtdStart, input - 1).trim().isNotEmpty();
            }
            return true;
        }

        // Comments and processing instructions are passed like white space; one left unclosed, or
        // the end of text, sets outOfData.
        void skipNextWhiteSpace()
        {
            for (;;)
            {
                input.incrementToEndOfWhitespace();
                if (input.isEmpty())
                {
                    outOfData = true;
                    break;
                }
                if (*input == '<')
                {
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        input += 4;
                        const auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));
                        if (closeComment < 0)
                        {
                            outOfData = true;
                            break;
                        }
                        input += closeComment + 3;
                        continue;
                    }
                    if (input[1] == '?')
                    {
                        input += 2;
                        const auto closeBracket = input.indexOf (juce::CharPointer_ASCII ("?>"));
                        if (closeBracket < 0)
                        {
                            outOfData = true;
                            break;
                        }
                        input += closeBracket + 2;
                        continue;
                    }
                }
                break;
            }
        }

        /** True where the parser returns an element (then counted), false where it returns none. */
        bool readNextElement()
        {
            skipNextWhiteSpace();
            if (outOfData || *input != '<')
                return false;

            // A name may follow white space or a comment: "< a>" finds no token at the space,
            // skips it and finds a.
            ++input;
            auto endOfToken = findEndOfToken (input);
            if (endOfToken == input)
            {
                skipNextWhiteSpace();
                endOfToken = findEndOfToken (input);
                if (endOfToken == input)
                    return false;
            }

            // The element's index is the order in which its tag is begun, so a parent always
            // precedes its children in attributeCounts.
            const auto element = (int) result.attributeCounts.size();
            result.attributeCounts.push_back (0);
            input = endOfToken;

            for (;;)
            {
                skipNextWhiteSpace();
                const auto c = *input;
                if (c == '/' && input[1] == '>')
                {
                    input += 2;
                    break;
                }
                if (c == '>')
                {
                    ++input;
                    readChildElements();
                    break;
                }
                if (isIdentifierChar (c))
                {
                    const auto attNameEnd = findEndOfToken (input);
                    if (attNameEnd != input)
                    {
                        input = attNameEnd;
                        skipNextWhiteSpace();
                        // A name without '=' ends the tag, yet the element has been counted and
                        // true is returned.
                        if (readNextChar() != '=')
                            return true;

                        skipNextWhiteSpace();
                        const auto nextChar = *input;
                        if (nextChar == '"' || nextChar == '\'')
                        {
                            // The post-increment gives this attribute the count so far as its
                            // index, the first being 0.
                            readQuotedString (element, result.attributeCounts[(size_t) element]++);
                            if (stopped())
                                return true;
                            continue;
                        }
                    }
                }
                // Anything else, such as an unquoted value or a stray character, ends the tag
                // reading; the element still counts.
                break;
            }
            return true;
        }

        void readChildElements()
        {
            for (;;)
            {
                // Kept so that text can be reread from before its leading white space.
                const auto preWhitespaceInput = input;
                skipNextWhiteSpace();
                if (outOfData)
                    return;

                if (*input == '<')
                {
                    const auto c1 = input[1];
                    // A closing tag is passed up to its '>' whatever its name; without one input
                    // stays put.
                    if (c1 == '/')
                    {
                        const auto closeTag = input.indexOf ((juce::juce_wchar) '>');
                        if (closeTag >= 0)
                            input += closeTag + 1;
                        return;
                    }

                    // CDATA is passed by raw pointer up to "]]>" or the terminator.
                    if (c1 == '!' && juce::CharacterFunctions::compareUpTo (input + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                    {
                        input += 9;
                        for (;;)
                        {
                            const auto c0 = *input;
                            if (c0 == 0)
                            {
                                outOfData = true;
                                break;
                            }
                            if (c0 == ']' && input[1] == ']' && input[2] == '>')
                            {
                                input += 3;
                                break;
                            }
                            ++input;
                        }
                    }
                    else if (! readNextElement())
                    {
                        // A '<' that does not open an element ends this element's content.
                        return;
                    }
                }
                else
                {
                    // Rewinds so the white space belongs to the text block.
                    input = preWhitespaceInput;
                    if (! readCharacterBlock())
                        return;
                }

                if (stopped())
                    return;
                // Nothing read and nothing changed: the next round is this one again. A processing
                // instruction before text does that: skipped, then rolled back to for the text.
                if (input == preWhitespaceInput && ! outOfData)
                {
                    stop (XmlParserWalk::Ending::neverEnds);
                    return;
                }
            }
        }

        /** Text between elements; false where the parser gives up on the element's content. */
        bool readCharacterBlock()
        {
            for (;;)
            {
                const auto c = *input;
                // '<' ends the text unless it opens a comment, which is passed within the text.
                if (c == '<')
                {
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        input += 4;
                        const auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));
                        if (closeComment < 0)
                        {
                            outOfData = true;
                            return false;
                        }
                        input += closeComment + 3;
                        continue;
                    }
                    return true;
                }

                if (c == 0)
                {
                    outOfData = true;
                    return false;
                }

                if (c == '&')
                {
                    const auto reference = readXmlReference (input, hasOwnEntities, nullptr);
                    // A reference that would read past the end stops the walk before anything else
                    // about it is used.
                    if (reference.readsPastTheEnd)
                    {
                        stop (XmlParserWalk::Ending::readsPastTheEnd);
                        return false;
                    }
                    // outOfData, once set, stays set.
                    outOfData = outOfData || reference.endsTheText;
                    if (reference.isName && hasOwnEntities)
                    {
                        // The document's own entity may stand for elements, which this walk
                        // cannot count without expanding it.
                        stop (XmlParserWalk::Ending::notFollowed);
                        return false;
                    }
                    // Text that begins like a tag is read as elements, made as the parser makes
                    // them, in their turn.
                    if (reference.isName && reference.name.startsWithChar ('<') && reference.name[1] != 0)
                        readElementsOfEntity (reference.name);
                }
                else
                {
                    // Plain text runs to the next '<', '&' or the terminator; the carriage return
                    // handling mirrors the parser's and changes nothing the walk checks.
                    for (;; ++input)
                    {
                        auto nextChar = *input;
                        if (nextChar == '\r')
                        {
                            nextChar = '\n';
                            if (input[1] == '\n')
                                continue;
                        }
                        if (nextChar == '<' || nextChar == '&')
                            break;
                        if (nextChar == 0)
                        {
                            outOfData = true;
                            return false;
                        }
                    }
                }
            }
        }

        // Walks the entity's text as though it were the input, then restores the pointer and
        // outOfData; insideEntityText marks the elements found there, which are still counted.
        void readElementsOfEntity (const juce::String& entity)
        {
            const auto oldInput = input;
            const auto oldOutOfData = outOfData;
            input = entity.getCharPointer();
            outOfData = false;
            ++insideEntityText;

            while (! stopped() && readNextElement())
            {
            }

            --insideEntityText;
            input = oldInput;
            outOfData = oldOutOfData;
        }

        // start is one byte past the opening quote because the quote is ASCII; readXmlValue
        // advances input and leaves the decoded bytes in decoded.
        void readQuotedString (int element, int attribute)
        {
            const auto start = input.getAddress() + 1; // after the opening quote, one byte
            const auto read = readXmlValue (input, outOfData, hasOwnEntities, decoded);
            if (read.readsPastTheEnd)
                stop (XmlParserWalk::Ending::readsPastTheEnd);
            // Values inside an entity's text are not in the document's text.
            else if (insideEntityText == 0 && read.references > 0)
                keepDecodedValue (element, attribute, start, read);
        }

        void keepDecodedValue (int element, int attribute, const char* start, const XmlValueRead& read)
        {
            // The value's bytes are the first decodedBytes bytes of decoded.
            const auto* bytes = static_cast<const char*> (decoded.getData());
            XmlParserWalk::DecodedValue value;
            value.element = element;
            value.attribute = attribute;
            value.start = start;
            value.resumeAt = read.resumeAt;
            // From its bytes as they are: the framework's String copies them unchecked too.
            value.decoded = juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + read.decodedBytes));
            value.reportsError = read.reportsError;
            result.decodedValues.push_back (std::move (value));
        }

        XmlParserWalk& result;
        Pointer input { nullptr };
        bool outOfData = false;
        bool hasOwnEntities = false;
        int insideEntityText = 0;
        juce::MemoryOutputStream decoded;
    };

    /** The framework steps over a character by its first byte alone: one whose first byte
        promises more bytes than the text has left would take the parser past its end. */
    bool endsInsideACharacter (const char* bytes, size_t numBytes)
    {
        constexpr size_t longestCharacter = 4;
        // Only the last three bytes are checked. Text ending 0xE2 0x82 fails: the lead at numBytes
        // - 2 promises two more bytes, and numBytes - 2 + 2 >= numBytes; continuation bytes
        // promise none.
        for (auto i = numBytes > longestCharacter - 1 ? numBytes - (longestCharacter - 1) : 0; i < numBytes; ++i)
        {
            const auto lead = (juce::uint8) bytes[i];
            const size_t following = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
            if (i + following >= numBytes)
                return true;
        }
        return false;
    }
}

XmlParserWalk walkAsJuceParses (const juce::String& text)
{
    XmlParserWalk result;
    const auto* bytes = text.toRawUTF8();
    // strlen measures up to the first zero byte, where the parser stops too.
    if (endsInsideACharacter (bytes, std::strlen (bytes)))
    {
        result.ending = XmlParserWalk::Ending::notFollowed;
        return result;
    }

    ParserFollower (result).walk (text.getCharPointer());
    return result;
}
}

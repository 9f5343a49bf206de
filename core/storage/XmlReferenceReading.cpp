#include "core/storage/XmlReferenceReading.h"

#include <cstring>

// Follows XmlDocument::readEntity of JUCE 7.0.5 (juce_XmlDocument.cpp) move for move: the same
// tests in the same order, the same pointer steps, the framework's own character functions.

namespace storage
{
namespace
{
    // The longest numbers the parser reads (longer ones are cut, with an error).
    constexpr int maxHexDigits = 8, maxDecimalDigits = 12;

    struct NamedReference
    {
        const char* text;
        int length;
        const char* character;
    };

    class ReferenceAppender
    {
    public:
        explicit ReferenceAppender (juce::MemoryOutputStream* outToUse) : out (outToUse) {}

        void operator() (const void* bytes, size_t numBytes) const
        {
            if (out != nullptr)
                out->write (bytes, numBytes);
        }

        /** As the parser's String takes the character: nothing for 0, and what
            CharPointer_UTF8::write makes of surrogates and values beyond U+10FFFF. */
        void character (juce::juce_wchar c) const
        {
            if (c == 0)
                return;
            char bytes[8] = {};
            juce::CharPointer_UTF8 end (bytes);
            end.write (c);
            (*this) (bytes, (size_t) (end.getAddress() - bytes));
        }

    private:
        juce::MemoryOutputStream* out;
    };

    void readNumber (juce::String::CharPointerType& input, XmlReference& reference, const ReferenceAppender& append)
    {
        juce::int64 charCode = 0;
        ++input;

        if (*input == 'x' || *input == 'X')
        {
            ++input;
            int numChars = 0;
            while (input[0] != ';')
            {
                const auto hexValue = juce::CharacterFunctions::getHexDigitValue (input[0]);
                if (hexValue < 0 || ++numChars > maxHexDigits)
                {
                    reference.reportsError = true;
                    break;
                }
                charCode = (charCode << 4) | hexValue;
                ++input;
            }
            // The parser steps over whatever ended the digits, the end of the text too.
            if (input.isEmpty())
            {
                reference.readsPastTheEnd = true;
                return;
            }
            ++input;
        }
        else if (input[0] >= '0' && input[0] <= '9')
        {
            int numChars = 0;
            for (;;)
            {
                // Any character counts as a digit here, by its distance from '0'.
                const auto firstChar = input[0];
                if (firstChar == 0)
                {
                    reference.reportsError = true;
                    return;
                }
                if (firstChar == ';')
                    break;
                if (++numChars > maxDecimalDigits)
                {
                    reference.reportsError = true;
                    break;
                }
                charCode = charCode * 10 + ((int) firstChar - '0');
                ++input;
            }
            ++input;
        }
        else
        {
            reference.reportsError = true;
            append ("&", 1);
            return;
        }

        append.character ((juce::juce_wchar) charCode);
    }
}

XmlReference readXmlReference (juce::String::CharPointerType& input, bool hasOwnEntities, juce::MemoryOutputStream* out)
{
    XmlReference reference;
    const ReferenceAppender append (out);

    ++input;
    for (const auto& [text, length, character] : { NamedReference { "amp;", 4, "&" }, NamedReference { "quot;", 5, "\"" },
                                                   NamedReference { "apos;", 5, "'" }, NamedReference { "lt;", 3, "<" },
                                                   NamedReference { "gt;", 3, ">" } })
        if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (text), length) == 0)
        {
            input += length;
            append (character, 1);
            return reference;
        }

    if (*input == '#')
    {
        readNumber (input, reference, append);
        return reference;
    }

    const auto entityNameStart = input;
    const auto closingSemiColon = input.indexOf ((juce::juce_wchar) ';');
    if (closingSemiColon < 0)
    {
        reference.endsTheText = true;
        append ("&", 1);
        return reference;
    }

    input += closingSemiColon + 1;
    reference.isName = true;
    if (hasOwnEntities)
    {
        reference.needsOwnEntities = true;
        return reference;
    }
    // Without declarations of the document's own, the parser reports the name and keeps it as
    // the text, made by the same String constructor.
    reference.reportsError = true;
    reference.name = juce::String (entityNameStart, (size_t) closingSemiColon);
    append (reference.name.toRawUTF8(), std::strlen (reference.name.toRawUTF8()));
    return reference;
}
}

/*
 * Follows the parser through one quoted attribute value, writing what it decodes to out. Before
 * each step it records the point from which the parser could take over with nothing decoded yet. A
 * step is either a reference, handed to readXmlReference, or a run of plain text copied up to the
 * next quote or '&'. finish chooses between the last two recorded points.
 */
#include "core/storage/XmlValueReading.h"

#include "core/storage/XmlReferenceReading.h"

// Follows XmlDocument::readQuotedString of JUCE 7.0.5 (juce_XmlDocument.cpp) move for move.

namespace storage
{
namespace
{
    juce::juce_wchar readNextValueChar (juce::String::CharPointerType& input, bool& outOfData) noexcept
    {
        const auto c = input.getAndAdvance();
        if (c == 0)
        {
            outOfData = true;
            // Steps back onto the terminator, so every later read sees the end again and not what
            // lies beyond it.
            --input;
        }
        return c;
    }
}

XmlValueRead readXmlValue (juce::String::CharPointerType& input, bool& outOfData, bool hasOwnEntities,
                           juce::MemoryOutputStream& out)
{
    out.reset();
    const auto quote = readNextValueChar (input, outOfData);

    // latest is the point before the current step and before the previous step; both start just
    // after the quote.
    XmlValueRead latest, before;
    latest.resumeAt = input.getAddress();
    before = latest;
    bool reportsError = false, frozen = false, lastReadsBack = false;
    int references = 0;

    // The parser reads on after the last step only at the end of the text, from the character
    // before it, which the step before wrote.
    const auto finish = [&] { return lastReadsBack && ! frozen ? before : latest; };

    while (! outOfData)
    {
        if (! frozen)
        {
            before = latest;
            latest.resumeAt = input.getAddress();
            latest.decodedBytes = out.getDataSize();
            latest.references = references;
            latest.reportsError = reportsError;
        }

        const auto c = readNextValueChar (input, outOfData);
        if (c == quote)
            break;
        lastReadsBack = c == 0;
        // The parser undoes its read. When c was 0, readNextValueChar had already stepped back, so
        // this lands on the character before the end.
        --input;

        if (c == '&')
        {
            const auto reference = readXmlReference (input, hasOwnEntities, &out);
            if (reference.readsPastTheEnd)
            {
                XmlValueRead past;
                past.readsPastTheEnd = true;
                return past;
            }
            // A name with no ';' anywhere ends the parser's input, so the loop stops after it.
            outOfData = outOfData || reference.endsTheText;
            ++references;
            reportsError = reportsError || reference.reportsError;
            // What an entity of the document's own stands for is the parser's to find.
            frozen = frozen || reference.needsOwnEntities;
            continue;
        }

        const auto runStart = input;
        for (;;)
        {
            const auto character = *input;
            if (character == quote || character == '&')
            {
                // The run is written only when a quote or '&' ends it. A run cut off by the end of
                // the text writes nothing.
                out.write (runStart.getAddress(), (size_t) (input.getAddress() - runStart.getAddress()));
                if (character == '&')
                    break;
                ++input;
                return finish();
            }
            if (character == 0)
            {
                outOfData = true;
                break;
            }
            ++input;
        }
    }
    return finish();
}
}

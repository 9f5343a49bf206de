#pragma once

#include <juce_core/juce_core.h>

namespace storage
{
    /** How the framework's XML parser (XmlDocument::readQuotedString of JUCE 7.0.5) reads an
        attribute value, and how much of it can be decoded apart from the parser: the parser
        reads a value in steps (a run of text, a reference) from the top of one loop, and from
        the top of that loop before any step it could take the rest over with nothing decoded
        yet, as from the value's start. */
    struct XmlValueRead
    {
        /** The last such point: before the value's last step, or before its last two where the
            last reads back into the one before (at the end of the text, the parser steps back
            onto the character before it); before the first reference to an entity the document
            declares itself. */
        const char* resumeAt = nullptr;
        size_t decodedBytes = 0;    // written before resumeAt
        int references = 0;         // read before resumeAt
        bool reportsError = false;  // one of those the parser reports as wrong and reads on after
        bool readsPastTheEnd = false;
    };

    /** Steps input from the value's opening quote past the value as the parser does, with the
        parser's flag that its input has ended; writes to out (emptied first) what the parser
        decodes, up to resumeAt and beyond. */
    XmlValueRead readXmlValue (juce::String::CharPointerType& input, bool& outOfData, bool hasOwnEntities,
                               juce::MemoryOutputStream& out);
}

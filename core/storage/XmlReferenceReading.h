#pragma once

#include <juce_core/juce_core.h>

namespace storage
{
    /** What the framework's XML parser (XmlDocument::readEntity of JUCE 7.0.5) makes of one
        reference, where it may differ from what XML means. */
    struct XmlReference
    {
        bool reportsError = false;      // the parser reports it as wrong and reads on
        bool isName = false;            // neither one of the five named ones nor a number
        bool needsOwnEntities = false;  // a name the document's own declarations may define
        bool endsTheText = false;       // a name with no ';' after it anywhere: the parser's input ends
        bool readsPastTheEnd = false;   // the parser steps over the end of the text
        juce::String name;              // a name's text, when it is the text the parser keeps for it
    };

    /** Steps input past the reference that begins at it (at its '&') as the parser does, and
        writes to out, when given, the bytes the parser's String gains for it: one of the five
        named ones in any letter case; a number of up to 8 hex or 12 decimal digits taken as it
        comes (nothing for 0; surrogates and values past U+10FFFF as the bytes
        CharPointer_UTF8::write makes of them; longer numbers cut; other characters among
        decimal digits counted by their distance from '0'); '&' for "&#" without a number; a
        name up to the next ';' in the whole text, kept as its own text when the document
        declares no entities (hasOwnEntities false), else left unwritten. Stops, unwritten,
        where the parser would read past the end of the text. */
    XmlReference readXmlReference (juce::String::CharPointerType& input, bool hasOwnEntities, juce::MemoryOutputStream* out);
}

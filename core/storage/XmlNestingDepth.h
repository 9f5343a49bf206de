#pragma once

#include <juce_core/juce_core.h>

namespace storage
{
    /** The nesting guard run before any stored XML is parsed. JUCE's parser recurses once per
        element level, so a document nested thousands deep would overflow the stack of the thread
        that reads it (the message thread, or the bank's index thread). */
    namespace XmlNesting
    {
        /** Preset files and session states nested deeper than this are refused unread. */
        constexpr int maxDepth = 64;

        /** What getMaxXmlNestingDepth answers for text it will not vouch for. */
        constexpr int unsafe = std::numeric_limits<int>::max();
    }

    /** The deepest element nesting that JUCE's parser would reach in the data: either XML text or
        the binary container (magic, length, text) the processor and preset files use, whose text
        part is scanned as getXmlFromBinary would parse it.

        The scan decodes the bytes the way JUCE does and follows the same tokens (tags, quoted
        attribute values, entities, comments, CDATA, processing instructions), so its answer is
        never below the real depth; the count never drops below zero. Anything the scan cannot
        follow exactly as the parser would (a document type declaration, whose entities the parser
        expands recursively, a processing instruction inside the root, on which the parser loops
        forever, an unquoted attribute, a malformed entity, a stray character inside a tag)
        answers XmlNesting::unsafe, which every caller's limit refuses; so does text that is not
        strict UTF-8, through which the parser can read past the end of its input. */
    int getMaxXmlNestingDepth (const void* data, size_t numBytes);
}

#pragma once

#include <juce_core/juce_core.h>

/** What a settings file must pass before JUCE's property file may read it, and what a value in
    it must pass before JUCE's XML parser sees it. JUCE reads a settings file whole as its
    object is made, on the thread that makes it (the processor's constructor on the host's
    thread, the standalone app's start), and parses every value again when it saves
    (PropertiesFile::saveAsXml) or is asked for one as XML (getXmlValue): bytes it would loop on
    for ever, or take seconds over, must never get that far. No state; any thread. */
namespace storage::SettingsGuard
{
    /** At most this many entries: this product keeps a handful in each settings file, and JUCE
        looks up every key it reads among those read before it, so a file of tens of thousands
        holds the reader for seconds. */
    inline constexpr int maxEntries = 1000;

    /** The file begins with the mark of one of JUCE's binary forms ("PROP", or "CPRP" for the
        compressed one), which JUCE reads in that form whatever follows. This product writes
        XML only. */
    bool beginsWithBinaryMark (const juce::MemoryBlock& bytes);

    /** The file holds more than maxEntries entries: no file this product wrote. */
    bool holdsTooManyEntries (const juce::MemoryBlock& bytes);

    /** JUCE's property file may read the file: none of its binary forms, its XML (after a
        UTF-8 byte order mark, which JUCE's reader skips) passes the nesting guard
        (getMaxXmlNestingDepth, which refuses a processing instruction inside an element, on
        which JUCE's parser loops for ever) and it holds at most maxEntries entries. Nothing
        but white space passes too: JUCE reads no entry from it. */
    bool mayBeReadByJuce (const juce::MemoryBlock& bytes);

    /** JUCE's parser may be given the value: it does not begin an element (JUCE parses one only
        when '<' follows the leading white space), or the element passes the nesting guard. */
    bool mayBeParsedByJuce (const juce::String& value);

    /** Every one of the values may be parsed (mayBeParsedByJuce). */
    bool mayAllBeParsedByJuce (const juce::StringPairArray& values);
}

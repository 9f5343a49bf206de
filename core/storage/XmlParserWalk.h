#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace storage
{
    /** What the framework's XML parser (juce::XmlDocument of JUCE 7.0.5, as juce::parseXML runs
        it) does with a text, found by following it step for step without building anything: the
        same moves over the same characters with the framework's own character functions, so the
        walk stops where the parser stops, enters every element the parser makes (in the order it
        makes them) and reads every attribute value from where the parser reads it to where the
        parser leaves it. Each value that holds a reference is decoded as the parser decodes it,
        up to the last point from which the parser can take over again with nothing decoded yet. */
    struct XmlParserWalk
    {
        enum class Ending
        {
            walked,            // followed to where the parser stops
            neverEnds,         // the parser goes round the same place for ever
            readsPastTheEnd,   // the parser steps over the end of the text and reads what lies beyond
            notFollowed        // see walkAsJuceParses
        };

        struct DecodedValue
        {
            int element = 0;           // in the order the parser makes the elements
            int attribute = 0;         // in that element's list
            const char* start = nullptr;      // in the text: just after the opening quote
            const char* resumeAt = nullptr;   // where the parser goes on from, at the top of its loop
            juce::String decoded;             // what the parser makes of [start, resumeAt), byte for byte
            bool reportsError = false; // a reference in it the parser reports as wrong and reads on after
        };

        Ending ending = Ending::walked;
        /** How many attributes each element the parser makes gets, in the order it makes them. */
        std::vector<int> attributeCounts;
        /** The values with a reference before their resume point, in the order of the text. */
        std::vector<DecodedValue> decodedValues;
    };

    /** Walks the text as the parser reads it. Not followed: a text whose last bytes begin a
        character longer than what remains (the parser's step over it would leave the text), and
        one whose own document type declares entities that stand between elements (what they
        stand for may be elements). Any thread; the values point into text. */
    XmlParserWalk walkAsJuceParses (const juce::String& text);
}

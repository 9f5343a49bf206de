#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reading XML documents as the framework does, in a time that grows with their length. The
    framework's parser copies an attribute's whole value once for every character reference in
    it: a description of many short lines (each line break is written as a reference) took
    seconds to read, a megabyte of them half a minute. No state; any thread. */
namespace storage
{
    /** The binary container of preset files and session states: magic, the text's length, the
        text (UTF-8), a zero byte. */
    namespace XmlContainer
    {
        constexpr juce::uint32 magic = 0x21324356; // "VC2!", little-endian
        constexpr size_t lengthOffset = 4;
        constexpr size_t headerBytes = 8;
    }

    /** The document as juce::parseXML gives it, byte for byte. Every attribute value that
        holds a reference is decoded here as the framework's parser decodes it (numbers of any
        size, 0 and surrogates included; names it does not know; references it reports as
        wrong) and set on its element, found by its place in the document, after the parser has
        read the rest. Left to the parser as they are: a text that ends inside a character, and
        one whose own document type declares entities that stand between elements. No
        document: a text on which the parser would go round one place for ever or step past
        the end of its text. */
    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

    /** The document in a binary XML container, read as juce::AudioProcessor::getXmlFromBinary
        reads it (more than 8 bytes, the magic and a positive length: the text is the UTF-8 of
        the shorter of that length and the bytes after the header), parsed with parseXmlText. */
    std::unique_ptr<juce::XmlElement> readXmlContainer (const void* data, size_t numBytes);
}

#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reading XML documents as the framework does, in a time that grows with their length. The
    framework's parser copies an attribute's whole value once for every character reference in
    it: a description of many short lines (each line break is written as a reference) took
    seconds to read. No state; any thread. */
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

    /** The document as juce::parseXML gives it. An attribute value that holds many character
        references is decoded here instead and set on its element after parsing. A value with a
        reference the framework reads in its own way (an entity of the document's type, or one
        it would report as illegal), and a document that declares a type, are left to the
        framework, as is a document this reading cannot take apart (then the framework's parse
        answers, however long it takes). */
    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

    /** The document in a binary XML container, read as juce::AudioProcessor::getXmlFromBinary
        reads it (more than 8 bytes, the magic and a positive length: the text is the UTF-8 of
        the shorter of that length and the bytes after the header), parsed with parseXmlText. */
    std::unique_ptr<juce::XmlElement> readXmlContainer (const void* data, size_t numBytes);
}

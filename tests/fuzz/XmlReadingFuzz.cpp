// libFuzzer target for the XML reader: any text, read as the framework's parser reads it. The
// reader promises the document juce::parseXML gives, field for field and byte for byte, however
// the text writes its references, in a time that grows with the text's length; and no document
// where the parser would go round one place for ever or read past the end of the text, which the
// target then does not hand to the parser. Texts that are not UTF-8 or declare a document type
// are left out: the parser can read past the end of the one and recurse without end through the
// other's entities, and the readers that use this one refuse both before it sees them.
#include "core/storage/XmlParserWalk.h"
#include "core/storage/XmlReading.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
    std::string bytesOf (const juce::String& s) { return s.toRawUTF8(); }

    bool sameDocument (const juce::XmlElement* read, const juce::XmlElement* parsed)
    {
        if (read == nullptr || parsed == nullptr)
            return read == parsed;
        if (bytesOf (read->getTagName()) != bytesOf (parsed->getTagName())
            || read->getNumAttributes() != parsed->getNumAttributes()
            || read->getNumChildElements() != parsed->getNumChildElements())
            return false;
        for (int i = 0; i < read->getNumAttributes(); ++i)
            if (bytesOf (read->getAttributeName (i)) != bytesOf (parsed->getAttributeName (i))
                || bytesOf (read->getAttributeValue (i)) != bytesOf (parsed->getAttributeValue (i)))
                return false;
        for (int i = 0; i < read->getNumChildElements(); ++i)
            if (! sameDocument (read->getChildElement (i), parsed->getChildElement (i)))
                return false;
        return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    if (bytes.find ('\0') != std::string::npos || bytes.find ("<!DOCTYPE") != std::string::npos
        || ! juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size()))
        return 0;

    const juce::String text (juce::CharPointer_UTF8 (bytes.c_str()), juce::CharPointer_UTF8 (bytes.c_str() + bytes.size()));
    const auto read = storage::parseXmlText (text);
    const auto ending = storage::walkAsJuceParses (text).ending;
    if (ending == storage::XmlParserWalk::Ending::neverEnds || ending == storage::XmlParserWalk::Ending::readsPastTheEnd)
    {
        if (read != nullptr)
        {
            std::fprintf (stderr, "broken promise: a text the parser never finishes gave a document\n");
            std::abort();
        }
        return 0;
    }

    const auto parsed = juce::parseXML (text);
    if (! sameDocument (read.get(), parsed.get()))
    {
        std::fprintf (stderr, "broken promise: the document differs from the parser's\n");
        std::abort();
    }
    return 0;
}

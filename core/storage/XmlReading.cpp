#include "core/storage/XmlReading.h"

#include "core/storage/XmlParserWalk.h"

#include <cstring>

namespace storage
{
namespace
{
    // Stands where a decoded part of a value stood when the part holds a reference the parser
    // reports and reads on after: a reference of the same kind that adds nothing. The parser
    // gives a document with a reported error back only when the last error it saw lets it read
    // on, so the report stays where the parser would have made it.
    constexpr const char* reportedNothing = "&#xG";

    /** The text with each decoded part of a value left out: the parser reads what is left as it
        would have read the whole, and each of those values comes out as its undecoded rest. */
    juce::String makeTextWithoutDecodedParts (const juce::String& text, const std::vector<XmlParserWalk::DecodedValue>& values)
    {
        const auto* copied = text.toRawUTF8();
        juce::MemoryOutputStream out (text.getNumBytesAsUTF8());
        for (const auto& value : values)
        {
            out.write (copied, (size_t) (value.start - copied));
            if (value.reportsError)
                out << reportedNothing;
            copied = value.resumeAt;
        }
        out.write (copied, std::strlen (copied));

        // Byte for byte, as the framework's String takes text it is given.
        const auto* bytes = static_cast<const char*> (out.getData());
        return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + out.getDataSize()));
    }

    /** Puts each decoded part back before the rest the parser read, finding the values by where
        they are: the elements in the order the parser made them (the order of a walk down the
        tree), the attributes in each element's order. False when the document is not shaped as
        the walk found it. */
    class DecodedPartsRestorer
    {
    public:
        explicit DecodedPartsRestorer (const XmlParserWalk& walkToUse) : walk (walkToUse) {}

        bool restore (juce::XmlElement& root)
        {
            return restoreIn (root) && element == walk.attributeCounts.size() && next == walk.decodedValues.size();
        }

    private:
        bool restoreIn (juce::XmlElement& e)
        {
            if (e.isTextElement())
                return true;
            if (element >= walk.attributeCounts.size() || e.getNumAttributes() != walk.attributeCounts[element])
                return false;

            for (; next < walk.decodedValues.size() && walk.decodedValues[next].element == (int) element; ++next)
            {
                const auto& value = walk.decodedValues[next];
                // By its place, not its name: the element's setter would set the first attribute
                // of that name, and a document may name one twice. The element is ours, only its
                // getter hands out the value.
                auto& stored = const_cast<juce::String&> (e.getAttributeValue (value.attribute));
                stored = value.decoded + stored;
            }
            ++element;

            for (auto* child : e.getChildIterator())
                if (! restoreIn (*child))
                    return false;
            return true;
        }

        const XmlParserWalk& walk;
        size_t element = 0, next = 0;
    };
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    const auto walk = walkAsJuceParses (text);
    switch (walk.ending)
    {
        case XmlParserWalk::Ending::neverEnds:
        case XmlParserWalk::Ending::readsPastTheEnd:
            return {};
        case XmlParserWalk::Ending::notFollowed:
            return juce::parseXML (text);
        case XmlParserWalk::Ending::walked:
            break;
    }

    if (walk.decodedValues.empty())
        return juce::parseXML (text);

    auto root = juce::parseXML (makeTextWithoutDecodedParts (text, walk.decodedValues));
    if (root == nullptr)
        return {};
    if (DecodedPartsRestorer (walk).restore (*root))
        return root;

    jassertfalse; // the walk missed a step of the parser
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> readXmlContainer (const void* data, size_t numBytes)
{
    if (numBytes <= XmlContainer::headerBytes || juce::ByteOrder::littleEndianInt (data) != XmlContainer::magic)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, XmlContainer::lengthOffset));
    if (length <= 0)
        return {};

    const auto available = numBytes - XmlContainer::headerBytes;
    return parseXmlText (juce::String::fromUTF8 (static_cast<const char*> (data) + XmlContainer::headerBytes,
                                                 (int) juce::jmin (available, (size_t) length)));
}
}

#include "core/storage/DamagedFiles.h"

#include "core/storage/AtomicFileWriter.h"

#include <string_view>

namespace storage
{
namespace
{
    // Several readers of one damaged file in one second, each with other bytes, is already
    // far-fetched; beyond this many the damage is not kept again.
    constexpr int maxCopiesPerSecond = 20;

    // What JUCE's property file writes for each value (PropertiesFile::saveAsXml).
    constexpr std::string_view entryStart = "<VALUE", entryEnd = "/>";
    constexpr const char* entryTag = "VALUE";
    constexpr const char* nameAttribute = "name";
    constexpr const char* valueAttribute = "val";

    std::string_view viewOf (const juce::MemoryBlock& bytes)
    {
        return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
    }

    bool holdsSameBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        juce::MemoryBlock kept;
        return file.getSize() == (juce::int64) bytes.getSize() && file.loadFileAsData (kept) && kept == bytes;
    }
}

juce::File keepDamagedCopy (const juce::File& damaged, const juce::MemoryBlock& bytes)
{
    const auto folder = damaged.getParentDirectory();
    const auto prefix = damaged.getFileName() + ".damaged-";

    for (const auto& earlier : folder.findChildFiles (juce::File::findFiles, false, prefix + "*"))
        if (holdsSameBytes (earlier, bytes))
            return earlier;

    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S");
    for (int n = 1; n <= maxCopiesPerSecond; ++n)
    {
        const auto copy = folder.getChildFile (prefix + stamp + (n == 1 ? juce::String() : "-" + juce::String (n)));
        if (copy.exists())
            continue;
        if (writeNewFileAtomically (copy, bytes.getData(), bytes.getSize()))
            return copy;
        if (! copy.exists())
            return {}; // not a name taken meanwhile: the folder takes no file
    }
    return {};
}

std::vector<std::pair<juce::String, juce::String>> readWholeSettingsEntries (const juce::MemoryBlock& bytes)
{
    const auto text = viewOf (bytes);
    std::vector<std::pair<juce::String, juce::String>> entries;

    for (auto start = text.find (entryStart); start != std::string_view::npos; start = text.find (entryStart, start + 1))
    {
        const auto end = text.find (entryEnd, start);
        if (end == std::string_view::npos)
            break;

        const auto entry = text.substr (start, end + entryEnd.size() - start);
        // Another entry begun before this one closed: this one was cut off or has a bad byte
        // in its markup. A zero byte or broken UTF-8 inside is damage too.
        if (entry.find ('<', 1) != std::string_view::npos || entry.find ('\0') != std::string_view::npos
            || ! juce::CharPointer_UTF8::isValidString (entry.data(), (int) entry.size()))
            continue;

        const auto xml = juce::parseXML (juce::String::fromUTF8 (entry.data(), (int) entry.size()));
        if (xml == nullptr || ! xml->hasTagName (entryTag))
            continue;
        const auto name = xml->getStringAttribute (nameAttribute);
        if (name.isNotEmpty())
            entries.emplace_back (name, xml->getStringAttribute (valueAttribute));
    }
    return entries;
}

bool holdsNothing (const juce::MemoryBlock& bytes)
{
    for (const auto c : viewOf (bytes))
        if (! juce::CharacterFunctions::isWhitespace (c))
            return false;
    return true;
}
}

/*
 * Screens a settings file's raw bytes, and single string values, before JUCE's property file
 * reader or XML parser sees them. mayBeReadByJuce runs the checks in order: binary marks, then an
 * entry count, then (after dropping a UTF-8 byte order mark) either blank text or the
 * nesting-depth guard from XmlNestingDepth. mayBeParsedByJuce applies the same depth guard to one
 * value, but only when that value opens an element, and mayAllBeParsedByJuce needs every value of
 * a pair array to pass. Nothing is kept between calls.
 */
#include "core/storage/SettingsGuard.h"

#include "core/storage/XmlNestingDepth.h"

#include <cstring>
#include <string_view>

namespace storage::SettingsGuard
{
namespace
{
    /** JUCE's property files may also be binary, plain or compressed, marked by their first
        four bytes (PropertyFileConstants in juce_PropertiesFile.cpp). */
    constexpr std::string_view binaryMarks[] { "PROP", "CPRP" };
    constexpr std::string_view utf8ByteOrderMark = "\xef\xbb\xbf";

    // How each entry begins as JUCE's property file writes it (PropertiesFile::saveAsXml).
    constexpr std::string_view entryStart = "<VALUE";

    // A view over the block's bytes with no copy; it need not end in a terminator, so every use
    // goes by its size.
    std::string_view viewOf (const juce::MemoryBlock& bytes)
    {
        return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
    }

    // Also true for an empty view, since the loop then never runs.
    bool holdsNothing (std::string_view text)
    {
        for (const auto c : text)
            if (! juce::CharacterFunctions::isWhitespace (c))
                return false;
        return true;
    }

    // The length is passed explicitly because the view may have no terminator after its bytes.
    bool passesNestingGuard (std::string_view text)
    {
        return getMaxXmlNestingDepth (text.data(), text.size()) <= XmlNesting::maxDepth;
    }
}

bool beginsWithBinaryMark (const juce::MemoryBlock& bytes)
{
    const auto text = viewOf (bytes);
    // substr clips at the end, so a file shorter than a mark yields a shorter piece that cannot
    // compare equal.
    for (const auto mark : binaryMarks)
        if (text.substr (0, mark.size()) == mark)
            return true;
    return false;
}

bool holdsTooManyEntries (const juce::MemoryBlock& bytes)
{
    const auto text = viewOf (bytes);
    int entries = 0;
    // Counts the entry start anywhere in the bytes, inside values too, and resumes each search
    // past the last match. It stops at the match after maxEntries: with 1000, the 1001st returns
    // true without scanning the rest.
    for (auto at = text.find (entryStart); at != std::string_view::npos; at = text.find (entryStart, at + entryStart.size()))
        if (++entries > maxEntries)
            return true;
    return false;
}

bool mayBeReadByJuce (const juce::MemoryBlock& bytes)
{
    // The marks are tested on the raw bytes, before any byte order mark is stripped.
    if (beginsWithBinaryMark (bytes) || holdsTooManyEntries (bytes))
        return false;

    auto text = viewOf (bytes);
    if (text.substr (0, utf8ByteOrderMark.size()) == utf8ByteOrderMark)
        text.remove_prefix (utf8ByteOrderMark.size());
    // Blank or empty text passes without the depth check.
    return holdsNothing (text) || passesNestingGuard (text);
}

bool mayBeParsedByJuce (const juce::String& value)
{
    // The white space JUCE's parser skips first, by its own test.
    auto start = value.getCharPointer();
    start.incrementToEndOfWhitespace();
    // A value with nothing but white space and then no '<' passes unchecked; an empty value stops
    // at its terminator, which is not '<'.
    if (*start != '<')
        return true;

    // A UTF-8 copy that the byte-based depth guard can scan.
    const auto text = value.toStdString();
    return passesNestingGuard (text);
}

bool mayAllBeParsedByJuce (const juce::StringPairArray& values)
{
    for (const auto& value : values.getAllValues())
        if (! mayBeParsedByJuce (value))
            return false;
    return true;
}
}

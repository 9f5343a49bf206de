#include "core/storage/SearchText.h"

#include "platform/LocaleFreeText.h"

#include <cstring>

namespace storage
{
namespace
{
    // Base letters of U+00C0..U+017F, one per code point; '.' keeps the code point.
    constexpr const char* latin1Bases   = "aaaaaa.ceeeeiiiidnooooo.ouuuuyt.aaaaaa.ceeeeiiiidnooooo.ouuuuyty";
    constexpr const char* latinExtBases = "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiijjjjkkkllllllllllnnnnnnnnnoooooo..rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

    /** The part of a path that begins at start and ends at the separator end points at, or at
        the path's end when end is null. */
    juce::String partText (const char* start, const char* end)
    {
        return { juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (end != nullptr ? end : start + std::strlen (start)) };
    }

    void appendFolded (juce::MemoryOutputStream& out, juce::juce_wchar c)
    {
        if (c < 0x80)
        {
            out << juce::String::charToString ((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c);
            return;
        }

        switch (c)
        {
            case 0x00df: out << "ss"; return;
            case 0x00c6: case 0x00e6: out << "ae"; return;
            case 0x0152: case 0x0153: out << "oe"; return;
            case 0x2018: case 0x2019: case 0x201b: out << "'"; return;
            case 0x201c: case 0x201d: case 0x201e: out << "\""; return;
            case 0x2212: out << "-"; return;
            case 0x00a0: case 0x2007: case 0x202f: out << " "; return;
            default: break;
        }

        if (c >= 0x2010 && c <= 0x2015)
        {
            out << "-";
            return;
        }

        if (c >= 0x00c0 && c <= 0x017f)
        {
            const auto base = c < 0x0100 ? latin1Bases[c - 0x00c0] : latinExtBases[c - 0x0100];
            out << juce::String::charToString (base == '.' ? c : (juce::juce_wchar) base);
            return;
        }

        out << juce::String::charToString (c < 0x10000 ? Platform::toLowerFixedLocale (c) : c);
    }
}

juce::String foldForSearch (const juce::String& text)
{
    // A stream, not a String: appending to a String measures all of it first, every time, and a
    // description of a megabyte took seconds.
    juce::MemoryOutputStream out (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        appendFolded (out, *p);
    return out.toUTF8();
}

juce::StringArray splitSearchWords (const juce::String& query)
{
    juce::StringArray words;
    words.addTokens (foldForSearch (query), " \t\r\n", {});
    juce::StringArray kept;
    for (const auto& w : words)
        if (w.trim().isNotEmpty())
            kept.add (w.trim());
    return kept;
}

bool matchesSearchWord (const juce::String& word, const juce::String& foldedText, const juce::StringArray& foldedTags)
{
    if (! word.startsWithChar ('#'))
        return word.isEmpty() || foldedText.contains (word);

    if (foldedTags.isEmpty())
        return false;

    const auto rest = word.substring (1);
    if (rest.isEmpty())
        return true;
    for (const auto& tag : foldedTags)
        if (tag.contains (rest))
            return true;
    return false;
}

SharedPathStart findSharedPathStart (const char* a, const char* b) noexcept
{
    SharedPathStart shared;
    size_t i = 0;
    for (; a[i] != 0 && a[i] == b[i]; ++i)
        if (a[i] == '/')
            shared.lastSeparator = i;
    shared.same = a[i] == b[i];
    return shared;
}

int compareBankPaths (const juce::String& a, const juce::String& b)
{
    // Leading parts with the same bytes compare equal, so the comparison starts at the part
    // where the paths first differ and splits nothing. Every pair of folders of a chain nested
    // thousands deep shares all but its last parts: splitting both paths at every comparison
    // of a sort held the browser for seconds.
    const auto* textA = a.toRawUTF8();
    const auto* textB = b.toRawUTF8();
    const auto shared = findSharedPathStart (textA, textB);
    if (shared.same)
        return 0;
    const auto partStart = shared.lastSeparator == std::string::npos ? 0 : shared.lastSeparator + 1;

    // An empty path has no parts; any other has one more than it has separators.
    auto* partA = textA + partStart;
    auto* partB = textB + partStart;
    bool moreA = *textA != 0, moreB = *textB != 0;
    while (moreA && moreB)
    {
        const auto* endA = std::strchr (partA, '/');
        const auto* endB = std::strchr (partB, '/');
        const auto nameA = partText (partA, endA), nameB = partText (partB, endB);
        if (const auto c = nameA.compareNatural (nameB, false); c != 0)
            return c;
        moreA = endA != nullptr;
        moreB = endB != nullptr;
        partA = moreA ? endA + 1 : partA;
        partB = moreB ? endB + 1 : partB;
    }

    // Every part of the shorter path matches the start of the longer one: it comes first.
    return moreA == moreB ? 0 : (moreA ? 1 : -1);
}
}

#include "core/storage/SearchText.h"

#include "platform/LocaleFreeText.h"

namespace storage
{
namespace
{
    // Base letters of U+00C0..U+017F, one per code point; '.' keeps the code point.
    constexpr const char* latin1Bases   = "aaaaaa.ceeeeiiiidnooooo.ouuuuyt.aaaaaa.ceeeeiiiidnooooo.ouuuuyty";
    constexpr const char* latinExtBases = "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiijjjjkkkllllllllllnnnnnnnnnoooooo..rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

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

int compareBankPaths (const juce::String& a, const juce::String& b)
{
    juce::StringArray partsA, partsB;
    partsA.addTokens (a, "/", {});
    partsB.addTokens (b, "/", {});

    const auto common = juce::jmin (partsA.size(), partsB.size());
    for (int i = 0; i < common; ++i)
        if (const auto c = partsA[i].compareNatural (partsB[i], false); c != 0)
            return c;

    return partsA.size() < partsB.size() ? -1 : (partsA.size() > partsB.size() ? 1 : 0);
}
}

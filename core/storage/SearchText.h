#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace storage
{
    /** Accent- and case-insensitive search text and the natural order of bank paths. Pure
        functions, the same on every host whatever its locale. */

    /** Folds a text for search: ASCII and Latin letters lose case and accents (ß, Æ and Œ become
        two letters), typographic quotes, dashes and spaces become their ASCII forms, and every
        other character of the basic plane is lowered with a fixed locale. */
    juce::String foldForSearch (const juce::String& text);

    /** The folded query split at space, tab, CR and LF; empty words dropped. */
    juce::StringArray splitSearchWords (const juce::String& query);

    /** One search word against a preset's folded text and tags: "#rest" asks for a tag holding rest
        (any tag when rest is empty), any other word for the text holding it. */
    bool matchesSearchWord (const juce::String& word, const juce::String& foldedText, const juce::StringArray& foldedTags);

    /** Where two '/'-separated paths, as UTF-8 bytes, stop being the same: whether they are the
        same throughout, and else the place of the last separator both have before their bytes
        first differ (npos when there is none). An order that stands equal over equal bytes up to a
        separator can start comparing there: a chain of folders thousands deep gives its paths
        thousands of characters in common. */
    struct SharedPathStart
    {
        bool same = false;
        size_t lastSeparator = std::string::npos;
    };
    SharedPathStart findSharedPathStart (const char* a, const char* b) noexcept;

    /** Natural order of two paths, folder by folder ('/' separated), each part compared with
        juce::String::compareNatural ignoring case (digit runs by value); a path whose parts all
        match the start of the other's comes first. Returns <0, 0 or >0. */
    int compareBankPaths (const juce::String& a, const juce::String& b);
}

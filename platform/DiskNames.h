#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Names as the disk holds them (bytes) and as a juce::String holds them.

    A Linux name is any bytes but '/' and NUL. Most are UTF-8; names copied from old archives
    or other systems may be Latin-1 or another legacy encoding. juce::String takes its bytes
    for UTF-8 without checking: fed others it counts characters one way and steps over them
    another, reads past the end of the text, and juce::File::isAChildOf then recurses until
    the stack overflows. So a name from the disk becomes text only through nameFromDisk, and
    the platform layer hands a path to a system call only through pathForDisk.

    nameFromDisk keeps valid UTF-8 as it is and turns every byte that is not part of a valid
    UTF-8 sequence into one code point U+DC80 ... U+DCFF (the low surrogates, which valid UTF-8
    never holds, so no other name reads the same). pathForDisk turns them back: the bytes come
    back exactly. Every other byte it copies as the text holds it, so a root JUCE took from the
    environment unchecked (a home folder named in Latin-1) keeps its own bytes. juce::File
    itself writes such code points as other bytes, so a path holding one (hasNonUtf8Bytes)
    must never reach juce::File's own file calls: it would name another entry. Pure
    functions; any thread. */
namespace Platform
{
    /** The text of a name read from the disk (no separators); the bytes end at the first NUL. */
    juce::String nameFromDisk (const char* bytes);

    /** The bytes a path names on the disk (for a system call). */
    std::string pathForDisk (const juce::String& path);
    std::string pathForDisk (const juce::File& file);

    /** The text holds a byte of a name that is not UTF-8. */
    bool hasNonUtf8Bytes (const juce::String& text);

    /** The text as the user sees it: every byte that is not UTF-8 as U+FFFD, the replacement
        character. For display only: the result names nothing on the disk. */
    juce::String toShownText (const juce::String& text);
}

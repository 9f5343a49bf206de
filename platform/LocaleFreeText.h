#pragma once

#include <juce_core/juce_core.h>

/** Character functions that do not depend on the host's locale. A host may run under a Turkish
    locale (where 'I' lowers to a dotless i) or under "C" (where nothing beyond ASCII changes
    case); search folding must give the same answer everywhere. */
namespace Platform
{
    /** The lower case of one code point as a fixed C.UTF-8 locale's towlower_l gives it. The
        code point itself when that locale is not installed and the character is not ASCII. */
    juce::juce_wchar toLowerFixedLocale (juce::juce_wchar c) noexcept;
}

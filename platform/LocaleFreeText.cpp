#include "platform/LocaleFreeText.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace Platform
{
namespace
{
    locale_t getFixedLocale() noexcept
    {
        // Created once and kept for the process: the C library's locale objects are immutable
        // and safe to share between threads.
        static const locale_t fixed = []
        {
            if (auto loc = ::newlocale (LC_CTYPE_MASK, "C.UTF-8", (locale_t) nullptr))
                return loc;
            return ::newlocale (LC_CTYPE_MASK, "C.utf8", (locale_t) nullptr);
        }();
        return fixed;
    }
}

juce::juce_wchar toLowerFixedLocale (juce::juce_wchar c) noexcept
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;

    if (auto loc = getFixedLocale())
        return (juce::juce_wchar) ::towlower_l ((wint_t) c, loc);
    return c;
}
}

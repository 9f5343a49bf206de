#include "editor/HLVSFontLookAndFeel.h"

#include "BinaryData.h"
#include "editor/FallbackTypeface.h"

namespace
{
    // Characters Inter lacks (other scripts, most symbols) come from the system's fonts.
    juce::Typeface::Ptr makeTypeface (const char* data, int size)
    {
        return FallbackTypeface::create (data, (size_t) size);
    }

    // Message thread: the desktop and the typeface cache belong to it.
    void destroyInstance (HLVSFontLookAndFeel* instance)
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == instance)
        {
            juce::Typeface::clearTypefaceCache();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }
        delete instance;
    }
}

HLVSFontLookAndFeel::HLVSFontLookAndFeel()
    : regularTypeface (makeTypeface (BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize)),
      boldTypeface (makeTypeface (BinaryData::InterSemiBoldItalic_ttf, BinaryData::InterSemiBoldItalic_ttfSize))
{
    setDefaultSansSerifTypeface (regularTypeface);
}

juce::Typeface::Ptr HLVSFontLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // The base class already answers the plain default face with the regular typeface and
    // leaves other families to the framework; only the bold default face needs its own file.
    if (font.isBold() && font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return boldTypeface;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

std::shared_ptr<HLVSFontLookAndFeel> HLVSFontLookAndFeel::getSharedInstance()
{
    static juce::SpinLock lock;
    static std::weak_ptr<HLVSFontLookAndFeel> instance;

    const juce::SpinLock::ScopedLockType guard (lock);
    if (auto alive = instance.lock())
        return alive;

    std::shared_ptr<HLVSFontLookAndFeel> created (new HLVSFontLookAndFeel(), destroyInstance);
    instance = created;
    return created;
}

void HLVSFontLookAndFeel::installAsDesktopDefault()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        return;
    // Cleared first: windows told of the change may measure text straight away.
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel (this);
}

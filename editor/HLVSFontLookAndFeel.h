#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Sets the editor's and the bank's text in the embedded Inter faces: the framework's default
    sans-serif font becomes Inter Medium, and its bold form Inter SemiBold Italic. Fonts that
    name another family keep it. Both faces draw the characters Inter lacks with a system font
    that has them (FallbackTypeface).

    Fonts find their typeface through the desktop's default look-and-feel, so this only takes
    effect once it is installed there (installAsDesktopDefault). One instance serves every open
    editor of the process (getSharedInstance); it lives while any editor holds it. When the last
    holder lets go, the desktop's default is handed back to the framework before the instance is
    destroyed, so no window is left drawing with a deleted look-and-feel. Holders must therefore
    release their pointer on the message thread, and after every component they gave this
    look-and-feel to with setLookAndFeel has let go of it (declare the pointer before them). */
class HLVSFontLookAndFeel : public juce::LookAndFeel_V4
{
public:
    HLVSFontLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    juce::Typeface::Ptr getRegularTypeface() const { return regularTypeface; }
    juce::Typeface::Ptr getBoldTypeface() const { return boldTypeface; }

    /** The process's instance, created when none is alive. Any thread. */
    static std::shared_ptr<HLVSFontLookAndFeel> getSharedInstance();

    /** Makes this the desktop's default look-and-feel (when it is not already), tells every
        window, and drops typefaces the framework cached under the previous default. Message
        thread. */
    void installAsDesktopDefault();

private:
    juce::Typeface::Ptr regularTypeface;
    juce::Typeface::Ptr boldTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HLVSFontLookAndFeel)
};

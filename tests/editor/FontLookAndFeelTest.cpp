// The Inter look-and-feel: which face each font gets, and the life of the shared instance.
#include "editor/HLVSFontLookAndFeel.h"

#include <gtest/gtest.h>

// Fonts with no family name resolve to Inter, regular to Medium and bold to Semi Bold Italic; a
// named family, here the monospaced default in bold, gets neither of those typefaces.
TEST (FontLookAndFeel, DefaultFontsBecomeInterAndOtherFamiliesStay)
{
    const auto lf = HLVSFontLookAndFeel::getSharedInstance();
    const auto regular = lf->getTypefaceForFont (juce::Font (14.0f));
    const auto bold = lf->getTypefaceForFont (juce::Font (14.0f, juce::Font::bold));

    EXPECT_EQ (regular->getName(), "Inter");
    EXPECT_EQ (regular->getStyle(), "Medium");
    EXPECT_EQ (bold->getName(), "Inter");
    EXPECT_EQ (bold->getStyle(), "Semi Bold Italic");

    const auto other = lf->getTypefaceForFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::bold));
    EXPECT_NE (other.get(), regular.get());
    EXPECT_NE (other.get(), bold.get());
}

// getSharedInstance returns a shared pointer; a weak_ptr watches it without keeping it alive, to
// show when the last holder lets go.
TEST (FontLookAndFeel, EditorsShareOneInstanceThatGoesWithTheLast)
{
    std::weak_ptr<HLVSFontLookAndFeel> watch;
    {
        auto first = HLVSFontLookAndFeel::getSharedInstance();
        auto second = HLVSFontLookAndFeel::getSharedInstance();
        EXPECT_EQ (first, second);
        watch = first;
        // Dropping one holder must not destroy the instance while the other still holds it.
        first.reset();
        EXPECT_FALSE (watch.expired()) << "the second editor still holds it";
    }
    // Both holders went out of scope together, so the instance is gone.
    EXPECT_TRUE (watch.expired());

    // With no holder left, the next call creates a new instance instead of failing.
    const auto next = HLVSFontLookAndFeel::getSharedInstance();
    ASSERT_NE (next, nullptr) << "a new editor gets a fresh instance";
    EXPECT_EQ (next->getRegularTypeface()->getName(), "Inter");
}

// installAsDesktopDefault makes default fonts resolve through this instance; once the last holder
// goes, the desktop must stop using it.
TEST (FontLookAndFeel, FontsFollowItWhileInstalledAndLeaveItWhenItGoes)
{
    juce::Typeface::Ptr regular;
    {
        auto lf = HLVSFontLookAndFeel::getSharedInstance();
        lf->installAsDesktopDefault();
        regular = lf->getRegularTypeface();
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), lf.get());
        // A Font with no typeface given must pick up the installed regular face, the very same
        // typeface object.
        EXPECT_EQ (juce::Font (15.0f).getTypefacePtr().get(), regular.get());
        EXPECT_EQ (juce::Font (15.0f, juce::Font::bold).getTypefacePtr().get(), lf->getBoldTypeface().get());
    }
    // The last holder let go: the desktop no longer points at a deleted look-and-feel, and new
    // fonts come from the framework's default again.
    EXPECT_EQ (dynamic_cast<HLVSFontLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // After removal, new default fonts no longer come from the released regular typeface.
    EXPECT_NE (juce::Font (15.0f).getTypefacePtr().get(), regular.get());
}

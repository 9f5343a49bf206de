// The about window: its text, and a link that opens through the platform layer.
#include "core/PluginProcessor.h"
#include "editor/VersionWindowGui.h"
#include "platform/DefaultOpener.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    // One case of the about text: the test name, the wrapper format, the system name, and the
    // expected last line.
    struct SystemCase
    {
        const char* name;
        juce::String wrapper;
        juce::String system;
        juce::String lastLine;
    };
}

class AboutText : public ::testing::TestWithParam<SystemCase>
{
};

// Only the last line is checked. The system name is cut to seven letters, so "Windows 10" becomes
// "Windows", "BeOS" stays whole, and an empty name leaves a trailing space.
TEST_P (AboutText, EndsWithTheFormatAndTheFirstSevenLettersOfTheSystem)
{
    const auto& c = GetParam();
    const auto lines = juce::StringArray::fromLines (VersionWindowGui::composeText ("2.1.0", "Nov  3 2026", c.wrapper, c.system));
    EXPECT_EQ (lines[lines.size() - 1], c.lastLine);
}

INSTANTIATE_TEST_SUITE_P (Cases, AboutText, ::testing::Values (
    SystemCase { "Vst3OnLinux", "VST3", "Linux", "VST3 plug-in for Linux" },
    SystemCase { "Lv2", "LV2", "Linux", "LV2 plug-in for Linux" },
    SystemCase { "Standalone", "Standalone", "Linux", "Standalone plug-in for Linux" },
    SystemCase { "LongSystemNameIsCut", "AAX", "Windows 10", "AAX plug-in for Windows" },
    SystemCase { "ShortSystemNameIsWhole", "VST3", "BeOS", "VST3 plug-in for BeOS" },
    SystemCase { "NoSystemName", "VST3", "", "VST3 plug-in for " }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (AboutText, NamesProductVersionBuildDateAndMakerWithTheYear)
{
    // The year after © matches the year in the build date passed in. The © sign is given as UTF-8
    // bytes, and blank lines separate the parts.
    EXPECT_EQ (VersionWindowGui::composeText ("2.1.0", "Nov  3 2026", "VST3", "Linux"),
               juce::String (juce::CharPointer_UTF8 ("Halvessa v2.1.0\n\nBuild date: Nov  3 2026\n\n\xc2\xa9 2026 Corvath\n\nVST3 plug-in for Linux")));
}

TEST (AboutText, BuildDateHasTheCompilersFixedWidthForm)
{
    // "Mmm dd yyyy": a day below 10 keeps its column with a blank.
    const auto date = VersionWindowGui::getBuildDate();
    // Eleven characters, as in "Nov  3 2026", where a two-digit day fills the blank.
    ASSERT_EQ (date.length(), 11) << date;
    EXPECT_TRUE (juce::String ("JanFebMarAprMayJunJulAugSepOctNovDec").contains (date.substring (0, 3))) << date;
    EXPECT_TRUE (date[4] == ' ' || (date[4] >= '1' && date[4] <= '3')) << date;
    // Character 5 is the units digit of the day.
    EXPECT_TRUE (date.substring (5, 6).containsOnly ("0123456789")) << date;
    EXPECT_TRUE (date.getLastCharacters (4).containsOnly ("0123456789")) << date;
}

class AboutWindow : public ::testing::Test
{
protected:
    // Each test gets a fresh processor made as an LV2 wrapper.
    std::unique_ptr<PluginProcessor> processor = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_LV2);
};

TEST_F (AboutWindow, OpensAtItsDesignSizeWithTheLinkAtTheFoot)
{
    VersionWindowGui window (*processor);
    EXPECT_EQ (window.getWidth(), 500);
    EXPECT_EQ (window.getHeight(), 250);

    auto& link = window.getLink();
    EXPECT_EQ (link.getButtonText(), "corvath.audio");
    EXPECT_EQ (link.getTooltip(), "https://corvath.audio");
    EXPECT_TRUE (link.isVisible());
    // 0.6 W wide, 0.07 H high, centred on (0.5 W, 0.95 H).
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (100, 229, 300, 17));

    // Halving the window halves the link: at 250 × 125 the expected bounds are x 50, y 114, width
    // 150 and height 8, where 0.07 × 125 = 8.75 and 0.95 × 125 − 4.375 = 114.375.
    window.setSize (250, 125);
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (50, 114, 150, 8));
}

TEST_F (AboutWindow, TheLinkOpensTheHomePageThroughThePlatformLayer)
{
    juce::StringArray launched;
    // The launcher only records the URI and returns true, so the click can be checked without
    // opening anything.
    Platform::setUriLauncher ([&] (const juce::String& uri) { launched.add (uri); return true; });
    {
        VersionWindowGui window (*processor);
        window.getLink().triggerClick();
        // Runs the message loop while the window still exists, so any work the click posts runs
        // before the window is destroyed.
        TestHelpers::pumpMessages (50);
    }
    // Reset before the check, so that later tests do not call a lambda that refers to this test's
    // local array.
    Platform::setUriLauncher ({});
    EXPECT_EQ (launched, juce::StringArray { "https://corvath.audio" });
}

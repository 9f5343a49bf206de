// A folder and a preset named outside in bytes that are not UTF-8 ("Fold" 0xFF "er" holding a
// valid preset, "bad" 0xFF 0xFE), in the real editor driven with real X clicks: the folder opens
// and lists its preset, the names read with U+FFFD where the bytes are, and a click on the
// preset loads nothing and says which name to rename. Screenshots of both themes and sizes.
#include "BrowserWindowFixture.h"

#include "core/storage/GlobalSettings.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
    const juce::String replacement { juce::CharPointer_UTF8 ("\xef\xbf\xbd") }; // U+FFFD
}

class NamesNotUtf8InWindow : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
{
protected:
    void SetUp() override
    {
        BrowserWindowFixture::SetUp();
        if (IsSkipped())
            return;
        const auto root = storage::getBankRoot();
        TestHelpers::moveToNameInBytes (writeBrowserTestPreset ("incoming.HalvessaPreset", 6.0f), root, "bad\xff\xfe.HalvessaPreset");
        odd = TestHelpers::makeFolderNamedInBytes (root, "Fold\xff" "er");
        good = TestHelpers::moveToNameInBytes (writeBrowserTestPreset ("incoming.HalvessaPreset", 2.0f), odd, "Good.HalvessaPreset");
    }

    void screenshot (const juce::String& what)
    {
        writeScreenshot ("names-not-utf8-" + what, GetParam());
    }

    juce::File odd, good;
};

TEST_P (NamesNotUtf8InWindow, TheFolderOpensWithAClickAndItsPresetSaysWhyItDoesNotLoad)
{
    const auto c = GetParam();
    ASSERT_NO_FATAL_FAILURE (openInTheme (c.globalTheme, c.width));
    openBrowser();
    const auto ratioBefore = TestHelpers::plain (*processor, ParameterIds::ratio);

    const auto folderIndex = browser->folderPaths.indexOf (odd);
    ASSERT_GE (folderIndex, 1);
    const auto folderRow = folderIndex + VXBankBrowser::firstFolderRow;
    EXPECT_EQ (browser->getFolderRowText (folderRow), "Fold" + replacement + "er");

    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, folderRow)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->selectedFolderIndex == folderIndex && browser->presetPaths.size() == 1; }))
        << "the folder opens: the app used to overflow its stack here";
    EXPECT_EQ (browser->presetPaths[0], good);

    ASSERT_TRUE (input.click (browser->presetList, rowPoint (browser->presetList, 0)));
    const auto why = "\"Good\" is in \"Fold" + replacement + "er\": the name is not valid UTF-8: rename it in your file manager. "
                     "Nothing loaded.";
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == why; })) << browser->getStripText();
    EXPECT_EQ (loadedName(), "Default");
    EXPECT_EQ (TestHelpers::plain (*processor, ParameterIds::ratio), ratioBefore);
    GuiHarness::pump (300);
    screenshot ("folder");

    // Back in the root, the preset named so reads as such, without its extension.
    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, VXBankBrowser::firstFolderRow)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->selectedFolderIndex == 0 && browser->presetPaths.size() == 3; }));
    hoverPresetRow (1);
    EXPECT_EQ (browser->hoverHint, "bad" + replacement + replacement + "  (unreadable preset)");
    screenshot ("root");
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, NamesNotUtf8InWindow, everyThemeShot(), nameOfThemeShot);

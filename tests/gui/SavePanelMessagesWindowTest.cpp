// A folder the browser cannot list, in the real editor driven by real X pointer and key events:
// it says so until another folder is picked, and SAVE AS into it says in the open panel that
// nothing was saved, and why. Screenshots in both themes, for a person to look at.
#include "BrowserWindowFixture.h"

#include <gtest/gtest.h>

#include "core/storage/GlobalSettings.h"
#include "editor/ThemePalette.h"

#include <sys/stat.h>

namespace
{
    const juce::String unlistableFolder =
        "No permission to read this folder, so its presets cannot be listed. Allow reading it in the file manager.";
    const juce::String saveAsRefused =
        "Nothing was saved: a preset saved here could not be listed, loaded or stepped to. " + unlistableFolder;

    class SavePanelMessages : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
    {
    protected:
        void TearDown() override
        {
            ::chmod (closed().getFullPathName().toRawUTF8(), 0755);
            BrowserWindowFixture::TearDown();
        }

        juce::File screenshot (const juce::String& what)
        {
            return writeScreenshot (what, GetParam());
        }

        int warningPixelsInProblemArea (const juce::File& shot)
        {
            auto& panel = browser->savePanel;
            const auto area = editor->getLocalArea (&panel, panel.getProblemArea());
            return countPixelsNear (juce::ImageFileFormat::loadFrom (shot), area, ThemePalette::current()[PaletteEntry::accent]);
        }

        static juce::File closed() { return storage::getBankRoot().getChildFile ("Closed"); }
    };
}

TEST_P (SavePanelMessages, AFolderThatCannotBeSearchedSaysSoAndRefusesSaveAs)
{
    writeBrowserTestPreset ("Closed/Hidden.HalvessaPreset", 2.0f);
    ASSERT_EQ (::chmod (closed().getFullPathName().toRawUTF8(), 0644), 0); // drw-r--r--: no search bit
    ASSERT_NO_FATAL_FAILURE (openInTheme (GetParam().globalTheme, GetParam().width));
    openBrowser();

    // Rows: Favorites, Search, root, Closed, Drums.
    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, 3)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->folderPaths[browser->selectedFolderIndex] == closed(); }));
    // The pointer rests on the folder list, whose hint is up once the hover timer has ticked.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->hoverHint.isNotEmpty(); }));
    EXPECT_TRUE (browser->presetPaths.isEmpty());
    EXPECT_EQ (browser->getStripText(), unlistableFolder) << "the folder list's hint does not hide the reason";
    ASSERT_TRUE (screenshot ("bank-unlistable-folder").existsAsFile());

    auto& panel = browser->savePanel;
    ASSERT_NO_FATAL_FAILURE (saveAsWithTypedName ("Glue Bus"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.problem.isNotEmpty(); }));
    EXPECT_EQ (panel.problem, saveAsRefused) << "what failed, then why";
    EXPECT_TRUE (panel.isShowing());
    const auto refused = screenshot ("bank-unlistable-folder-save-as");
    ASSERT_TRUE (refused.existsAsFile());
    EXPECT_GT (warningPixelsInProblemArea (refused), 20) << "the panel's own refusal, in the warning colour";

    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! panel.isVisible(); }));
    ::chmod (closed().getFullPathName().toRawUTF8(), 0755);
    EXPECT_FALSE (closed().getChildFile ("Glue Bus.HalvessaPreset").exists());

    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, 4)));   // Drums
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() != unlistableFolder; })) << "gone with another folder";
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, SavePanelMessages, everyThemeShot(), nameOfThemeShot);

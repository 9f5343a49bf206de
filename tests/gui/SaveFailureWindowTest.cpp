// SAVE AS into a folder that cannot be written, in the real editor, driven by real X pointer and
// key events: the failure shows in the save panel, which stays open with the typed name, and
// nothing reaches the disk. Screenshots of that state in both themes, for a person to look at.
#include "BrowserWindowFixture.h"

#include <gtest/gtest.h>

#include "core/storage/GlobalSettings.h"
#include "editor/ThemePalette.h"
#include "platform/FileIdentity.h"

namespace
{
    class SaveFailureInWindow : public BrowserWindowFixture, public ::testing::WithParamInterface<ThemeShot>
    {
    protected:
        void TearDown() override
        {
            Platform::setFolderLocked (drums(), false);
            BrowserWindowFixture::TearDown();
        }

        static juce::File drums() { return storage::getBankRoot().getChildFile ("Drums"); }
    };
}

TEST_P (SaveFailureInWindow, IsShownInTheOpenPanelWhichKeepsTheTypedName)
{
    const auto c = GetParam();
    ASSERT_TRUE (Platform::setFolderLocked (drums(), true));
    const auto before = drums().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size();
    ASSERT_NO_FATAL_FAILURE (openInTheme (c.globalTheme, c.width));
    openBrowser();

    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, 3)));   // Drums
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->selectedFolderIndex == 1; }));
    auto& panel = browser->savePanel;
    ASSERT_NO_FATAL_FAILURE (saveAsWithTypedName ("Glue Bus"));

    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.problem.isNotEmpty(); })) << "Return did something visible";
    const juce::String problem ("Could not write \"Glue Bus\": its folder is locked (read-only).");
    EXPECT_EQ (panel.problem, problem);
    GuiHarness::pump (300);
    EXPECT_TRUE (panel.isShowing()) << "the panel stays open";
    EXPECT_EQ (panel.nameEditor.getText(), "Glue Bus") << "nothing typed is lost";
    EXPECT_FALSE (drums().getChildFile ("Glue Bus.HalvessaPreset").exists());
    EXPECT_EQ (drums().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), before)
        << "nothing written, no temporary file left";

    const auto shot = writeScreenshot ("bank-save-failed", c);
    ASSERT_TRUE (shot.existsAsFile());

    // Visible: the panel is the front child of the browser, and the message is drawn in the
    // warning colour where the panel keeps its problem line, above its buttons.
    EXPECT_EQ (browser->getChildren().getLast(), &panel);
    const auto area = editor->getLocalArea (&panel, panel.getProblemArea());
    EXPECT_LE (area.getBottom(), editor->getLocalArea (&panel, panel.okButton.getBounds()).getY());
    const auto image = juce::ImageFileFormat::loadFrom (shot);
    EXPECT_GT (countPixelsNear (image, area, ThemePalette::current()[PaletteEntry::accent]), 20);

    ASSERT_TRUE (input.key ("Escape"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! panel.isVisible(); }));
    EXPECT_NE (browser->getStripText(), problem) << "and it does not turn up late under a closed panel";
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, SaveFailureInWindow, everyThemeShot(), nameOfThemeShot);

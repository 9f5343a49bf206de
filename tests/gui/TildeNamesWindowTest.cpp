// A folder and a preset whose names begin with '~', in the real editor driven with real X clicks
// and keys: the folder "~Drums" opens with a click, SAVE AS takes the typed name "~Warm" into it,
// and the preset loads, stars and renames there like any other, its files in the bank.
#include "BrowserWindowFixture.h"

#include "core/storage/Favourites.h"

#include <gtest/gtest.h>

class TildeNamesInWindow : public BrowserWindowFixture
{
protected:
    void SetUp() override
    {
        BrowserWindowFixture::SetUp();
        if (IsSkipped())
            return;
        kick = writeBrowserTestPreset ("~Drums/Kick.HalvessaPreset", 2.0f);
    }

    /** A real click on a preset row, until the processor has loaded that preset. */
    void clickToLoad (const juce::File& preset)
    {
        const auto row = browser->presetPaths.indexOf (preset);
        ASSERT_GE (row, 0) << preset.getFullPathName() << " is not listed";
        ASSERT_TRUE (input.click (browser->presetList, rowPoint (browser->presetList, row)));
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return processor->getLoadedPresetPath() == preset; }))
            << processor->getLoadedPresetPath().getFullPathName();
    }

    float ratio() const { return TestHelpers::plain (*processor, ParameterIds::ratio); }

    juce::File kick;
};

TEST_F (TildeNamesInWindow, AFolderOpensByClickAndTakesATypedNameThatLoadsStarsAndRenames)
{
    ASSERT_NO_FATAL_FAILURE (open (570));
    openBrowser();

    const auto drums = bankFile ("~Drums");
    const auto folderIndex = browser->folderPaths.indexOf (drums);
    ASSERT_GE (folderIndex, 1) << "the folder is listed where it lies";
    const auto folderRow = folderIndex + VXBankBrowser::firstFolderRow;
    EXPECT_EQ (browser->getFolderRowText (folderRow), "~Drums");
    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, folderRow)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->selectedFolderIndex == folderIndex; }));
    EXPECT_EQ (browser->presetPaths, juce::Array<juce::File> ({ kick }));

    // SAVE AS with the name typed on the keyboard.
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 6.0f);
    ASSERT_NO_FATAL_FAILURE (saveAsWithTypedName ("~Warm"));
    const auto warm = bankFile ("~Drums/~Warm.HalvessaPreset");
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return warm.existsAsFile(); })) << browser->getStripText();
    EXPECT_EQ (processor->getLoadedPresetPath(), warm);
    EXPECT_EQ (loadedName(), "~Warm");
    PresetSnapshot saved;
    ASSERT_TRUE (storage::readPresetFile (warm, saved));
    EXPECT_FLOAT_EQ (saved.values[ParameterIds::ratio], 6.0f);

    // Another preset, then "~Warm" again by a click on its row.
    ASSERT_NO_FATAL_FAILURE (clickToLoad (kick));
    EXPECT_FLOAT_EQ (ratio(), 2.0f);
    ASSERT_NO_FATAL_FAILURE (clickToLoad (warm));
    EXPECT_FLOAT_EQ (ratio(), 6.0f);
    EXPECT_EQ (loadedName(), "~Warm");

    // Its star, by a click on the star square.
    const auto row = browser->presetPaths.indexOf (warm);
    ASSERT_TRUE (input.click (browser->presetList, starPoint (browser->presetList, row)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->getStripText() == "\"~Warm\" starred."; })) << browser->getStripText();
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ("~Drums/~Warm.HalvessaPreset"));

    // RENAME: the name field starts selected, so typing replaces it.
    ASSERT_TRUE (input.click (browser->renameButton));
    auto& panel = browser->savePanel;
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.isVisible() && panel.nameEditor.hasKeyboardFocus (false); }));
    ASSERT_TRUE (input.type ("~Cold"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.nameEditor.getText() == "~Cold"; }));
    ASSERT_TRUE (input.key ("Return"));
    const auto cold = bankFile ("~Drums/~Cold.HalvessaPreset");
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return cold.existsAsFile(); })) << browser->getStripText();
    EXPECT_FALSE (warm.exists());
    EXPECT_EQ (processor->getLoadedPresetPath(), cold);
    EXPECT_EQ (loadedName(), "~Cold");
    EXPECT_EQ (storage::loadFavourites(), juce::StringArray ("~Drums/~Cold.HalvessaPreset")) << "the star follows the name";
    EXPECT_TRUE (browser->isStarredAtRow (browser->presetPaths.indexOf (cold)));

    GuiHarness::pump (300);
    GuiHarness::writeScreenshot (*editor, "tilde-names-renamed");
}

// Keys pressed into the browser's own components, as the window passes them on: Space acts on
// the row the list has selected, and Tab never carries the keys away from an open question. Which
// component has the keys needs a window: tests/gui/BrowserKeyboardWindowTest.cpp.
#include "BrowserWritesFixture.h"

using namespace BankWritesTest;

namespace
{
    // Built once and passed straight to each component's keyPressed, as the window would pass them
    // on.
    const juce::KeyPress space (juce::KeyPress::spaceKey), tab (juce::KeyPress::tabKey),
                         shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0),
                         escape (juce::KeyPress::escapeKey);
}

TEST_F (BrowserWrites, SpaceInThePresetListLoadsTheSelectedRowAndKeepsTheBrowserOpen)
{
    const auto warm = writePreset ("Warm.HalvessaPreset", 5.0f);
    auto& b = shown();
    select (warm);
    // Not loaded yet, so the load seen afterwards comes from Space.
    ASSERT_NE (processor->getLoadedPresetPath(), warm);

    // A true result means the list used the key.
    EXPECT_TRUE (b.presetList.keyPressed (space));

    EXPECT_EQ (processor->getLoadedPresetPath(), warm);
    // The ratio the file was written with shows that its values were applied, not only that its
    // path was recorded.
    EXPECT_EQ (ratio(), 5.0f);
    EXPECT_TRUE (b.isVisible());
}

TEST_F (BrowserWrites, SpaceInAPresetListWithoutASelectionLoadsItsFirstRow)
{
    const auto kick = writePreset ("Drums/Kick.HalvessaPreset", 3.0f);
    writePreset ("Drums/Snare.HalvessaPreset", 4.0f);
    auto& b = shown();
    // Lists Drums, whose first row is Kick.
    b.rebuildFolderList (b.findFolderIndex (kick.getParentDirectory().getFullPathName()));
    // Clears the selection, so the only row Space can act on is the first.
    b.presetList.deselectAllRows();

    EXPECT_TRUE (b.presetList.keyPressed (space));

    EXPECT_EQ (processor->getLoadedPresetPath(), kick);
    EXPECT_EQ (b.presetList.getSelectedRow(), 0);
}

TEST_F (BrowserWrites, SpaceInTheFolderListListsTheSelectedFolder)
{
    const auto kick = writePreset ("Drums/Kick.HalvessaPreset");
    auto& b = shown();
    const auto drums = b.findFolderIndex (kick.getParentDirectory().getFullPathName());
    ASSERT_GT (drums, 0);
    ASSERT_NE (b.selectedFolderIndex, drums);
    // Highlights the Drums row only, offset by firstFolderRow; selectedFolderIndex still differs,
    // so the listing seen afterwards comes from Space.
    VXBankBrowser::selectOnlyRow (b.folderList, drums + VXBankBrowser::firstFolderRow);

    EXPECT_TRUE (b.folderList.keyPressed (space));

    EXPECT_EQ (b.selectedFolderIndex, drums);
    EXPECT_EQ (BrowserTest::relativePaths (b.presetPaths), juce::StringArray ({ "Drums/Kick.HalvessaPreset" }));
    EXPECT_TRUE (b.folderListActive) << "DELETE now means the folder";
}

TEST_F (BrowserWrites, TabWithAQuestionOpenStaysWithTheQuestion)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    auto& b = shown();
    select (warm);
    // Opens the delete question over the browser.
    b.deleteClicked();
    ASSERT_TRUE (b.warningPanel.isVisible());

    // Each component that could hold the keys behind the question.
    for (auto* from : { static_cast<juce::Component*> (&b.presetList), static_cast<juce::Component*> (&b.folderList),
                        static_cast<juce::Component*> (&b.searchBox) })
    {
        EXPECT_TRUE (from->keyPressed (tab)) << from->getName() << ": held, so nothing behind the question takes the keys";
        EXPECT_TRUE (from->keyPressed (shiftTab)) << from->getName();
    }
    EXPECT_TRUE (b.warningPanel.isVisible());

    // Escape answers no: the question closes and the preset is kept.
    EXPECT_TRUE (b.presetList.keyPressed (escape));
    EXPECT_FALSE (b.warningPanel.isVisible());
    EXPECT_TRUE (warm.existsAsFile());
}

TEST_F (BrowserWrites, TabIsTheBrowsersOwnInTheListsAndTheSearchBox)
{
    writePreset ("Warm.HalvessaPreset");
    auto& b = shown();

    // Unused, the window would pass Tab on to whatever follows in the editor (the panel's
    // controls), where the browser's keys no longer arrive.
    for (auto* from : { static_cast<juce::Component*> (&b.presetList), static_cast<juce::Component*> (&b.folderList),
                        static_cast<juce::Component*> (&b.searchBox), static_cast<juce::Component*> (&b) })
    {
        EXPECT_TRUE (from->keyPressed (tab)) << from->getName();
        EXPECT_TRUE (from->keyPressed (shiftTab)) << from->getName();
    }
    // Swallowing Tab does not close the browser.
    EXPECT_TRUE (b.isVisible());
}

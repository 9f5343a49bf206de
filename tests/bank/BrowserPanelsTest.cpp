/*
 * Checks how keys and panels work together in the browser. Delete raises a question that Return
 * answers and Escape dismisses. An open panel holds the list keys and the save shortcuts, and
 * Ctrl+S and Ctrl+Shift+S open Save and Save As only with exactly those modifiers. The scrim sits
 * behind any panel. The BrowserWrites fixture supplies the shown browser, the key routing,
 * selection, loading and the trash record. The key presses below are shared by the tests.
 */
#include "BrowserWritesFixture.h"

using namespace BankWritesTest;

namespace
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey), ret (juce::KeyPress::returnKey),
                         del (juce::KeyPress::deleteKey), down (juce::KeyPress::downKey);
    const juce::KeyPress ctrlS ('s', juce::ModifierKeys::ctrlModifier, 0);
    // Upper-case 'S' together with Shift, as the key arrives when Shift is held.
    const juce::KeyPress ctrlShiftS ('S', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0);
    // An extra modifier: this must not open either panel.
    const juce::KeyPress altCtrlS ('s', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0);

    /** Pixels of the image that are not transparent. */
    int paintedPixels (const juce::Image& image)
    {
        // Counts every pixel with any alpha at all, used to show that the backdrop is not blank.
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return n;
    }
}

TEST_F (BrowserWrites, EscapeCancelsTheQuestionAndASecondEscapeClosesTheBrowser)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    auto& b = shown();
    select (warm);

    EXPECT_TRUE (key (del, &b.presetList));
    ASSERT_TRUE (b.warningPanel.isVisible());
    EXPECT_EQ (b.warningPanel.message, "Delete \"Warm\"?");

    EXPECT_TRUE (key (escape, &b.presetList));
    EXPECT_FALSE (b.warningPanel.isVisible());
    EXPECT_TRUE (warm.existsAsFile());
    EXPECT_TRUE (b.isVisible());

    // With no question open, Escape goes on to close the browser itself.
    EXPECT_TRUE (key (escape, &b.presetList));
    EXPECT_FALSE (b.isVisible());
}

TEST_F (BrowserWrites, ReturnAnswersTheQuestion)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    auto& b = shown();
    select (warm);

    b.deleteClicked();
    EXPECT_TRUE (key (ret, &b.presetList));

    EXPECT_FALSE (warm.exists());
    EXPECT_EQ (trashedNames(), juce::StringArray ({ "Warm.HalvessaPreset" }));
    EXPECT_EQ (status(), "Deleted (moved to the Trash).");
    EXPECT_FALSE (b.warningPanel.isVisible());
}

TEST_F (BrowserWrites, AnOpenPanelHoldsTheListKeysAndTheShortcuts)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    writePreset ("Zest.HalvessaPreset");
    auto& b = shown();
    select (warm);
    const auto row = b.presetList.getSelectedRow();

    b.openSavePanel (true);
    // The key counts as used, yet the selection does not move.
    EXPECT_TRUE (key (down, &b.presetList)) << "held by the panel";
    EXPECT_EQ (b.presetList.getSelectedRow(), row);
    EXPECT_TRUE (key (ctrlS, &b.presetList));
    EXPECT_TRUE (b.savePanel.isVisible());
    // Not used, so plain typing goes on to the panel's editors.
    EXPECT_FALSE (key (juce::KeyPress ('a'), &b.presetList)) << "typing is left to the fields";

    b.deleteClicked();
    EXPECT_FALSE (b.savePanel.isVisible()) << "a question hides the SavePanel";
    EXPECT_TRUE (key (ctrlS));
    // The shortcut is taken but does nothing, so the question keeps the screen.
    EXPECT_TRUE (b.warningPanel.isVisible()) << "Ctrl+S with a question open does nothing";
    EXPECT_FALSE (b.savePanel.isVisible());
    EXPECT_TRUE (warm.existsAsFile());
}

TEST_F (BrowserWrites, CtrlSAndCtrlShiftSOpenSaveAndSaveAsWithExactlyThoseModifiers)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    auto& b = shown();
    load (warm);

    // Ctrl+Alt+S is not taken, so no panel opens.
    EXPECT_FALSE (key (altCtrlS));
    EXPECT_FALSE (b.savePanel.isVisible());

    EXPECT_TRUE (key (ctrlS, &b.presetList));
    EXPECT_TRUE (b.savePanel.nameEditor.isReadOnly()) << "SAVE";
    EXPECT_TRUE (key (escape));
    EXPECT_FALSE (b.savePanel.isVisible());

    EXPECT_TRUE (key (ctrlShiftS, &b.folderList));
    EXPECT_TRUE (b.savePanel.isVisible());
    EXPECT_FALSE (b.savePanel.nameEditor.isReadOnly()) << "SAVE AS";
}

TEST_F (BrowserWrites, DeleteInAnEmptyPresetListAsksAboutTheFolder)
{
    const auto empty = makeFolder ("Empty");
    auto& b = shown();
    b.rebuildFolderList (b.findFolderIndex (empty.getFullPathName()));
    ASSERT_TRUE (b.presetPaths.isEmpty());

    EXPECT_TRUE (key (del, &b.presetList));

    ASSERT_TRUE (b.warningPanel.isVisible());
    EXPECT_EQ (b.warningPanel.message, "Move the folder \"Empty\" to the Trash?\n\nIt is empty.");
}

TEST_F (BrowserWrites, TheScrimShowsABlurredCopyOfTheBrowserBehindTheOpenPanelAndSwallowsClicks)
{
    writePreset ("Warm.HalvessaPreset");
    auto& b = shown();
    b.openNewFolderPanel();

    ASSERT_TRUE (b.scrim.isVisible());
    EXPECT_EQ (b.scrim.getBounds(), b.getLocalBounds());
    EXPECT_EQ (b.getIndexOfChildComponent (&b.scrim) + 1, b.getIndexOfChildComponent (&b.savePanel)) << "directly behind the panel";
    // A quarter of the 720 by 577 browser in each direction, with integer division: 180 by 144.
    EXPECT_EQ (b.scrim.backdrop.getWidth(), 720 / 4);
    EXPECT_EQ (b.scrim.backdrop.getHeight(), 577 / 4);
    // More than half of the backdrop's pixels are drawn, so it is a real copy of the browser and
    // not an empty image.
    EXPECT_GT (paintedPixels (b.scrim.backdrop), b.scrim.backdrop.getWidth() * b.scrim.backdrop.getHeight() / 2);
    EXPECT_EQ (b.scrim.panelBounds, b.savePanel.getBounds());
    // A hit test at the folder list's centre finds the scrim, which lies on top of the list.
    EXPECT_EQ (b.getComponentAt (b.folderList.getBounds().getCentre()), &b.scrim) << "the lists take no clicks";

    b.closeSavePanel();
    EXPECT_FALSE (b.scrim.isVisible());
    // The backdrop image is dropped once the panel closes, not kept for the next one.
    EXPECT_FALSE (b.scrim.backdrop.isValid());
}

// Search, stars, the context menus and the tags menu of the preset browser inside the real
// editor, in a window on the test display, driven with real X pointer and key events; what they
// do is checked in the lists, the stored stars and the files on disk. Screenshots of the search
// view, an open context menu and the tags menu in both themes.
#include "BrowserWindowFixture.h"

#include "bank/ContextMenus.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"

#include <optional>

namespace
{

    // Reads the file into a fresh snapshot and returns its tags. The result of the read is not
    // checked, so an unreadable file yields the tags of a default snapshot.
    juce::StringArray tagsOf (const juce::File& preset)
    {
        PresetSnapshot snapshot;
        storage::readPresetFile (preset, snapshot);
        return snapshot.tags;
    }
}

class BrowserSearchInWindow : public BrowserWindowFixture
{
protected:
    // Adds three presets to the fixture's bank: two in Bus whose names and tags contain "glue",
    // and an untagged Bass in the root.
    void SetUp() override
    {
        BrowserWindowFixture::SetUp();
        // GTEST_SKIP in the base SetUp only returns from that function, so without this check the
        // presets would be written for a skipped test.
        if (IsSkipped())
            return;
        writeTaggedPreset ("Bus/Warm Glue.HalvessaPreset", "Soft bus glue", { "warm", "glue" });
        writeTaggedPreset ("Bus/Glue Smash.HalvessaPreset", "Hard and fast", { "glue" });
        writeTaggedPreset ("Bass.HalvessaPreset", {}, {});
    }

    static void writeTaggedPreset (const juce::String& relative, const juce::String& description, const juce::StringArray& tags)
    {
        PresetSnapshot snapshot;
        snapshot.description = description;
        snapshot.tags = tags;
        // Asserts in a static void helper stop only the helper. A failed write shows as a failure,
        // but the test goes on.
        ASSERT_TRUE (storage::writePresetFile (bankFile (relative), snapshot, nullptr));
    }

    /** Clicks into the search box, selects what it holds and types the query. */
    void search (const juce::String& query)
    {
        // The click gives the search box the keys. Ctrl+A then selects any earlier query, so the
        // typed text replaces it.
        ASSERT_TRUE (input.click (browser->searchBox));
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->searchBox.hasKeyboardFocus (true); }));
        ASSERT_TRUE (input.key ("ctrl+a"));
        ASSERT_TRUE (input.type (query));
        // Typing arrives key by key, so the query is complete only once the box holds all of it.
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->searchBox.getText() == query; }));
    }

    juce::StringArray listedNames() const
    {
        juce::StringArray names;
        // The names of the listed files without their extension, in the list's order.
        for (const auto& f : browser->presetPaths)
            names.add (f.getFileNameWithoutExtension());
        return names;
    }

    /** A real click on a selectable row of the in-panel menu, by the row's text, once the menu
        is open (the click that opens it may still be on its way); waits until the menu took it
        (it may open the next menu at once). */
    void chooseMenuRow (const juce::String& text)
    {
        InlineMenu* menu = nullptr;
        // Each poll stores the menu found, so the menu used after the wait is the one that was
        // open and showing.
        ASSERT_TRUE (GuiHarness::waitFor ([&] {
            menu = findInlineMenu();
            return menu != nullptr && menu->isOpen() && menu->isShowing();
        }));
        const auto at = findMenuRow (*menu, text);
        ASSERT_TRUE (at.has_value()) << "no row " << text;
        // The menu's last trigger point changes when it takes a click. Comparing it with the value
        // before the click shows the click arrived, even if the choice opens another menu in the
        // same component.
        const auto before = menu->getLastTriggerPoint();
        ASSERT_TRUE (input.click (*menu, *at));
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return menu->getLastTriggerPoint() != before; }));
    }

    std::optional<juce::Point<int>> findMenuRow (InlineMenu& menu, const juce::String& text)
    {
        // Scans one pixel at a time down the menu's middle column. The first pixel of a matching
        // row is its top, so half a row height is added: a row from y 40 with a row height of 20
        // gives a click at y 50.
        const auto x = menu.getWidth() / 2;
        for (int y = 0; y < menu.getHeight(); ++y)
        {
            const auto row = menu.getRowAt ({ x, y });
            // The prefix match lets a row be named by the start of its text. Rows that getRowAt
            // does not give a number for (negative) are passed over.
            if (row >= 0 && menuRowText (row).startsWith (text))
                return juce::Point<int> (x, y + InlineMenu::rowHeight / 2);
        }
        return {};
    }

    // Reads the text from the copy in shownItems. A row past its end gives an empty string, which
    // the callers' prefix match treats as no match.
    juce::String menuRowText (int row) const { return row < (int) shownItems.size() ? shownItems[(size_t) row].text : juce::String(); }

    /** The items the browser hands to the editor's menu are rebuilt here for reading. */
    std::vector<InlineMenu::Item> shownItems;
};

TEST_F (BrowserSearchInWindow, TypingAQueryListsAndCountsTheMatches)
{
    open();
    openBrowser();

    search ("glue");
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->view == VXBankBrowser::searchView && browser->presetPaths.size() == 2; }));
    // Only the two Bus presets have "glue" in their name or tags; Bass and the fixture's presets
    // are left out.
    EXPECT_EQ (listedNames(), (juce::StringArray { "Glue Smash", "Warm Glue" }));
    EXPECT_EQ (browser->searchCountLabel.getText(), "2 / 2");
    EXPECT_TRUE (browser->getSearchStatusText().startsWith ("2 matches for \"glue\"")) << "the line under the lists";

    // With the # prefix, only the tag is matched: Warm Glue is tagged warm, Glue Smash is not.
    search ("#warm");
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->searchCountLabel.getText() == "1 / 1"; }));
    EXPECT_EQ (listedNames(), juce::StringArray ("Warm Glue"));

    // Selecting all and deleting empties the box, which sends the browser back to the folder view
    // and clears the count.
    ASSERT_TRUE (input.key ("ctrl+a"));
    ASSERT_TRUE (input.key ("BackSpace"));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->view == VXBankBrowser::folderView; }))
        << "an empty box returns to the folder";
    EXPECT_EQ (browser->searchCountLabel.getText(), "");
}

TEST_F (BrowserSearchInWindow, AStarredPresetIsListedInFavorites)
{
    open();
    openBrowser();
    ASSERT_TRUE (listedNames().contains ("Bass"));
    const auto row = listedNames().indexOf ("Bass");

    // The star square is placed from the row's own area and height, in the list's coordinates.
    const auto rowArea = browser->presetList.getRowPosition (row, true);
    const auto star = VXBankBrowser::getStarBox (rowArea.getHeight()).getCentre() + rowArea.getPosition();
    ASSERT_TRUE (input.click (browser->presetList, star));
    // Favourites are stored by path from the bank's root; true makes the comparison ignore case.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return storage::loadFavourites().contains ("Bass.HalvessaPreset", true); }));
    EXPECT_NE (loadedName(), "Bass") << "the star does not load";

    // Clicking the favourites row of the folder list switches to the favourites view.
    ASSERT_TRUE (input.click (browser->folderList, rowPoint (browser->folderList, VXBankBrowser::favouritesRow)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->view == VXBankBrowser::favouritesView; }));
    EXPECT_EQ (listedNames(), juce::StringArray ("Bass"));
}

TEST_F (BrowserSearchInWindow, APresetIsRenamedFromItsContextMenu)
{
    open();
    openBrowser();
    const auto row = listedNames().indexOf ("Bass");
    ASSERT_GE (row, 0);

    // The items are built for the same row the right click targets, so chooseMenuRow can read the
    // text of each row it finds.
    shownItems = browser->buildPresetMenuItems (browser->getPresetMenuTarget (row));
    // Button 3 is the right button, which opens the row's context menu.
    ASSERT_TRUE (input.click (browser->presetList, rowPoint (browser->presetList, row), 3));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return findInlineMenu() != nullptr && findInlineMenu()->isOpen(); }));
    EXPECT_EQ (browser->presetList.getSelectedRow(), row) << "the right click selects the row";
    EXPECT_NE (loadedName(), "Bass") << "and loads nothing";

    chooseMenuRow ("Rename...");
    // Once Rename is chosen the menu either closes or is removed, so both count.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return findInlineMenu() == nullptr || ! findInlineMenu()->isOpen(); }));
    auto& panel = browser->savePanel;
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return panel.isVisible() && panel.nameEditor.hasKeyboardFocus (false); }));
    EXPECT_EQ (panel.nameEditor.getText(), "Bass");
    ASSERT_TRUE (input.key ("ctrl+a"));
    ASSERT_TRUE (input.type ("Deep Bass"));
    ASSERT_TRUE (input.key ("Return"));

    // The rename happens on disk: the file under the new name exists and the old name is gone.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return bankFile ("Deep Bass.HalvessaPreset").existsAsFile(); }));
    EXPECT_FALSE (bankFile ("Bass.HalvessaPreset").exists());
    EXPECT_TRUE (listedNames().contains ("Deep Bass"));
}

TEST_F (BrowserSearchInWindow, ATagAddedFromTheTagsMenuIsFoundWithHashTag)
{
    open();
    openBrowser();
    const auto bass = bankFile ("Bass.HalvessaPreset");
    const auto row = listedNames().indexOf ("Bass");
    ASSERT_TRUE (input.click (browser->presetList, rowPoint (browser->presetList, row)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetList.getSelectedRow() == row; }));

    // Built from the same file the selected row shows, so the rows the menu draws can be read by
    // their text.
    shownItems = browser->buildTagsMenuItems (bass).items;
    ASSERT_TRUE (input.click (browser->tagsButton));
    // The tags menu takes over the same in-panel menu. Choosing the row writes that tag into
    // Bass's file.
    chooseMenuRow ("warm  (1)");
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return tagsOf (bass) == juce::StringArray ("warm"); }));
    EXPECT_EQ (browser->getStripText(), "\"warm\" added to \"Bass\".");

    // The search reads the index, which takes the new tag at its next pass.
    search ("#warm");
    // The failure message lists what the search did find.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return listedNames().contains ("Bass"); })) << listedNames().joinIntoString (", ");
    EXPECT_TRUE (listedNames().contains ("Warm Glue"));
}

//==============================================================================
class BrowserMenuScreenshots : public BrowserSearchInWindow, public ::testing::WithParamInterface<ThemeShot>
{
protected:
    void shoot (const juce::String& what)
    {
        // Writes the picture under "browser-" plus the given name, the theme and the editor's
        // actual size.
        const auto shot = writeScreenshot ("browser-" + what, GetParam());
        ASSERT_TRUE (shot.existsAsFile());
    }
};

TEST_P (BrowserMenuScreenshots, SearchViewContextMenuAndTagsMenu)
{
    const auto c = GetParam();
    ASSERT_NO_FATAL_FAILURE (openInTheme (c.globalTheme, c.width));
    openBrowser();

    search ("glue");
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return browser->presetPaths.size() == 2; }));
    // Hovering row 1 makes the strip show that row's hint in the picture.
    hoverPresetRow (1);
    shoot ("search");

    // The context menu where the right click was, with the anchor at its design place.
    const auto at = rowPoint (browser->presetList, 1);
    GuiHarness::settle();
    // A right click on row 1 of the search results, once pending events have settled.
    ASSERT_TRUE (input.click (browser->presetList, at, 3));
    InlineMenu* menu = nullptr;
    ASSERT_TRUE (GuiHarness::waitFor ([&] {
        menu = findInlineMenu();
        return menu != nullptr && menu->isOpen();
    }));
    // The menu's area in the editor's coordinates, so it can be compared with the editor's own
    // bounds.
    const auto menuArea = editor->getLocalArea (menu, menu->getLocalBounds());
    EXPECT_TRUE (editor->getLocalBounds().contains (menuArea)) << "inside the editor";
    shoot ("context-menu");

    // The tags menu opens where "Tags" was chosen.
    shownItems = browser->buildPresetMenuItems (browser->getPresetMenuTarget (1));
    // Choosing Tags opens the tags menu in the same menu component, so the pointer found above is
    // still the one to wait on.
    chooseMenuRow ("Tags");
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return menu->isOpen(); }));
    const auto chosenAt = menu->getLastTriggerPoint();
    const auto tagsArea = editor->getLocalArea (menu, menu->getLocalBounds());
    // The trigger point may fall in the margin round the menu's area, so the area is grown by the
    // scaled margin plus one. With a margin of 4 at scale 2, it grows by 10 pixels on each side.
    EXPECT_TRUE (tagsArea.expanded (juce::roundToInt ((InlineMenu::areaMargin + 1) * editor->scale)).contains (chosenAt))
        << "the tags menu opens at the row where Tags was chosen";
    shoot ("tags-menu");
    // Escape closes the tags menu before the test ends.
    ASSERT_TRUE (input.key ("Escape"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! menu->isOpen(); }));
}

// The four theme and width cases from the fixture, each named as in "blacksand570".
INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, BrowserMenuScreenshots, everyThemeShot(), nameOfThemeShot);

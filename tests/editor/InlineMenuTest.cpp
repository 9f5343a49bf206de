// The in-panel menu: where it opens, how it answers keys and the mouse, and when its result
// function runs.
#include "editor/InlineMenu.h"
#include "editor/ThemePalette.h"
#include "PaletteGuard.h"

#include <gtest/gtest.h>

namespace
{
    using Item = InlineMenu::Item;
    using Page = InlineMenu::Page;

    // Rows with ids 1 to count, all with the same text.
    Page rows (int count, const juce::String& text = "Row")
    {
        Page page;
        for (int i = 0; i < count; ++i)
            page.push_back (Item (i + 1, text));
        return page;
    }

    // Page 0: a header and separator before the first choice, a disabled row, a row that opens
    // page 1 and a trailing separator. Page 1: back to page 0, and one choice.
    std::vector<Page> twoPages()
    {
        // Row indices on page 0: 0 header, 1 separator, 2 One, 3 Disabled, 4 Three, 5 More, 6
        // separator. The tests show More opening page 1 and Back returning to page 0.
        return { { Item::header ("Section"), Item::separator(), Item (1, "One", true, true, "first hint"),
                   Item (2, "Disabled", false), Item (3, "Three", true, false, "third hint"), Item (-101, "More"),
                   Item::separator() },
                 { Item (-100, "Back"), Item (4, "Four") } };
    }

    // A mouse event at position with no modifiers, one click, and the component as both target and
    // originator.
    juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto p = position.toFloat();
        const auto now = juce::Time::getCurrentTime();
        return { source, p, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, p, now, 1, false };
    }

    // Records each result id in order; the callback captures this, so the Recorder must outlive
    // the menu's use of the callback.
    struct Recorder
    {
        std::vector<int> results;
        std::function<void (int)> callback() { return [this] (int id) { results.push_back (id); }; }
    };
}

class InlineMenuFixture : public ::testing::Test
{
protected:
    juce::Component parent;
    InlineMenu menu;
    Recorder recorder;

    void SetUp() override { parent.setSize (570, 577); }
    // Shows the pages at the anchor, with the parent's whole bounds as the area and the recorder's
    // callback.
    void open (std::vector<Page> pages, juce::Point<int> anchor = { 100, 100 })
    {
        menu.show (parent, anchor, parent.getLocalBounds(), std::move (pages), recorder.callback());
    }
};

//==============================================================================
namespace
{
    struct PlacementCase
    {
        const char* name;
        juce::Rectangle<int> area;
        juce::Point<int> anchor;
        Page page;
        juce::Rectangle<int> expected;
    };

    // The phrase 29 characters long, repeated six times: 174 characters, far wider than the width
    // cap.
    const juce::String longText = juce::String::repeatedString ("Very long preset folder name ", 6);
}

class MenuPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P (MenuPlacement, StaysInsideTheAreaNextToTheAnchor)
{
    const auto& c = GetParam();
    juce::Component parent;
    parent.setSize (570, 577);
    InlineMenu menu;
    // Rows are 22 px tall, headers 18 and separators 7, with 4 px padding above and below; that
    // gives 52 px for two rows and 668 px for thirty. No callback is passed, since these cases
    // never choose a row.
    menu.show (parent, c.anchor, c.area, { c.page }, nullptr);
    // A menu that would run past the edge is pulled in 4 px from it: 570 - 4 - 150 = 416. With no
    // room above or below, it goes 4 px beside the anchor and ends 4 px from the bottom: 577 - 4 -
    // 492 = 81. One taller than the area keeps its top at 4.
    EXPECT_EQ (menu.getBounds(), c.expected);
    // The backdrop covers exactly the area passed in, not the menu.
    EXPECT_EQ (menu.getBackdrop().getBounds(), c.area);
}

// Two short rows make a 150 x 52 menu; 22 rows 150 x 492; 30 rows are taller than the area.
INSTANTIATE_TEST_SUITE_P (Cases, MenuPlacement, ::testing::Values (
    PlacementCase { "Below", { 0, 0, 570, 577 }, { 100, 100 }, rows (2), { 100, 100, 150, 52 } },
    PlacementCase { "PulledInFromTheRight", { 0, 0, 570, 577 }, { 500, 100 }, rows (2), { 416, 100, 150, 52 } },
    PlacementCase { "AboveNearTheBottomRight", { 0, 0, 570, 577 }, { 560, 560 }, rows (2), { 416, 508, 150, 52 } },
    PlacementCase { "NoRoomEitherWayGoesBesideToTheRight", { 0, 0, 570, 577 }, { 100, 300 }, rows (22), { 104, 81, 150, 492 } },
    PlacementCase { "NoRoomEitherWayGoesBesideToTheLeft", { 0, 0, 570, 577 }, { 500, 300 }, rows (22), { 346, 81, 150, 492 } },
    PlacementCase { "TallerThanTheAreaKeepsItsTopInside", { 0, 0, 570, 577 }, { 100, 300 }, rows (30), { 104, 4, 150, 668 } },
    PlacementCase { "AnchorOutsideAnOffsetArea", { 20, 30, 300, 400 }, { 0, 0 }, rows (2), { 24, 34, 150, 52 } },
    PlacementCase { "LongTextIsCappedAt380", { 0, 0, 570, 577 }, { 10, 10 }, rows (1, longText), { 10, 10, 380, 30 } },
    PlacementCase { "NarrowAreaLimitsTheWidth", { 0, 0, 200, 577 }, { 10, 10 }, rows (1, longText), { 4, 10, 192, 30 } },
    PlacementCase { "SeparatorsAndHeadersAreShorter", { 0, 0, 570, 577 }, { 10, 10 },
                    Page { Item::header ("H"), Item::separator(), Item (1, "A") }, { 10, 10, 150, 55 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
namespace
{
    // The before keys are pressed first, then key, whose return value must equal used; after that
    // the highlighted row, the page and the results are checked.
    struct KeyCase
    {
        const char* name;
        std::vector<juce::KeyPress> before;
        juce::KeyPress key;
        bool used;
        int highlightAfter;
        int pageAfter;            // -1: the menu is closed
        std::vector<int> results;
    };

    const juce::KeyPress down { juce::KeyPress::downKey }, up { juce::KeyPress::upKey },
                         home { juce::KeyPress::homeKey }, end { juce::KeyPress::endKey },
                         left { juce::KeyPress::leftKey }, right { juce::KeyPress::rightKey },
                         enter { juce::KeyPress::returnKey }, escape { juce::KeyPress::escapeKey };
}

class MenuKeys : public InlineMenuFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P (MenuKeys, MoveChooseAndClose)
{
    const auto& c = GetParam();
    open (twoPages());
    for (const auto& k : c.before)
        menu.keyPressed (k);

    EXPECT_EQ (menu.keyPressed (c.key), c.used);
    EXPECT_EQ (menu.getHighlightedRow(), c.highlightAfter);
    // A closed menu is folded into -1, so one field covers both open and closed.
    EXPECT_EQ (menu.isOpen() ? menu.getCurrentPage() : -1, c.pageAfter);
    EXPECT_EQ (menu.isVisible(), c.pageAfter >= 0);
    EXPECT_EQ (recorder.results, c.results);
}

INSTANTIATE_TEST_SUITE_P (Cases, MenuKeys, ::testing::Values (
    KeyCase { "DownFromNothingSkipsHeaderAndSeparator", {}, down, true, 2, 0, {} },
    KeyCase { "UpFromTheFirstChoiceKeepsIt", { down }, up, true, 2, 0, {} },
    KeyCase { "UpFromNothingDoesNothing", {}, up, true, -1, 0, {} },
    KeyCase { "DownSkipsADisabledRow", { down }, down, true, 4, 0, {} },
    KeyCase { "DownAtTheLastChoiceDoesNotWrap", { down, down, down }, down, true, 5, 0, {} },
    KeyCase { "HomeGoesToTheFirstChoice", { end }, home, true, 2, 0, {} },
    KeyCase { "EndGoesToTheLastChoice", {}, end, true, 5, 0, {} },
    KeyCase { "RightOnAChoiceIsNotUsed", { down }, right, false, 2, 0, {} },
    KeyCase { "RightOnAPageRowOpensThePage", { end }, right, true, -1, 1, {} },
    KeyCase { "ReturnOnAPageRowOpensThePage", { end }, enter, true, -1, 1, {} },
    KeyCase { "ReturnChoosesAndCloses", { down, down }, enter, true, -1, -1, { 3 } },
    KeyCase { "ReturnWithoutAHighlightIsNotUsed", {}, enter, false, -1, 0, {} },
    KeyCase { "LeftOnTheFirstPageIsNotUsed", { down }, left, false, 2, 0, {} },
    KeyCase { "LeftGoesBackToTheFirstPage", { end, right, down }, left, true, -1, 0, {} },
    KeyCase { "ReturnOnTheSecondPageChooses", { end, right, end }, enter, true, -1, -1, { 4 } },
    KeyCase { "EscapeClosesWithoutAResult", { down }, escape, true, -1, -1, {} },
    KeyCase { "ShiftEscapeIsNotUsed", {}, juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0),
              false, -1, 0, {} },
    KeyCase { "OtherKeysAreNotUsed", { down }, juce::KeyPress ('a'), false, 2, 0, {} }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// After dismiss, keys go unused and nothing is chosen, even with a highlight left from before.
TEST_F (InlineMenuFixture, KeysAreNotUsedOnceClosed)
{
    open (twoPages());
    menu.dismiss();
    EXPECT_FALSE (menu.keyPressed (down));
    EXPECT_FALSE (menu.keyPressed (enter));
    EXPECT_TRUE (recorder.results.empty());
}

//==============================================================================
TEST_F (InlineMenuFixture, AnEmptyPageListNeverShowsAndNeverCalls)
{
    // With no pages the menu is neither shown nor added to the parent, and triggering an id calls
    // nothing.
    open ({});
    EXPECT_FALSE (menu.isVisible());
    EXPECT_EQ (menu.getParentComponent(), nullptr);
    menu.triggerItem (7);
    EXPECT_TRUE (recorder.results.empty());
}

TEST_F (InlineMenuFixture, ClosingWithoutAChoiceNeverCalls)
{
    open (twoPages());
    // A press on the backdrop closes both the menu and the backdrop without a result.
    menu.getBackdrop().mouseDown (mouseAt (menu.getBackdrop(), { 5, 5 }));
    EXPECT_FALSE (menu.isVisible());
    EXPECT_FALSE (menu.getBackdrop().isVisible());

    Recorder replaced;
    open (twoPages());
    // Showing over an open menu replaces its function: the first recorder is never called.
    menu.show (parent, { 10, 10 }, parent.getLocalBounds(), twoPages(), replaced.callback());
    menu.triggerItem (1);
    EXPECT_TRUE (recorder.results.empty()) << "the function of a menu opened over it is dropped";
    EXPECT_EQ (replaced.results, std::vector<int> { 1 });
}

// The result function runs only after the menu and backdrop have closed, so it may show the same
// menu again with a new page and function.
TEST_F (InlineMenuFixture, TheResultRunsAfterTheMenuClosedAndMayOpenAnother)
{
    bool closedWhenCalled = false;
    std::vector<int> followUp;
    juce::Point<int> followUpAnchor;
    menu.show (parent, { 100, 100 }, parent.getLocalBounds(), twoPages(), [&] (int)
    {
        closedWhenCalled = ! menu.isVisible() && ! menu.isOpen() && ! menu.getBackdrop().isVisible();
        followUpAnchor = menu.getLastTriggerPoint();
        menu.show (parent, followUpAnchor, parent.getLocalBounds(), { rows (3) },
                   [&] (int id) { followUp.push_back (id); });
    });

    menu.keyPressed (down);
    menu.keyPressed (enter);
    EXPECT_TRUE (closedWhenCalled);
    ASSERT_TRUE (menu.isVisible()) << "the follow-up menu is open";
    EXPECT_EQ (menu.getPosition(), followUpAnchor);
    // The y value is the anchor plus the 4 px padding, the 18 px header, the 7 px separator and
    // half of the 22 px row: 140.
    EXPECT_EQ (followUpAnchor, juce::Point<int> (100 + 22, 100 + 4 + 18 + 7 + 11)) << "the chosen row's middle";

    menu.keyPressed (down);
    menu.keyPressed (enter);
    EXPECT_EQ (followUp, std::vector<int> { 1 });
}

TEST_F (InlineMenuFixture, MouseHighlightsWithHintsAndChoosesThroughTheScale)
{
    std::vector<juce::String> hints;
    menu.onHoverHint = [&] (const juce::String& hint) { hints.push_back (hint); };
    open (twoPages(), { 100, 100 });
    menu.setScaleTransform (juce::AffineTransform::scale (2.0f));

    // Middle of row 4, Three: 4 + 18 + 7 + 22 + 22 + 11 = 84, below One and Disabled.
    const juce::Point<int> onThree { 30, 4 + 18 + 7 + 22 + 22 + 11 };
    menu.mouseMove (mouseAt (menu, onThree));
    EXPECT_EQ (menu.getHighlightedRow(), 4);
    // y = 62, the middle of the Disabled row; hovering it clears the highlight.
    menu.mouseMove (mouseAt (menu, { 30, 4 + 18 + 7 + 22 + 11 })); // the disabled row
    EXPECT_EQ (menu.getHighlightedRow(), -1);
    menu.mouseMove (mouseAt (menu, onThree));
    menu.mouseExit (mouseAt (menu, { -5, -5 }));
    EXPECT_EQ (menu.getHighlightedRow(), -1);
    // The expected hints begin with an empty one; each hover over Three sends its hint, and
    // leaving it, for the disabled row or outside the menu, sends an empty one.
    EXPECT_EQ (hints, (std::vector<juce::String> { "", "third hint", "", "third hint", "" }));

    // Releasing over the disabled row neither chooses nor closes.
    menu.mouseUp (mouseAt (menu, { 30, 4 + 18 + 7 + 22 + 11 }));
    EXPECT_TRUE (menu.isVisible()) << "a disabled row cannot be chosen";
    menu.mouseUp (mouseAt (menu, onThree));
    EXPECT_EQ (recorder.results, std::vector<int> { 3 });
    // The menu-local point is added to the anchor, then doubled by the scale: (100 + 30, 100 + 84)
    // × 2 = (260, 368).
    EXPECT_EQ (menu.getLastTriggerPoint(), ((juce::Point<int> { 100, 100 } + onThree) * 2)) << "in the scaled parent";
}

TEST_F (InlineMenuFixture, PaintsInThePaletteTheRefreshHookChooses)
{
    PaletteGuard guard;
    // The hook copies the sandDune palette into the current one; the final check shows it ran
    // before painting.
    paletteRefreshHook() = [] { ThemePalette::current().copyFrom (ThemePalette::sandDune()); };
    open ({ rows (3) });
    // Highlights row 0, so rows 0 and 1 can be sampled as highlighted and plain.
    menu.keyPressed (down);

    const auto image = menu.createComponentSnapshot (menu.getLocalBounds());
    const auto& p = ThemePalette::sandDune();
    // Row 1's middle, 4 + 22 + 11 = 37, is unhighlighted and must show entry 6 exactly.
    EXPECT_EQ (image.getPixelAt (menu.getWidth() - 20, 4 + 22 + 11), p[6]) << "menu background";
    const auto highlighted = image.getPixelAt (menu.getWidth() - 20, 4 + 11);
    // The highlight is entry 49 laid over entry 6; a tolerance of 2 per channel allows for
    // blending rounding.
    const auto expected = p[6].overlaidWith (p[49]);
    EXPECT_NEAR (highlighted.getRed(), expected.getRed(), 2) << "highlighted row";
    EXPECT_NEAR (highlighted.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (highlighted.getBlue(), expected.getBlue(), 2);
    EXPECT_NE (highlighted, p[6]);
    EXPECT_EQ (ThemePalette::current().getEntries(), ThemePalette::sandDuneTable);
}

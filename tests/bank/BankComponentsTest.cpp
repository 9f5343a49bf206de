/*
 * Checks the browser's drawing helpers and small components by calling their handlers directly:
 * tick-box and star geometry from the look-and-feel classes, the preset bar's layout, clicks and
 * deleted-file polling, the long press that turns into a right click, and the catcher that closes
 * a shown browser on a click outside it. The fixture supplies the processor and makeBrowser, and
 * the BrowserTest helpers build mouse events and preset files. FakeClock drives the catcher's
 * time, so its guard can be stepped past one millisecond at a time.
 */
#include "BrowserTestSupport.h"

#include "bank/BrowserLAF.h"
#include "bank/GlyphFitLAF.h"
#include "bank/VXBankBar.h"
#include "editor/InlineMenu.h"
#include "support/TestHelpers.h"

namespace
{
    // Collects the point of each move and line element, so a path made only of straight edges
    // yields each vertex once; curve and close elements add nothing.
    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                points.emplace_back (it.x1, it.y1);
        return points;
    }
}

TEST (BrowserLook, ATickBoxGrowsWithItsToggleAndTheTextStartsAfterIt)
{
    // For a 24-pixel toggle the box is 19.8 pixels square, 4 from the left edge and centred at 12,
    // half the height; the text starts at x = 30, to the right of the box's right edge at 23.8.
    const auto box = BrowserLAF::getTickBox (24);
    EXPECT_FLOAT_EQ (box.getWidth(), 19.8f);
    EXPECT_FLOAT_EQ (box.getHeight(), 19.8f);
    EXPECT_FLOAT_EQ (box.getX(), 4.0f);
    EXPECT_FLOAT_EQ (box.getCentreY(), 12.0f);
    EXPECT_EQ (BrowserLAF::getToggleTextLeft (24), 30);
}

TEST (BrowserLook, TheStarGlyphHasFivePointsSizedToTheButton)
{
    // A 22 by 22 star gives 10 vertices alternating tip and notch, starting at the top: tips lie
    // 7.92 from the centre (0.72 of the half-size 11) and notches 3.3264 (0.42 of a tip's
    // distance).
    const auto points = pointsOf (GlyphFitLAF::makeStar (22.0f, 22.0f));
    ASSERT_EQ (points.size(), 10u);
    const juce::Point<float> centre (11.0f, 11.0f);
    EXPECT_NEAR (points[0].x, 11.0f, 1.0e-4f);
    EXPECT_NEAR (points[0].y, 11.0f - 7.92f, 1.0e-4f) << "the first tip points straight up";
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR (points[i].getDistanceFrom (centre), i % 2 == 0 ? 7.92f : 3.3264f, 1.0e-3f) << "point " << i;
}

//==============================================================================
using PresetBar = BrowserTest::Fixture;

TEST_F (PresetBar, AtHeight21TheArrowsAre20WideAndTheNameBoxSitsBetween)
{
    // At 399 by 21 each arrow is 20 wide at its end and the name takes 355 = 399 - 40 - 4, from 22
    // to 377, leaving a 2-pixel gap beside each arrow.
    VXBankBar bar (*processor, nullptr);
    bar.setSize (399, 21);
    EXPECT_EQ (bar.leftArrowArea, juce::Rectangle<int> (0, 0, 20, 21));
    EXPECT_EQ (bar.rightArrowArea, juce::Rectangle<int> (379, 0, 20, 21));
    EXPECT_EQ (bar.nameArea, juce::Rectangle<int> (22, 0, 399 - 40 - 4, 21));

    // When the bar is narrower than one arrow, the left arrow takes all 30 pixels and the right
    // arrow and name get nothing.
    bar.setSize (30, 42);
    EXPECT_EQ (bar.leftArrowArea.getWidth(), 30) << "a bar narrower than its arrows";
    EXPECT_EQ (bar.rightArrowArea.getWidth(), 0);
    EXPECT_EQ (bar.nameArea.getWidth(), 0);
}

TEST_F (PresetBar, ArrowsStepAndTheNameOpensTheBrowser)
{
    VXBankBar bar (*processor, nullptr);
    bar.setSize (399, 21);
    juce::Array<int> steps;
    int opened = 0;
    bar.onStep = [&] (int delta) { steps.add (delta); };
    bar.onOpenBrowser = [&] { ++opened; };

    // Six presses at y = 10: x = 5 is the left arrow (step -1); x = 395 is the right arrow (+1,
    // and +1 again with the right button); x = 200 is the name (ignored with the right button,
    // opens once with the left); x = 21 is in the gap between 20 and 22 and does nothing.
    bar.mouseDown (BrowserTest::makeMouseEvent (bar, { 5, 10 }));
    bar.mouseDown (BrowserTest::makeMouseEvent (bar, { 395, 10 }));
    bar.mouseDown (BrowserTest::makeMouseEvent (bar, { 395, 10 }, true));
    bar.mouseDown (BrowserTest::makeMouseEvent (bar, { 200, 10 }, true));
    EXPECT_EQ (opened, 0) << "a right click on the name does nothing";
    bar.mouseDown (BrowserTest::makeMouseEvent (bar, { 200, 10 }));
    bar.mouseDown (BrowserTest::makeMouseEvent (bar, { 21, 10 })); // the margin between arrow and name

    EXPECT_EQ (steps, juce::Array<int> ({ -1, 1, 1 })) << "a right click on an arrow steps too";
    EXPECT_EQ (opened, 1);
}

TEST_F (PresetBar, ShowsDeletedWhileTheLoadedFileIsGone)
{
    // The bar works out its deleted flag at construction and then on each timer tick;
    // timerCallback is called by hand so that each change to the file, or to the processor's
    // loaded and missing presets, is checked at once.
    const auto warm = BrowserTest::writePreset ("Warm.HalvessaPreset");
    processor->setLoadedPreset (warm, "Warm");
    VXBankBar bar (*processor, nullptr);
    EXPECT_FALSE (bar.deleted) << "checked once at construction";
    EXPECT_EQ (bar.getTimerInterval(), 1000) << "and then every second";

    warm.deleteFile();
    bar.timerCallback();
    EXPECT_TRUE (bar.deleted);

    BrowserTest::writePreset ("Warm.HalvessaPreset");
    bar.timerCallback();
    EXPECT_FALSE (bar.deleted) << "the file came back";

    processor->setLoadedPreset (BrowserTest::bankRoot(), "Warm");
    bar.timerCallback();
    EXPECT_TRUE (bar.deleted) << "a folder is not a preset";

    processor->clearLoadedPresetFile();
    processor->setMissingPreset (BrowserTest::bankRoot().getChildFile ("Gone.HalvessaPreset"), "Warm");
    bar.timerCallback();
    EXPECT_TRUE (bar.deleted) << "no loaded path, but the remembered missing one";

    // A remembered missing path counts only while the processor's preset name matches the one it
    // was stored under, Warm here; switching the name to Other and clearing the loaded file leaves
    // no deleted mark.
    processor->setLoadedPreset (warm, "Other");
    processor->clearLoadedPresetFile();
    bar.timerCallback();
    EXPECT_FALSE (bar.deleted) << "the missing path belongs to another name";
}

TEST_F (PresetBar, KeepsTheNameAndMarkItIsGiven)
{
    VXBankBar bar (*processor, nullptr);
    // A new bar shows INIT before any name is given.
    EXPECT_EQ (bar.presetName, "INIT");
    bar.setPresetName ("Warm");
    bar.setModified (true);
    EXPECT_EQ (bar.presetName, "Warm");
    EXPECT_TRUE (bar.modified);
}

//==============================================================================
using LongPress = BrowserTest::Fixture;

// HoldToMenu arms on a left press. When its timer fires while armed, it calls callback with an
// event at the press point that carries popup-menu modifiers.
TEST_F (LongPress, AHeldPressBecomesARightClickAtThePressPoint)
{
    juce::Component list;
    list.setSize (200, 200);
    HoldToMenu hold;
    std::optional<juce::Point<int>> deliveredAt;
    bool deliveredAsMenuClick = false;
    hold.callback = [&] (const juce::MouseEvent& e)
    {
        deliveredAt = e.getPosition();
        deliveredAsMenuClick = e.mods.isPopupMenu();
    };

    const auto pressTime = juce::Time::getCurrentTime();
    hold.mouseDown (BrowserTest::makeMouseEvent (list, { 40, 50 }, false, pressTime));
    EXPECT_TRUE (hold.isArmed());
    hold.timerCallback();

    ASSERT_TRUE (deliveredAt.has_value());
    EXPECT_EQ (*deliveredAt, juce::Point<int> (40, 50));
    EXPECT_TRUE (deliveredAsMenuClick);
    // swallowsClick picks out the click that ends this hold by its press time: a press at the same
    // time as the held one is swallowed, one a second later is not.
    EXPECT_TRUE (hold.swallowsClick (BrowserTest::makeMouseEvent (list, { 40, 50 }, false, pressTime)));
    EXPECT_FALSE (hold.swallowsClick (BrowserTest::makeMouseEvent (list, { 40, 50 }, false, pressTime + juce::RelativeTime (1.0))));
}

TEST_F (LongPress, MovingReleasingARightPressOrTheScrollBarDoNotArm)
{
    juce::Component list;
    list.setSize (200, 200);
    juce::ScrollBar scrollBar (true);
    list.addAndMakeVisible (scrollBar);
    scrollBar.setBounds (190, 0, 10, 200);
    HoldToMenu hold;
    int delivered = 0;
    hold.callback = [&] (const juce::MouseEvent&) { ++delivered; };

    const auto down = BrowserTest::makeMouseEvent (list, { 40, 50 });
    hold.mouseDown (down);
    // Both drags carry the press's down position and time. They differ both in distance (7 against
    // 5 pixels) and in the last constructor argument, the was-dragged flag, so this test alone
    // does not show which of the two ends the hold.
    const juce::MouseEvent moved (down.source, { 47.0f, 50.0f }, down.mods, 1.0f, 0, 0, 0, 0, &list, &list,
                                  down.eventTime, down.mouseDownPosition, down.mouseDownTime, 1, true);
    hold.mouseDrag (moved);
    EXPECT_FALSE (hold.isArmed()) << "7 pixels away";

    hold.mouseDown (down);
    const juce::MouseEvent nudged (down.source, { 45.0f, 50.0f }, down.mods, 1.0f, 0, 0, 0, 0, &list, &list,
                                   down.eventTime, down.mouseDownPosition, down.mouseDownTime, 1, false);
    hold.mouseDrag (nudged);
    EXPECT_TRUE (hold.isArmed()) << "5 pixels is still a press";
    // Releasing the button disarms, even when the pointer stayed close enough.
    hold.mouseUp (nudged);
    EXPECT_FALSE (hold.isArmed());

    hold.mouseDown (BrowserTest::makeMouseEvent (list, { 40, 50 }, true));
    EXPECT_FALSE (hold.isArmed()) << "the right button opens its menu itself";

    // A press on the scroll bar, a child of the list, leaves the hold unarmed.
    hold.mouseDown (BrowserTest::makeMouseEvent (scrollBar, { 5, 50 }));
    EXPECT_FALSE (hold.isArmed());

    // With nothing armed after all these presses, a timer tick delivers nothing.
    hold.timerCallback();
    EXPECT_EQ (delivered, 0);
}

//==============================================================================
namespace
{
    /** A browser shown in the expanded editor's place, inside a stand-in for the editor. */
    class OutsideClick : public BrowserTest::Fixture
    {
    protected:
        // Sizes editor to 720 by 577, adds the browser at (14, 56, 600, 400) and shows it; the
        // tests then expect the browser's outside catcher to sit in editor, beneath the browser.
        VXBankBrowser& shownInEditor()
        {
            editor.setSize (720, 577);
            auto& b = makeBrowser();
            editor.addAndMakeVisible (b);
            b.setBounds (14, 56, 600, 400);
            b.setShown (true);
            return b;
        }

        juce::Component editor;
    };
}

TEST_F (OutsideClick, ClosesTheBrowserAndSwallowsClicksFor400ms)
{
    // The test's time comes from FakeClock, and its advance calls move the time that the catcher's
    // guard is measured against.
    TestHelpers::FakeClock clock;
    auto& b = shownInEditor();

    auto& catcher = b.outsideCatcher;
    ASSERT_EQ (catcher.getParentComponent(), &editor);
    EXPECT_TRUE (catcher.isVisible());
    EXPECT_LT (editor.getIndexOfChildComponent (&catcher), editor.getIndexOfChildComponent (&b)) << "the browser stays above it";
    // (5, 5) lies above and to the left of the browser's bounds, so it is a point outside the
    // browser.
    EXPECT_TRUE (catcher.hitTest (5, 5));

    catcher.mouseDown (BrowserTest::makeMouseEvent (catcher, { 5, 5 }));
    EXPECT_FALSE (b.isVisible());
    EXPECT_TRUE (catcher.isVisible()) << "kept while the guard lasts";
    EXPECT_TRUE (catcher.hitTest (5, 5)) << "a second click is swallowed";

    // Exactly guardMs after the close the point is still caught, and one millisecond more frees
    // it. The catcher hides only on a timer tick that comes after the guard has ended, so hitTest
    // and visibility are checked separately.
    TestHelpers::FakeClock::advance (OutsideCatcher::guardMs);
    EXPECT_TRUE (catcher.hitTest (5, 5)) << "up to 400 ms";
    catcher.timerCallback();
    EXPECT_TRUE (catcher.isVisible() && catcher.hitTest (5, 5)) << "a timer that fires before the clock has passed the guard ends nothing";
    TestHelpers::FakeClock::advance (1);
    EXPECT_FALSE (catcher.hitTest (5, 5));
    catcher.timerCallback();
    EXPECT_FALSE (catcher.isVisible());
}

TEST_F (OutsideClick, TheGuardCountsFromWhenASlowCloseIsDone)
{
    TestHelpers::FakeClock clock;
    auto& b = shownInEditor();

    // A busy machine: hiding the browser (the editor's resize) takes longer than the guard.
    struct SlowClose : juce::ComponentListener
    {
        // Moves the clock three guards ahead as the browser hides, inside the catcher's click
        // handler. The results below show the guard is counted from after the hide, not from the
        // press.
        void componentVisibilityChanged (juce::Component& c) override
        {
            if (! c.isVisible())
                TestHelpers::FakeClock::advance (3 * OutsideCatcher::guardMs);
        }
    } slowClose;
    b.addComponentListener (&slowClose);

    auto& catcher = b.outsideCatcher;
    catcher.mouseDown (BrowserTest::makeMouseEvent (catcher, { 5, 5 }));
    // Removed right after the click, so that later visibility changes do not move the clock again.
    b.removeComponentListener (&slowClose);

    EXPECT_FALSE (b.isVisible());
    EXPECT_TRUE (catcher.isVisible());
    EXPECT_TRUE (catcher.hitTest (5, 5)) << "the second click of a double click is swallowed";
    TestHelpers::FakeClock::advance (OutsideCatcher::guardMs);
    EXPECT_TRUE (catcher.hitTest (5, 5)) << "for 400 ms after the close";
    TestHelpers::FakeClock::advance (1);
    EXPECT_FALSE (catcher.hitTest (5, 5));
}

// An outside click leaves the browser open while its save or warning panel is showing. An inline
// menu shown in the editor stops the catcher from taking clicks, so the menu receives them, and
// dismissing the menu gives the catcher its clicks back.
TEST_F (OutsideClick, OpenPanelsKeepTheBrowserAndMenusGetTheirClicks)
{
    auto& b = shownInEditor();

    b.savePanel.setVisible (true);
    b.outsideCatcher.mouseDown (BrowserTest::makeMouseEvent (b.outsideCatcher, { 5, 5 }));
    EXPECT_TRUE (b.isVisible());
    b.savePanel.setVisible (false);

    b.warningPanel.setVisible (true);
    b.outsideCatcher.mouseDown (BrowserTest::makeMouseEvent (b.outsideCatcher, { 5, 5 }));
    EXPECT_TRUE (b.isVisible());
    b.warningPanel.setVisible (false);

    InlineMenu menu;
    menu.show (editor, { 10, 10 }, editor.getLocalBounds(), { { InlineMenu::Item (1, "About") } }, [] (int) {});
    EXPECT_FALSE (b.outsideCatcher.hitTest (5, 5));
    menu.dismiss();
    EXPECT_TRUE (b.outsideCatcher.hitTest (5, 5));
}

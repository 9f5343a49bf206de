// The editor the way a plug-in wrapper shows it on Linux: inside a component of the wrapper's own,
// whose window lives in an X window of the host's (here a plain X window the test makes, as a
// host toolkit would). What the host sees of the editor's window is checked on the X server.
#include <gtest/gtest.h>

#include "editor/PendingXEvents.h"
#include "gui/JuceXDisplay.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

// After JUCE's headers: their macros (None, Status...) would clash with JUCE's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    ::Display* juceDisplay() { return static_cast<::Display*> (getJuceXDisplay()); }

    /** A window of the "host" at the given size. */
    struct HostWindow
    {
        HostWindow (int width, int height, juce::Point<int> position = { 60, 60 })
        {
            auto* d = juceDisplay();
            // Unmanaged, so that the window manager leaves its size alone (matchbox fills the
            // screen with every window it manages).
            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;
            window = XCreateWindow (d, DefaultRootWindow (d), position.x, position.y, (unsigned) width, (unsigned) height, 0, CopyFromParent,
                                    InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
            XMapWindow (d, window);
            XSync (d, False);
        }
        ~HostWindow()
        {
            XDestroyWindow (juceDisplay(), window);
            XSync (juceDisplay(), False);
        }
        ::Window window = 0;
    };

    /** The part of a plug-in wrapper that matters here: a plain component on the host's window
        with the editor filling it, as JUCE's LV2 and VST3 wrappers hold theirs. */
    struct Wrapper : juce::Component
    {
        explicit Wrapper (juce::Component& editorToHold) : editor (editorToHold)
        {
            setSize (editor.getWidth(), editor.getHeight());
            addAndMakeVisible (editor);
        }
        void resized() override { editor.setBounds (getLocalBounds()); }
        juce::Component& editor;
    };

    ::Window nativeWindowOf (juce::Component& c)
    {
        auto* peer = c.getPeer();
        return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }

    /** Where the X server has the component's window on the screen. */
    juce::Point<int> screenPositionOnTheServer (juce::Component& c)
    {
        auto* d = juceDisplay();
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates (d, nativeWindowOf (c), DefaultRootWindow (d), 0, 0, &x, &y, &child);
        return { x, y };
    }

    /** A small window's content with a button in it, as an editor of a second instance. */
    struct ButtonPanel : juce::Component
    {
        ButtonPanel()
        {
            addAndMakeVisible (button);
            setSize (200, 100);
        }
        void resized() override { button.setBounds (getLocalBounds().reduced (50, 25)); }
        juce::TextButton button { "Step" };
    };
}

class EmbeddedInAHostWindow : public EditorTest::DesktopEditorFixture
{
protected:
    void SetUp() override
    {
        EditorTest::DesktopEditorFixture::SetUp();
        if (IsSkipped())
            return;
        processor = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_LV2);
        setStoredWidth ("285");
    }
};

TEST_F (EmbeddedInAHostWindow, FillsTheHostsLargerWindowAndTellsTheHostThePanelsOwnSize)
{
    auto editor = openEditor (true);
    // The display check runs on the editor's own timer too: on a busy machine the settling below
    // outlasts its interval, and the size must be the host's doing or the tick's, never the timer's.
    editor->stopTimer (PluginEditor::displayTimerId);
    HostWindow host (419, 577); // wider than the panel, as a host toolbar makes it
    Wrapper wrapper (*editor);
    wrapper.addToDesktop (0, (void*) host.window);
    wrapper.setVisible (true);
    GuiHarness::settle();
    ASSERT_EQ (wrapper.getWidth(), 285) << "the host has not passed its size on";

    tick (*editor, PluginEditor::displayTimerId);
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return juce::Point<int> (wrapper.getWidth(), wrapper.getHeight()) == juce::Point<int> (419, 577); }))
        << "the window fills the host's window; it is " << wrapper.getWidth() << " x " << wrapper.getHeight();
    EXPECT_EQ (editor->panel.getBounds(), juce::Rectangle<int> (0, 0, 285, 577)) << "the panel in its own shape";

    auto* d = juceDisplay();
    XSizeHints hints {};
    long supplied = 0;
    ASSERT_NE (XGetWMNormalHints (d, nativeWindowOf (wrapper), &hints, &supplied), 0);
    EXPECT_NE (hints.flags & PBaseSize, 0) << "a natural size for the host";
    EXPECT_EQ (juce::Point<int> (hints.base_width, hints.base_height), juce::Point<int> (285, 577));
    EXPECT_EQ (hints.flags & (PMinSize | PMaxSize), 0) << "no limits that would pin the window";

    bar->onOpenBrowser();
    GuiHarness::pump (100);
    ASSERT_NE (XGetWMNormalHints (d, nativeWindowOf (wrapper), &hints, &supplied), 0);
    EXPECT_EQ (juce::Point<int> (hints.base_width, hints.base_height), juce::Point<int> (720, 577))
        << "the browser's size, also after JUCE sized the window itself";

    XWindowAttributes attributes {};
    ASSERT_NE (XGetWindowAttributes (d, nativeWindowOf (wrapper), &attributes), 0);
    EXPECT_EQ (attributes.your_event_mask & FocusChangeMask, 0)
        << "the host's focus changes never hand the keyboard back to an earlier field";

    wrapper.removeFromDesktop();
}

//==============================================================================
/** Where a host puts the editor's window inside its own, and what the editor's window should
    become: the room left from there, never past the host window's edges. */
struct HostPlacement
{
    const char* what;
    juce::Point<int> position;
    juce::Point<int> hostSize;
    juce::Point<int> expectedSize;
    bool fits = true; // the host leaves room for the panel at all

    friend void PrintTo (const HostPlacement& p, std::ostream* out) { *out << p.what; }
};

class EmbeddedAtAPlaceInTheHostWindow : public EmbeddedInAHostWindow,
                                        public ::testing::WithParamInterface<HostPlacement>
{
};

TEST_P (EmbeddedAtAPlaceInTheHostWindow, GrowsIntoTheRoomLeftFromWhereItSitsAndShowsThePanelWhole)
{
    const auto placement = GetParam();
    auto editor = openEditor (true);
    HostWindow host (placement.hostSize.x, placement.hostSize.y);
    Wrapper wrapper (*editor);
    wrapper.setTopLeftPosition (placement.position);
    wrapper.addToDesktop (0, (void*) host.window);
    wrapper.setVisible (true);
    GuiHarness::settle();

    auto* d = juceDisplay();
    XWindowAttributes attributes {};
    ASSERT_NE (XGetWindowAttributes (d, nativeWindowOf (wrapper), &attributes), 0);
    ASSERT_EQ (juce::Point<int> (attributes.x, attributes.y), placement.position) << "the host's placement";
    ASSERT_EQ (wrapper.getWidth(), 285) << "the host has not passed a size on";

    tick (*editor, PluginEditor::displayTimerId);
    EXPECT_TRUE (GuiHarness::waitFor ([&] {
        return juce::Point<int> (wrapper.getWidth(), wrapper.getHeight()) == placement.expectedSize;
    })) << wrapper.getWidth() << " x " << wrapper.getHeight();

    // A host that leaves less room than the panel needs is the host's to mend: ours never shrinks.
    if (placement.fits)
    {
        XSync (d, False);
        ASSERT_NE (XGetWindowAttributes (d, nativeWindowOf (wrapper), &attributes), 0);
        const juce::Rectangle<int> room (placement.hostSize.x - placement.position.x, placement.hostSize.y - placement.position.y);
        EXPECT_TRUE (room.contains (juce::Rectangle<int> (attributes.width, attributes.height)))
            << "the X window is " << attributes.width << " x " << attributes.height << ", inside the host's window";
        EXPECT_TRUE (room.contains (editor->panel.getBounds() + editor->getPosition()))
            << "the whole panel, help bar included, in sight: " << editor->panel.getBounds().toString();
        EXPECT_GE (editor->panel.getHeight(), 577) << "a panel no smaller than the host first showed";
    }

    wrapper.removeFromDesktop();
}

INSTANTIATE_TEST_SUITE_P (Placements, EmbeddedAtAPlaceInTheHostWindow, ::testing::Values (
    HostPlacement { "at the host window's corner", { 0, 0 }, { 419, 577 }, { 419, 577 } },
    HostPlacement { "below a 40-pixel toolbar", { 0, 40 }, { 419, 640 }, { 419, 600 } },
    HostPlacement { "right of a side bar", { 30, 0 }, { 419, 577 }, { 389, 577 } },
    HostPlacement { "below a toolbar and right of a side bar", { 30, 40 }, { 419, 640 }, { 389, 600 } },
    HostPlacement { "below a toolbar, with only width to spare", { 0, 40 }, { 419, 617 }, { 419, 577 } },
    HostPlacement { "below a toolbar, with only height to spare", { 0, 40 }, { 285, 640 }, { 285, 600 } },
    HostPlacement { "below a toolbar, with less room than it has", { 0, 40 }, { 419, 600 }, { 285, 577 }, false }));

TEST_F (EmbeddedInAHostWindow, AWindowOfItsOwnIsLeftToTheWindowManager)
{
    auto editor = openEditor (true);
    GuiHarness::DesktopWindow window (*editor);
    ASSERT_TRUE (window.isReady());

    XWindowAttributes attributes {};
    ASSERT_NE (XGetWindowAttributes (juceDisplay(), nativeWindowOf (*editor), &attributes), 0);
    EXPECT_NE (attributes.your_event_mask & FocusChangeMask, 0);
}

// Two instances' windows, each in a host window of its own at another place on the screen. The
// host resizes the first one's window (a toolkit allocating its embedded window) while the pointer
// rests on the second one's button: each window still knows where it is, so the pointer is still
// over that button and not somewhere in the first window.
TEST_F (EmbeddedInAHostWindow, WindowsInTwoHostWindowsEachKnowWhereTheyAre)
{
    // JUCE's round trips (the pointer's position, a paint's completion) read what arrived meanwhile
    // into Xlib's queue, where nothing wakes JUCE for it: the editors keep this running, and so
    // does the test, whose windows hold no editor.
    const juce::SharedResourcePointer<PendingXEvents> pendingXEvents;
    GuiHarness::XInput input;
    HostWindow hostA (200, 100, { 60, 60 }), hostB (200, 100, { 700, 420 });
    ButtonPanel a, b;
    a.addToDesktop (0, (void*) hostA.window);
    b.addToDesktop (0, (void*) hostB.window);
    a.setVisible (true);
    b.setVisible (true);
    GuiHarness::settle();

    const auto overB = screenPositionOnTheServer (b) + b.button.getBounds().getCentre();
    ASSERT_TRUE (input.run ({ "mousemove", juce::String (overB.x), juce::String (overB.y) }));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return b.button.isMouseOver(); })) << "the pointer never reached the second window";

    // Sent on JUCE's own connection: flushed only, so the answer wakes JUCE's reader.
    XResizeWindow (juceDisplay(), nativeWindowOf (a), 220, 100);
    XFlush (juceDisplay());
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return a.getWidth() == 220; })) << "the first window never learnt its new size";

    EXPECT_EQ (b.getScreenPosition(), screenPositionOnTheServer (b));
    EXPECT_EQ (a.getScreenPosition(), screenPositionOnTheServer (a));
    EXPECT_TRUE (b.button.isMouseOver()) << "the pointer still rests on the second window's button";
    EXPECT_FALSE (a.button.isMouseOver());

    a.removeFromDesktop();
    b.removeFromDesktop();
}

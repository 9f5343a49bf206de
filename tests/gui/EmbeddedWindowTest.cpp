// The editor the way a plug-in wrapper shows it on Linux: inside a component of the wrapper's own,
// whose window lives in an X window of the host's (here a plain X window the test makes, as a
// host toolkit would). What the host sees of the editor's window is checked on the X server.
#include <gtest/gtest.h>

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
        HostWindow (int width, int height)
        {
            auto* d = juceDisplay();
            // Unmanaged, so that the window manager leaves its size alone (matchbox fills the
            // screen with every window it manages).
            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;
            window = XCreateWindow (d, DefaultRootWindow (d), 60, 60, (unsigned) width, (unsigned) height, 0, CopyFromParent,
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

TEST_F (EmbeddedInAHostWindow, AWindowOfItsOwnIsLeftToTheWindowManager)
{
    auto editor = openEditor (true);
    GuiHarness::DesktopWindow window (*editor);
    ASSERT_TRUE (window.isReady());

    XWindowAttributes attributes {};
    ASSERT_NE (XGetWindowAttributes (juceDisplay(), nativeWindowOf (*editor), &attributes), 0);
    EXPECT_NE (attributes.your_event_mask & FocusChangeMask, 0);
}

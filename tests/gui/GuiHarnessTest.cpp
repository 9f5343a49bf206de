/*
 * Tests the GUI harness on a plain window that has one button. The button counts its clicks and
 * the window records the keys it receives. A real click and real keys are sent through XInput and
 * checked as they arrive. A screenshot is then written and must land under the screenshot folder
 * at the window's own size.
 */
#include <gtest/gtest.h>

#include "support/GuiHarness.h"

namespace
{
    /** A window with one button that counts clicks and keys it hears. */
    struct Target : juce::Component
    {
        Target()
        {
            setSize (300, 200);
            addAndMakeVisible (button);
            button.setBounds (20, 20, 100, 40);
            button.onClick = [this] { ++clicks; };
            setWantsKeyboardFocus (true);
        }

        // Records each key as its text description and returns true, so the key goes no further.
        bool keyPressed (const juce::KeyPress& key) override
        {
            keys.add (key.getTextDescription());
            return true;
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkslategrey); }

        juce::TextButton button { "Press" };
        int clicks = 0;
        juce::StringArray keys;
    };
}

TEST (GuiHarness, RealPointerAndKeyEventsReachTheWindowAndScreenshotsLandInTheBuildTree)
{
    // Skips the test rather than failing it when there is no display.
    if (! GuiHarness::isAvailable())
        GTEST_SKIP() << "no display: run under tools/with-display.sh";

    Target target;
    GuiHarness::DesktopWindow window (target);
    ASSERT_TRUE (window.isReady());
    EXPECT_EQ (window.getXGeometry().getWidth(), 300) << "the window manager keeps the window's own size";

    GuiHarness::XInput input;
    ASSERT_TRUE (input.click (target.button));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return target.clicks == 1; }));

    // Only the focused component receives keyPressed, so it takes the focus before any keys are
    // sent.
    target.grabKeyboardFocus();
    ASSERT_TRUE (input.key ("Down"));
    ASSERT_TRUE (input.type ("ab"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return target.keys.size() == 3; }));
    // One Down and the two typed letters make three keys. JUCE describes them as "cursor down",
    // "A" and "B".
    EXPECT_EQ (target.keys.joinIntoString ("|"), "cursor down|A|B") << "keys arrive in order";

    const auto shot = GuiHarness::writeScreenshot (target, "harness-self-test");
    ASSERT_TRUE (shot.existsAsFile());
    EXPECT_TRUE (shot.isAChildOf (GuiHarness::getScreenshotFolder()));
    const auto image = juce::ImageFileFormat::loadFrom (shot);
    // The image must match the window's 300 x 200.
    EXPECT_EQ (image.getWidth(), 300);
    EXPECT_EQ (image.getHeight(), 200);
}

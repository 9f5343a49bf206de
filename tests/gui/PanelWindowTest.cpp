// The main panel inside the editor window on the display, driven by real X pointer and key
// events: what the user does with the mouse must reach the parameters, and audio must move the
// meters.
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/CustomMeter.h"
#include "editor/HLVSGUI.h"
#include "editor/IOMeter.h"
#include "gui/JuceXDisplay.h"
#include "support/ComponentSearch.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    /** Beside the centre: xdotool's synchronous move waits for a motion that never comes when
        the pointer already rests on the target, so a second click goes a pixel away. */
    juce::Point<int> nearCentre (juce::Component& c)
    {
        // The couple of pixels right and one down give the pointer a position different from an
        // earlier click at the exact centre, so the move produces motion.
        return c.getLocalBounds().getCentre().translated (2, 1);
    }

    /** Plays loud noise into the processor from a thread of its own, paced like a host's
        audio thread (10 ms blocks at 48 kHz). */
    class AudioThread
    {
    public:
        // The processor is prepared on the constructing thread before the worker starts, so the
        // first processBlock already has its rate and block size.
        explicit AudioThread (PluginProcessor& p) : processor (p)
        {
            processor.prepareToPlay (48000.0, blockSize);
            thread = std::thread ([this]
            {
                juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), blockSize);
                juce::MidiBuffer midi;
                juce::int64 seed = 1;
                // running is atomic so the loop sees the destructor's store; it is checked once
                // per block, so stopping waits at most one block plus the sleep.
                while (running)
                {
                    // Each block gets a new seed, so the noise differs from block to block instead
                    // of repeating one buffer.
                    TestHelpers::fillNoise (buffer, 0.8f, seed++);
                    processor.processBlock (buffer, midi);
                    // 480 samples at 48 kHz last 10 ms, so with the time processBlock takes the
                    // thread runs at or a little slower than real time.
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                }
            });
        }
        // Joining here means no processBlock runs once the object is gone; tests scope it in a
        // block to stop audio before checking that the meters rest.
        ~AudioThread()
        {
            running = false;
            thread.join();
        }

        static constexpr int blockSize = 480;

    private:
        PluginProcessor& processor;
        std::atomic<bool> running { true };
        std::thread thread;
    };

    // Opens the editor at width 570 in a real desktop window for each test and finds its controls
    // by their component names.
    class PanelWindow : public EditorTest::DesktopEditorFixture
    {
    protected:
        void SetUp() override
        {
            DesktopEditorFixture::SetUp();
            // Skipped setups, such as those without a display, leave editor and panel null, and
            // the test body does not run.
            if (IsSkipped())
                return;
            // Stored before the editor opens; the assertion below checks that the panel came up at
            // 570 by 1154.
            setStoredWidth ("570");
            editor = openEditor();
            panel = &editor->panel;
            window = std::make_unique<GuiHarness::DesktopWindow> (*editor);
            ASSERT_TRUE (window->isReady());
            ASSERT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 570, 1154));
        }

        // The window was built on *editor, so it is destroyed first, before the editor it shows.
        void TearDown() override
        {
            window.reset();
            editor.reset();
            EditorFixture::TearDown();
        }

        // Throws instead of returning null, so a misspelt name fails the test with that name
        // rather than dereferencing null.
        juce::Component& control (const juce::String& name)
        {
            auto* c = ComponentSearch::findChild (*panel, name);
            if (c == nullptr)
                throw std::runtime_error (("no control " + name).toStdString());
            return *c;
        }

        float value (const juce::String& id) { return TestHelpers::plain (*processor, id); }

        std::unique_ptr<PluginEditor> editor;
        // Points into editor and is valid only while editor lives.
        HLVSGUI* panel = nullptr;
        std::unique_ptr<GuiHarness::DesktopWindow> window;
        GuiHarness::XInput input;
    };
}

TEST_F (PanelWindow, DraggingAKnobUpRaisesItsParameter)
{
    auto& attack = control (ParameterIds::attack);
    // Both coordinates use the width, so the start sits half a width down from the top, inside the
    // top square of a control taller than it is wide.
    const auto centre = juce::Point<int> (attack.getWidth() / 2, attack.getWidth() / 2);
    ASSERT_TRUE (input.drag (attack, centre, centre.translated (0, -60)));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::attack) > 5.0f; }))
        << "Attack is " << value (ParameterIds::attack);

    auto& release = control (ParameterIds::release);
    ASSERT_TRUE (input.drag (release, centre, centre.translated (0, 60)));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::release) < -5.0f; }));
}

TEST_F (PanelWindow, AClickedKnobOrStripAnswersTheArrowKeys)
{
    // A click gives the control the keyboard; the arrows then move it a step at a time.
    const auto mixBefore = value (ParameterIds::mix);
    auto& mix = control (ParameterIds::mix);
    ASSERT_TRUE (input.click (mix, nearCentre (mix)));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return mix.hasKeyboardFocus (false); }));
    const auto mixClicked = value (ParameterIds::mix);
    // The direction depends on where the click left Mix, so the change is possible either way: a
    // click leaving 0 sends Up twice and expects above 0, otherwise Down and below.
    const bool mixAtBottom = mixClicked <= 0.0f;
    ASSERT_TRUE (input.key (mixAtBottom ? "Up" : "Down"));
    ASSERT_TRUE (input.key (mixAtBottom ? "Up" : "Down"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return mixAtBottom ? value (ParameterIds::mix) > mixClicked
                                                               : value (ParameterIds::mix) < mixClicked; }))
        << "Mix was " << mixBefore << ", " << mixClicked << " after the click, now " << value (ParameterIds::mix);

    const auto ratioBefore = value (ParameterIds::ratio);
    auto& ratio = control (ParameterIds::ratio);
    // Clicking near the left edge may itself select a step, which is why the value is read again
    // after focus arrives.
    ASSERT_TRUE (input.click (ratio, { 4, ratio.getHeight() / 2 }));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ratio.hasKeyboardFocus (false); }));
    const auto ratioClicked = value (ParameterIds::ratio);
    const bool atBottom = ratioClicked <= 0.0f;
    ASSERT_TRUE (input.key (atBottom ? "Right" : "Left"));
    // One arrow press moves Ratio by exactly one step: clicked at 0, Right must give 1; clicked at
    // 3, Left must give 2.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::ratio) == ratioClicked + (atBottom ? 1.0f : -1.0f); }))
        << "Ratio was " << ratioBefore << ", " << ratioClicked << " after the click, now " << value (ParameterIds::ratio);
}

TEST_F (PanelWindow, StepLabelsUnderBothStripsSelectTheirStep)
{
    ASSERT_TRUE (input.click (control ("ratio5btn")));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::ratio) == 5.0f; }));
    ASSERT_TRUE (input.click (control ("schp3btn")));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::scHpf) == 3.0f; }));
    ASSERT_TRUE (input.click (control ("schp0btn")));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::scHpf) == 0.0f; }));
}

TEST_F (PanelWindow, ShiftDragOnInMovesOutTheOtherWay)
{
    auto& in = control (ParameterIds::in);
    const auto centre = juce::Point<int> (in.getWidth() / 2, in.getWidth() / 2);
    ASSERT_TRUE (input.run ({ "keydown", "shift" }));
    ASSERT_TRUE (input.drag (in, centre, centre.translated (0, -50)));
    ASSERT_TRUE (input.run ({ "keyup", "shift" }));

    ASSERT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::in) > 1.0f; }));
    // OUT must mirror IN within 0.02 dB: IN at +2.0 passes with OUT anywhere between -2.02 and
    // -1.98.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return std::abs (value (ParameterIds::out) + value (ParameterIds::in)) < 0.02f; }))
        << "IN " << value (ParameterIds::in) << " dB, OUT " << value (ParameterIds::out) << " dB";

    // Without Shift, OUT stays where it is: once IN has moved and the button is up again, the
    // whole drag has been handled.
    const auto outBefore = value (ParameterIds::out);
    const auto inBefore = value (ParameterIds::in);
    ASSERT_TRUE (input.drag (in, centre, centre.translated (0, 30)));
    // Waiting for the button to be up as well as IN to fall means every event of the drag is
    // handled before OUT is compared.
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::in) < inBefore && ! in.isMouseButtonDown(); }));
    EXPECT_EQ (value (ParameterIds::out), outBefore);
}

TEST_F (PanelWindow, PowerButtonSwitchesBypass)
{
    auto& power = control ("chrome.power");
    ASSERT_TRUE (input.click (power));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::bypass) == 1.0f; }));
    ASSERT_TRUE (input.click (power, nearCentre (power)));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::bypass) == 0.0f; }));
}

TEST_F (PanelWindow, AClickXlibReadAheadOfTheEditorStillPressesTheButton)
{
    // The editor's own round trips to the X server (after a repaint, a window query) read a
    // click that arrived meanwhile into Xlib's queue, where nothing arriving later points to it.
    auto& power = control ("chrome.power");
    ASSERT_TRUE (input.moveTo (power));
    // The message loop is not pumped while xdotool runs, so its click stays unread on the
    // connection.
    juce::ChildProcess xdotool; // waited for without the message loop: the editor reads nothing meanwhile
    ASSERT_TRUE (xdotool.start (juce::StringArray { "xdotool", "click", "1" }));
    ASSERT_TRUE (xdotool.waitForProcessToFinish (GuiHarness::defaultTimeoutMs));
    // Pulls the click into Xlib's queue; the test then passes only if JUCE handles queued events
    // without waiting for new data on the socket.
    readJuceXConnectionAhead();
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::bypass) == 1.0f; })) << "the click waits for no other event";
}

TEST_F (PanelWindow, DoubleClickOnLinkOpensAnEditorForTheValue)
{
    auto& link = control (ParameterIds::stereoLink);
    // Two clicks 80 ms apart, four fifths of the way across, make a double click in one xdotool
    // run.
    ASSERT_TRUE (input.run ({ "mousemove", "--sync",
                              juce::String (link.getScreenX() + link.getWidth() * 4 / 5), juce::String (link.getScreenY() + link.getHeight() / 2),
                              "click", "--repeat", "2", "--delay", "80", "1" }));
    auto* slider = dynamic_cast<juce::Slider*> (&link);
    ASSERT_NE (slider, nullptr);
    juce::Label* box = nullptr;
    ASSERT_TRUE (GuiHarness::waitFor ([&]
    {
        // The value box is the child label currently being edited; the loop keeps the last one
        // found.
        for (auto* c : slider->getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (c); l != nullptr && l->isBeingEdited())
                box = l;
        return box != nullptr;
    }));

    // Selecting all first makes the typed 35 replace the box's text instead of appending to it; 35
    // is expected to land as the plain value 0.35.
    ASSERT_TRUE (input.key ("ctrl+a"));
    ASSERT_TRUE (input.type ("35"));
    ASSERT_TRUE (input.key ("Return"));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return std::abs (value (ParameterIds::stereoLink) - 0.35f) < 1.0e-4f; }))
        << "Link is " << value (ParameterIds::stereoLink);
    // box is non-null here because the assertion above waited for it.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! box->isVisible(); })) << "the box hides again";
}

TEST_F (PanelWindow, RightClickLeavesMatchAlone)
{
    auto& match = control (ParameterIds::match);
    // Button 3 is the right button; after 150 ms of pumping Match must still be off.
    ASSERT_TRUE (input.click (match, match.getLocalBounds().getCentre(), 3));
    GuiHarness::pump (150);
    EXPECT_EQ (value (ParameterIds::match), 0.0f);

    // The pointer already rests at the centre from the right click, so this click goes beside it.
    ASSERT_TRUE (input.click (match, nearCentre (match)));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::match) == 1.0f; }));
    // The pointer is now beside the centre, so the centre is a new position and the move
    // completes.
    ASSERT_TRUE (input.click (match));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return value (ParameterIds::match) == 0.0f; }));
    EXPECT_TRUE (processor->matchFoldRequest.load()) << "a left click off folds Match into Out";
}

TEST_F (PanelWindow, CtrlAltOverMixSwitchesTheMixSectionOffUntilReleased)
{
    ASSERT_TRUE (input.moveTo (control (ParameterIds::mix)));
    ASSERT_TRUE (input.run ({ "keydown", "ctrl+alt" }));
    // Both states are read while the keys are still held, before the release below can switch Mix
    // back on.
    const auto off = GuiHarness::waitFor ([&] { return ! processor->isSectionEnabled (ParameterIds::mix); });
    const auto scStayed = processor->isSectionEnabled (ParameterIds::scHpf);
    ASSERT_TRUE (input.run ({ "keyup", "ctrl+alt" }));
    EXPECT_TRUE (off);
    EXPECT_TRUE (scStayed) << "only the section under the mouse";
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return processor->isSectionEnabled (ParameterIds::mix); }));
}

TEST_F (PanelWindow, HoveringAKnobFadesItsValueBoxIn)
{
    auto& out = control (ParameterIds::out);
    juce::Label* box = nullptr;
    // The last label child of the knob is taken as its value box.
    for (auto* c : out.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (c))
            box = l;
    ASSERT_NE (box, nullptr);
    GuiHarness::pump (50);
    EXPECT_EQ (box->getAlpha(), 0.0f);

    ASSERT_TRUE (input.moveTo (out, { out.getWidth() / 2, out.getWidth() / 3 }));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return box->getAlpha() >= 1.0f; }));
    EXPECT_EQ (box->getText(), "0.00 dB");

    // Out a second after the mouse left, in ten 50 ms steps: counted in
    // SliderLook.ValueBoxFadesInOnHoverAndOutASecondAfterLeaving; here it only has to come.
    ASSERT_TRUE (input.moveTo (*panel, { 5, 300 }));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return box->getAlpha() <= 0.0f; }));
}

TEST_F (PanelWindow, OsModeSwitchComesBackAfterTwoQuickClicks)
{
    // A reference dynamic_cast throws bad_cast if the control is not a Button, failing the test.
    auto& os = dynamic_cast<juce::Button&> (control (ParameterIds::osMode));
    int clicks = 0;
    // Counts only the clicks that reached the switch, since the second of two quick clicks may
    // land while it is hidden.
    os.onClick = [&] { ++clicks; };
    const auto p = os.localPointToGlobal (os.getLocalBounds().getCentre());
    ASSERT_TRUE (input.run ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y), "click", "1", "sleep", "0.06", "click", "1" }));
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return clicks >= 1; }));

    // Pumps for twice the reappear delay and twice the fade, long enough for the switch to hide
    // and come back after either click.
    GuiHarness::pump (2 * HLVSGUI::osReappearDelayMs + 2 * HLVSGUI::osFadeMs);
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return os.isVisible() && os.getAlpha() >= 1.0f; }));
    // The parity must match: one click that arrived gives 1, two give 0.
    EXPECT_EQ (value (ParameterIds::osMode), clicks % 2 == 1 ? 1.0f : 0.0f) << "every click that reached the switch toggled it";
}

TEST_F (PanelWindow, AudioMovesTheNeedlesAndTheReductionStrip)
{
    auto* meter = dynamic_cast<IOMeter*> (&control ("chrome.meter"));
    ASSERT_NE (meter, nullptr);
    auto* strip = ComponentSearch::findChildOfType<meters::CustomMeter> (*panel);
    ASSERT_NE (strip, nullptr);
    // The needle's resting frame, taken before any audio, is both the baseline for the rise and
    // the target for the return.
    const auto restNeedle = meter->getDisplay().inputNeedleFrame;

    // A high ratio on loud noise gives more than 3 dB of reduction for the strip to show.
    TestHelpers::setPlain (*processor, ParameterIds::ratio, 6.0f);
    {
        // The block's end destroys the thread and joins it, so the checks after it run with no
        // audio arriving.
        AudioThread audio (*processor);
        EXPECT_TRUE (GuiHarness::waitFor ([&] { return meter->getDisplay().inputNeedleFrame > restNeedle + 40; }))
            << "input needle at frame " << meter->getDisplay().inputNeedleFrame;
        EXPECT_TRUE (GuiHarness::waitFor ([&] { return meter->getDisplay().outputNeedleFrame > 20; }));
        EXPECT_TRUE (GuiHarness::waitFor ([&] { return strip->getDisplayedFrame() > 2; }))
            << "strip at frame " << strip->getDisplayedFrame();
        EXPECT_GT (strip->getDisplayedText().getFloatValue(), 3.0f);
    }
    // Audio stopped: the meters come back to rest. How long each step takes is counted headless:
    // the processor's 250 ms window (Meters/MetersAtRest), the strip's 700 ms hold
    // (GainReductionStrip.LightsByTheReductionAndHoldsTheNumber) and the needles' fall
    // (LevelMeter.OnceAudioStopsTheNeedlesFallToRestIn870And1740Ms).
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return strip->getDisplayedText() == "0.0"; }));
    // The needle must come back to exactly the frame it rested on before the audio.
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return meter->getDisplay().inputNeedleFrame == restNeedle; }));
}



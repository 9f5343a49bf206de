// Buttons drawn from their strips: which band shows, the A/B copy pairs, the power strip per
// theme, the amber OS-mode frame, the Match glow and the momentary buttons.
#include "editor/AmberTint.h"
#include "editor/ArtSpec.h"
#include "editor/ButtonLAF.h"
#include "editor/EmbeddedImages.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using LAFs::ButtonLAF;

    /** The button drawn at its strip's frame size, as the panel places it at full scale. */
    struct DrawnButton
    {
        // The look and the button point at each other: the button draws through the look, and the
        // look keeps a pointer back to the button so it can work on that button's state. Clicking
        // toggles the state, which the NothingDrawn test relies on when it expects one click to
        // turn the button on.
        DrawnButton (int type, bool momentary = false) : look (type, momentary)
        {
            button.setClickingTogglesState (true);
            button.setLookAndFeel (&look);
            look.setButton (&button);
        }
        // The button's look-and-feel pointer is cleared while both members still exist, so the
        // button never points at a torn-down look.
        ~DrawnButton() { button.setLookAndFeel (nullptr); }

        // The button and the look's drawing area get the same size, with every remaining
        // setDrawingArea argument at zero. The returned image is the button's rendering at that
        // size.
        juce::Image drawAt (int w, int h)
        {
            button.setSize (w, h);
            look.setDrawingArea ((float) w, (float) h, 0, 0, 0, 0);
            return PanelTestSupport::render (button);
        }

        // The look is declared before the button, so it is built first and destroyed last.
        ButtonLAF look;
        juce::ToggleButton button;
    };

    // Decodes the strip, cuts it into spec.frameCount equal bands and returns the band at index.
    // The index is not checked here.
    juce::Image band (const ArtSpec::ImageSpec& spec, int index)
    {
        return EmbeddedImages::cutFrames (EmbeddedImages::load (spec), spec.frameCount)[index];
    }

    /** True when two same-sized pictures agree pixel by pixel within a small tolerance. */
    bool samePicture (const juce::Image& a, const juce::Image& b, int tolerance = 2)
    {
        // Pictures of different sizes never match. The pixel loop below can therefore assume equal
        // bounds.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                // Each channel is compared on its own, and one channel off by more than the
                // tolerance fails the whole picture. With the default of 2, values of 200 and 202
                // still match.
                if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                    || std::abs (p.getBlue() - q.getBlue()) > tolerance || std::abs (p.getAlpha() - q.getAlpha()) > tolerance)
                    return false;
            }
        return true;
    }

    // Blank means that every pixel is fully transparent. An image with no pixels counts as blank.
    bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }
}

// The button is drawn at its strip's own frame size, so each band is compared without scaling:
// band 0 when off, band 1 when on.
TEST (ButtonLook, OffShowsBandZeroAndOnShowsBandOne)
{
    DrawnButton hammer (ButtonLAF::hammer);
    const auto& spec = ArtSpec::hammerButton;

    EXPECT_TRUE (samePicture (hammer.drawAt (spec.width, spec.frameHeight), band (spec, 0)));
    hammer.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (samePicture (hammer.drawAt (spec.width, spec.frameHeight), band (spec, 1)));
}

TEST (ButtonLook, AbCopyShowsTheActiveSlotsPairWithoutGrowing)
{
    // The copy button is built as a momentary button. setABFrames(true) must select bands 2 and 3
    // and false must select bands 0 and 1. Three rounds of switching must still leave exactly the
    // strip's 4 frames.
    DrawnButton copy (ButtonLAF::abCopy, true);
    const auto& spec = ArtSpec::abCopyButton;

    for (int round = 0; round < 3; ++round)
    {
        copy.look.setABFrames (true);
        EXPECT_TRUE (samePicture (copy.look.getOffImage(), band (spec, 2)));
        EXPECT_TRUE (samePicture (copy.look.getOnImage(), band (spec, 3)));
        copy.look.setABFrames (false);
        EXPECT_TRUE (samePicture (copy.look.getOffImage(), band (spec, 0)));
        EXPECT_TRUE (samePicture (copy.look.getOnImage(), band (spec, 1)));
    }
    EXPECT_EQ (copy.look.getFrameCount(), 4);
}

TEST (ButtonLook, PowerStripFollowsTheTheme)
{
    // The power look is built with no button attached. Each theme's on image is one half of a
    // two-frame strip: 144 x 128 gives 144 x 64, and 99 x 168 gives 99 x 84.
    ButtonLAF power (ButtonLAF::power, false);
    power.setTheme (1);
    EXPECT_EQ (power.getOnImage().getHeight(), 64);
    EXPECT_EQ (power.getOnImage().getWidth(), 144);
    power.setTheme (0);
    EXPECT_EQ (power.getOnImage().getHeight(), 84);
    EXPECT_EQ (power.getOnImage().getWidth(), 99);
    EXPECT_EQ (power.getFrameCount(), 2) << "a theme change rebuilds the frames, it does not add to them";
}

TEST (ButtonLook, AmberIsTakenFromUnpremultipliedColour)
{
    // A white pixel at half opacity is as bright as an opaque one: its amber must be full amber
    // at half opacity, not a darker amber from the premultiplied (halved) components.
    juce::Image source (juce::Image::ARGB, 2, 1, true);
    // A half-opaque white pixel. Its amber must match full amber in colour and keep the alpha of
    // 128.
    source.setPixelAt (0, 0, juce::Colours::white.withAlpha ((juce::uint8) 128));
    // An opaque dark grey pixel, which checks a brightness below full.
    source.setPixelAt (1, 0, juce::Colour (40, 40, 40));

    const auto amber = AmberTint::makeAmberCopy (source);
    const auto edge = amber.getPixelAt (0, 0);
    EXPECT_NEAR (edge.getRed(), 224, 2);
    EXPECT_NEAR (edge.getGreen(), 160, 2);
    EXPECT_NEAR (edge.getBlue(), 48, 2);
    EXPECT_NEAR (edge.getAlpha(), 128, 1);

    const auto dark = amber.getPixelAt (1, 0);
    // The expected red for the dark pixel is its brightness scaled by 1.25 and then by 224: 40/255
    // × 1.25 = 0.196, and 0.196 × 224 ≈ 43.9.
    const auto l = 40.0f / 255.0f * 1.25f;
    EXPECT_NEAR (dark.getRed(), l * 224.0f, 2);
    // makeAmberCopy leaves its input as it was: the white pixel is still white afterwards.
    EXPECT_GT (source.getPixelAt (0, 0).getRed(), 250) << "the source stays white";
}

TEST (ButtonLook, OsModeOnFrameIsAmberAndTheEmbeddedStripUntouched)
{
    DrawnButton os (ButtonLAF::osMode);
    const auto& spec = ArtSpec::osModeButton;
    // The osMode on frame must equal an amber copy of band 1 and must differ from the raw band 1.
    EXPECT_TRUE (samePicture (os.look.getOnImage(), AmberTint::makeAmberCopy (band (spec, 1))));
    EXPECT_FALSE (samePicture (os.look.getOnImage(), band (spec, 1)));

    // A second, independent osMode look must produce the same on image. Tinting an already tinted
    // frame would change it.
    ButtonLAF again (ButtonLAF::osMode, false);
    EXPECT_TRUE (samePicture (again.getOnImage(), os.look.getOnImage())) << "the amber is not applied twice";
}

TEST (ButtonLook, MatchGlowBlendsAndStopsOnThePlainOnFrame)
{
    DrawnButton match (ButtonLAF::match);
    const auto& spec = ArtSpec::matchButton;
    match.button.setToggleState (true, juce::dontSendNotification);
    // The plain on picture is captured before glowing starts, for comparison at the end.
    const auto plainOn = match.drawAt (spec.width, spec.frameHeight);

    match.look.setGlowing (true);
    // setGlowing(true) starts the glow timer.
    EXPECT_TRUE (match.look.isTimerRunning (ButtonLAF::glowTimerId));
    const auto glowing = match.drawAt (spec.width, spec.frameHeight);
    EXPECT_FALSE (samePicture (glowing, plainOn)) << "at phase 0 the on frame shows at 0.7 over the off frame";

    // One full turn takes ceil(2π / glowPhaseStep) ticks. A step of 0.1 would take ceil(62.8) = 63
    // ticks. After that many ticks the phase has passed 2π and must have wrapped to below one
    // step.
    const auto ticksPerTurn = (int) std::ceil (juce::MathConstants<float>::twoPi / ButtonLAF::glowPhaseStep);
    for (int i = 0; i < ticksPerTurn; ++i)
        match.look.timerCallback (ButtonLAF::glowTimerId);
    EXPECT_LT (match.look.getGlowPhase(), ButtonLAF::glowPhaseStep) << "the phase wraps after one turn (2 s)";

    // Stopping the glow must stop its timer and bring back exactly the plain on picture.
    match.look.setGlowing (false);
    EXPECT_FALSE (match.look.isTimerRunning (ButtonLAF::glowTimerId));
    EXPECT_TRUE (samePicture (match.drawAt (spec.width, spec.frameHeight), plainOn));
}

TEST (ButtonLook, MomentaryButtonGoesDarkAfterTheLastMouseUpWithoutNotifying)
{
    DrawnButton copy (ButtonLAF::abCopy, true);
    // 56 x 38 is one frame of the 56 x 152 four-frame copy strip (152 / 4 = 38).
    copy.drawAt (56, 38);
    int clicks = 0;
    copy.button.onClick = [&] { ++clicks; };

    // A synchronous toggle with notification counts as the single click that onClick sees.
    copy.button.setToggleState (true, juce::sendNotificationSync);
    // On a momentary button, mouse-up starts the untoggle timer at 300 ms.
    copy.look.mouseUp (PanelTestSupport::mouseEvent (copy.button, {}));
    EXPECT_TRUE (copy.look.isTimerRunning (ButtonLAF::untoggleTimerId));
    EXPECT_EQ (copy.look.getTimerInterval (ButtonLAF::untoggleTimerId), 300);

    // The untoggle tick turns the button off without a click message and stops its own timer.
    copy.look.timerCallback (ButtonLAF::untoggleTimerId);
    EXPECT_FALSE (copy.button.getToggleState());
    EXPECT_FALSE (copy.look.isTimerRunning (ButtonLAF::untoggleTimerId));
    EXPECT_EQ (clicks, 1) << "going dark is not a click";

    DrawnButton plain (ButtonLAF::hammer);
    // A button that is not momentary starts no untoggle timer on mouse-up.
    plain.look.mouseUp (PanelTestSupport::mouseEvent (plain.button, {}));
    EXPECT_FALSE (plain.look.isTimerRunning (ButtonLAF::untoggleTimerId));
}

TEST (ButtonLook, SecondClickWithinTheDelayRestartsIt)
{
    DrawnButton copy (ButtonLAF::abCopy, true);
    copy.drawAt (56, 38);
    const auto now = [] { return juce::Time::getMillisecondCounter(); };
    // Pumps messages in 5 ms slices until ms milliseconds have passed since from. Unsigned
    // subtraction keeps the elapsed time right even if the counter wraps.
    const auto pumpUntil = [&] (juce::uint32 from, juce::uint32 ms) { while (now() - from < ms) TestHelpers::pumpMessages (5); };

    // triggerClick is delivered through the message loop, so messages are pumped afterwards to let
    // the click turn the button on.
    copy.button.triggerClick();
    TestHelpers::pumpMessages (10);
    const auto firstUp = now();
    copy.look.mouseUp (PanelTestSupport::mouseEvent (copy.button, {}));
    pumpUntil (firstUp, 200);
    // The button is turned on again so the second delay has something to turn off. About 200 ms
    // after the first mouse-up, a restarted timer is due near 500 ms, not at 300 ms.
    copy.button.setToggleState (true, juce::dontSendNotification);
    const auto secondUp = now();
    copy.look.mouseUp (PanelTestSupport::mouseEvent (copy.button, {}));
    pumpUntil (firstUp, 380); // past the first mouse-up's 300 ms

    // Under a heavily loaded machine the pump may overrun the second delay too: then there is
    // nothing left to tell apart, only that the button still goes dark.
    if (now() - secondUp < 280)
        EXPECT_TRUE (copy.button.getToggleState()) << "300 ms from the second mouse-up have not passed";
    // Waits 400 ms past the second mouse-up, which is beyond its 300 ms delay.
    pumpUntil (secondUp, 400);
    EXPECT_FALSE (copy.button.getToggleState());
}

class NothingDrawn : public ::testing::TestWithParam<int>
{
};

TEST_P (NothingDrawn, InvisibleButStillClickable)
{
    // Each parameter is a button type built as not momentary. Its drawing must be blank whether
    // off or on.
    DrawnButton b (GetParam());
    EXPECT_TRUE (isBlank (b.drawAt (40, 20)));
    b.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (isBlank (b.drawAt (40, 20)));

    b.button.setToggleState (false, juce::dontSendNotification);
    // Even with nothing drawn, a click must still toggle the button on.
    b.button.triggerClick();
    TestHelpers::pumpMessages (10);
    EXPECT_TRUE (b.button.getToggleState());
}

// 0: the step labels; 24: the meter's switch; 1: a type whose strip is not embedded, as a strip
// that fails to decode behaves.
INSTANTIATE_TEST_SUITE_P (Types, NothingDrawn, ::testing::Values (0, 24, 1));

// The large meter and the gain-reduction strip fed by injected readings and ticked by hand:
// peaks hold, then fall; hot numbers turn red; bypass shows the dark face and 0.0.
#include "editor/ArtSpec.h"
#include "editor/CustomMeter.h"
#include "editor/EmbeddedImages.h"
#include "editor/Filmstrip.h"
#include "editor/IOMeter.h"
#include "editor/MeterArt.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The values the meter's sources report, changed by each test between ticks. By default
    // nothing plays: the held levels sit at -63, the level the rest test below feeds in for
    // stopped audio; there is no IN gain, no bypass and two input channels.
    struct Readings
    {
        float heldIn = -63.0f, in = -60.0f, heldOut = -63.0f, out = -60.0f, inGain = 0.0f;
        bool bypassed = false;
        int channels = 2;
    };

    // Every getter captures the Readings by reference, so it must outlive the meter, and a field
    // changed after construction is read at the next poll tick.
    IOMeter::Sources sourcesFor (Readings& r)
    {
        IOMeter::Sources s;
        s.heldInput = [&r] { return r.heldIn; };
        s.inputLevel = [&r] { return r.in; };
        s.heldOutput = [&r] { return r.heldOut; };
        s.outputLevel = [&r] { return r.out; };
        s.inputGainDb = [&r] { return r.inGain; };
        s.bypassed = [&r] { return r.bypassed; };
        s.inputChannelCount = [&r] { return r.channels; };
        return s;
    }

    // `readings` is declared before `meter`, so its defaults are set before the meter is built
    // with getters that point into it.
    struct MeterOnScreen
    {
        // 482 x 256 is the size the bypass test maps back onto the 494 x 271 face image.
        MeterOnScreen() : meter (sourcesFor (readings)) { meter.setSize (482, 256); }
        // Calls the poll callback directly, so time passes only as the test says. The peak-hold
        // timers never fire on their own: a test releases a held peak by calling `timerCallback`
        // with that timer's id.
        void tick (int n = 1) { for (int i = 0; i < n; ++i) meter.timerCallback (IOMeter::pollTimerId); }

        Readings readings;
        IOMeter meter;
    };

    // Reads a number shown as text, such as "-7.0", back as a float so falling peaks can be
    // compared numerically.
    float number (const juce::String& text) { return text.getFloatValue(); }
}

TEST (LevelMeter, PeakHoldsForItsTimeThenFallsLinearlyInElevenTicks)
{
    MeterOnScreen m;
    m.readings.heldIn = -10.0f; // shown 3 dB higher
    m.tick();
    EXPECT_EQ (m.meter.getDisplay().inputPeakText, "-7.0");
    EXPECT_EQ (m.meter.getTimerInterval (IOMeter::inputPeakHoldId), 1000);
    EXPECT_EQ (m.meter.getTimerInterval (IOMeter::outputPeakHoldId), 800) << "the output holds 800 ms";

    m.readings.heldIn = -30.0f;
    // Twenty polls at a far lower level leave the shown peak alone, because only the hold timer's
    // callback releases it.
    m.tick (20);
    EXPECT_EQ (m.meter.getDisplay().inputPeakText, "-7.0") << "the peak holds until its hold timer fires";

    m.meter.timerCallback (IOMeter::inputPeakHoldId);
    std::vector<float> shown;
    // Twelve samples: eleven ticks for the fall plus one more to show that it stops at -27.
    for (int i = 0; i < 12; ++i)
    {
        m.tick();
        shown.push_back (number (m.meter.getDisplay().inputPeakText));
    }
    // -7 to -27 in 20 of 220 steps per tick: 11 ticks (330 ms), evenly spaced.
    EXPECT_NEAR (shown[0], -7.0f - 20.0f * 20.0f / 220.0f, 0.06f);
    // The fourth step should match the first within 0.11 dB. The text is rounded to 0.1 dB, so two
    // rounded steps may differ by about one digit.
    EXPECT_NEAR (shown[5] - shown[4], shown[1] - shown[0], 0.11f);
    EXPECT_GT (shown[9], -27.0f);
    // The eleventh sample, index 10, is the first to reach the target. The fall is 20 dB at about
    // 1.82 dB a tick (20 x 20 / 220), so it takes 11 ticks.
    EXPECT_FLOAT_EQ (shown[10], -27.0f);
    EXPECT_FLOAT_EQ (shown[11], -27.0f);
}

// Checks that the hot threshold counts -3.0 itself. An input level of -3.0 is hot and an output of
// -3.01 is not. The held peaks, shown 3 dB higher, come to -3.0 and -3.1 and split the same way.
TEST (LevelMeter, MinusThreeDecibelsIsHot)
{
    MeterOnScreen m;
    m.readings.in = -3.0f;
    m.readings.out = -3.01f;
    m.readings.heldIn = -6.0f;   // peak -3.0
    m.readings.heldOut = -6.1f;  // peak -3.1
    m.tick();

    const auto& d = m.meter.getDisplay();
    EXPECT_TRUE (d.inputLevelHot);
    EXPECT_FALSE (d.outputLevelHot);
    EXPECT_TRUE (d.inputPeakHot);
    EXPECT_FALSE (d.outputPeakHot);

    // The hot level number is drawn red.
    const auto picture = PanelTestSupport::render (m.meter);
    // Counts strongly red pixels (red above 180, green and blue below 80) inside the input level
    // number's box in the rendered picture.
    int red = 0;
    const auto box = juce::Rectangle<int> ((int) MeterArt::inputLevelNumber.x, (int) MeterArt::inputLevelNumber.y,
                                           (int) MeterArt::inputLevelNumber.w, (int) MeterArt::inputLevelNumber.h);
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
        {
            const auto p = picture.getPixelAt (x, y);
            red += p.getRed() > 180 && p.getGreen() < 80 && p.getBlue() < 80 ? 1 : 0;
        }
    // A few pixels are enough to show the digits were drawn red, not just anti-aliased red
    // fringes.
    EXPECT_GT (red, 5);
}

TEST (LevelMeter, NeedlesAndStripsFollowTheLevelCurve)
{
    MeterOnScreen m;
    m.readings.heldIn = -3.0f;  // 0 dB shown
    m.readings.heldOut = -23.0f; // -20 dB shown
    m.readings.in = 0.0f;
    m.readings.inGain = -6.0f;
    // The needles move toward their target a step per tick, so forty ticks let them finish before
    // frames are compared. Held -3 shows as 0 dB and selects the last of 140 frames.
    m.tick (40); // the needles settle

    const auto& d = m.meter.getDisplay();
    EXPECT_EQ (d.inputNeedleFrame, 139);
    EXPECT_EQ (d.outputNeedleFrame, MeterArt::frameForLevel (-20.0f, 140));
    EXPECT_EQ (d.inputStripFrame, MeterArt::frameForLevel (-6.0f, 140)) << "the IN strip adds the IN gain";
    EXPECT_EQ (d.inputLedFrame, 34);
    EXPECT_EQ (d.outputLedFrame, 0);
}

TEST (LevelMeter, OnceAudioStopsTheNeedlesFallToRestIn870And1740Ms)
{
    MeterOnScreen m;
    m.tick (40);
    const auto rest = m.meter.getDisplay();
    m.readings.heldIn = m.readings.heldOut = -3.0f; // 0 dB shown
    m.tick (40);
    // Both needles must first climb well above rest, so the timed fall that follows is a real one.
    ASSERT_GT (m.meter.getDisplay().inputNeedleFrame, rest.inputNeedleFrame + 100);
    ASSERT_GT (m.meter.getDisplay().outputNeedleFrame, rest.outputNeedleFrame + 100);

    // What the processor reports once audio has stopped for its 250 ms window (Meters/MetersAtRest
    // in tests/dsp/MetersTest.cpp). The input needle's follower steps twice per 30 ms tick, the
    // output's once.
    m.readings.heldIn = m.readings.heldOut = -63.0f;
    // At 30 ms a tick, the input needle still sits above rest after 28 ticks and reaches it on the
    // 29th, which is 870 ms. The output needle, stepping half as often, needs 58 ticks, which is
    // 1740 ms.
    m.tick (28);
    EXPECT_GT (m.meter.getDisplay().inputNeedleFrame, rest.inputNeedleFrame);
    m.tick();
    EXPECT_EQ (m.meter.getDisplay().inputNeedleFrame, rest.inputNeedleFrame) << "29 ticks";
    m.tick (28);
    EXPECT_GT (m.meter.getDisplay().outputNeedleFrame, rest.outputNeedleFrame);
    m.tick();
    EXPECT_EQ (m.meter.getDisplay().outputNeedleFrame, rest.outputNeedleFrame) << "58 ticks";
}

TEST (LevelMeter, BypassShowsTheDarkFaceAndDimNumbers)
{
    MeterOnScreen m;
    m.tick();
    const auto active = PanelTestSupport::render (m.meter);
    m.readings.bypassed = true;
    m.tick();
    EXPECT_TRUE (m.meter.getDisplay().bypassed);
    const auto bypassed = PanelTestSupport::render (m.meter);

    // Away from needles and numbers the meter shows its face, stretched 494 x 271 -> 482 x 256.
    const auto face = [] (const ArtSpec::ImageSpec& spec) { return EmbeddedImages::load (spec); };
    const auto onFace = face (ArtSpec::meterFaceOnLight), offFace = face (ArtSpec::meterFaceOffLight);
    const auto probe = juce::Point<int> (240, 240);
    // The same spot on the face image, scaled by integer division: (240, 240) maps to (240 x 494 /
    // 482, 240 x 271 / 256) = (245, 254).
    const auto faceProbe = juce::Point<int> (probe.x * 494 / 482, probe.y * 271 / 256);
    // Brightness is compared within 0.05, enough for the resampling blur from stretching the face.
    // The off face must show while bypassed and the on face while active.
    EXPECT_LT (std::abs (bypassed.getPixelAt (probe.x, probe.y).getBrightness() - offFace.getPixelAt (faceProbe.x, faceProbe.y).getBrightness()), 0.05f);
    EXPECT_LT (std::abs (active.getPixelAt (probe.x, probe.y).getBrightness() - onFace.getPixelAt (faceProbe.x, faceProbe.y).getBrightness()), 0.05f);
}

TEST (LevelMeter, ThemeChangeSwapsFacesNotStrips)
{
    MeterOnScreen m;
    // Switching to theme 1 and back, each reload must keep the same frame counts. A theme changes
    // the faces, not the filmstrips whose frames the meter indexes.
    for (int theme : { 0, 1, 0 })
    {
        m.meter.setTheme (theme);
        m.meter.loadImages();
        EXPECT_EQ (m.meter.getFrameCount (0), 140);
        EXPECT_EQ (m.meter.getFrameCount (2), 140);
        EXPECT_EQ (m.meter.getFrameCount (3), 35);
    }
}

//==============================================================================
namespace
{
    struct StripOnScreen
    {
        // The getters capture `this`, so a StripOnScreen must stay where it was built. A copy's
        // strip would read the original's fields.
        StripOnScreen() : strip ([this] { return reduction; }, 0.9f, [this] { return bypassed; }) { strip.setSize (500, 57); }
        void tick (int n = 1) { for (int i = 0; i < n; ++i) strip.timerCallback (meters::CustomMeter::pollTimerId); }

        float reduction = 0.0f;
        bool bypassed = false;
        meters::CustomMeter strip;
    };
}

TEST (GainReductionStrip, LightsByTheReductionAndHoldsTheNumber)
{
    StripOnScreen s;
    s.reduction = 8.0f;
    s.tick();
    // The frame follows the reduction at once; the number, "8.0", starts a 700 ms hold.
    EXPECT_EQ (s.strip.getDisplayedFrame(), MeterArt::gainReductionFrame (8.0f));
    EXPECT_EQ (s.strip.getDisplayedText(), "8.0");
    EXPECT_EQ (s.strip.getTimerInterval (meters::CustomMeter::holdTimerId), 700);

    s.reduction = 2.0f;
    s.tick (10);
    EXPECT_EQ (s.strip.getDisplayedFrame(), MeterArt::gainReductionFrame (2.0f)) << "the LEDs follow at once";
    // Ten polls at 2 dB move the LEDs, but only the hold timer's callback lets the number change.
    EXPECT_EQ (s.strip.getDisplayedText(), "8.0") << "the number holds";

    s.strip.timerCallback (meters::CustomMeter::holdTimerId);
    // After the hold is released, twelve polls are enough for the number to reach the current 2.0.
    s.tick (12);
    EXPECT_EQ (s.strip.getDisplayedText(), "2.0");

    s.reduction = 25.0f;
    s.tick();
    // Reductions above the strip's top clamp to its last frame, 10, as the frame test in the meter
    // art tests also requires.
    EXPECT_EQ (s.strip.getDisplayedFrame(), 10) << "20 dB and more light every segment";
}

TEST (GainReductionStrip, RestAndBypassShowFrameZeroAndZero)
{
    StripOnScreen s;
    s.reduction = 12.0f;
    s.tick();
    s.bypassed = true;
    // Bypass overrides a live 12 dB reduction: frame 0 and "0.0", without waiting for the hold.
    s.tick();
    EXPECT_EQ (s.strip.getDisplayedFrame(), 0);
    EXPECT_EQ (s.strip.getDisplayedText(), "0.0");

    s.bypassed = false;
    s.reduction = 0.0f; // no audio: the getter reports 0
    s.strip.timerCallback (meters::CustomMeter::holdTimerId);
    // After bypass ends with no audio and the hold released, fifty polls show nothing creeping
    // back from the earlier 12 dB.
    s.tick (50);
    EXPECT_EQ (s.strip.getDisplayedFrame(), 0);
    EXPECT_EQ (s.strip.getDisplayedText(), "0.0");
}

TEST (GainReductionStrip, RepaintsOnlyWhenWhatItShowsChanges)
{
    StripOnScreen s;
    s.reduction = 6.0f;
    s.tick();
    const auto afterFirst = s.strip.getRepaintCount();
    for (int i = 0; i < 10; ++i)
    {
        // Steps of 0.001 dB keep the shown text at "6.0" and the frame unchanged, so none of these
        // polls may repaint.
        s.reduction = 6.0f + 0.001f * (float) i; // wobbles below the shown decimal
        s.tick();
    }
    EXPECT_EQ (s.strip.getRepaintCount(), afterFirst);
    s.reduction = 7.0f;
    s.tick();
    EXPECT_EQ (s.strip.getRepaintCount(), afterFirst + 1);

    // A fresh strip at rest, so that only bypass changes between the two polls.
    StripOnScreen resting;
    resting.tick();
    const auto beforeBypass = resting.strip.getRepaintCount();
    resting.bypassed = true;
    resting.tick();
    EXPECT_EQ (resting.strip.getRepaintCount(), beforeBypass + 1) << "0.0 dims while bypassed, so bypass alone repaints";
}

TEST (LevelMeter, NeedleRepaintBoxesHoldAllOfEachNeedlesInk)
{
    // The meter repaints only these boxes when a needle moves: ink outside them would stay
    // behind on screen as a ghost needle.
    for (const auto* spec : { &ArtSpec::inputNeedle, &ArtSpec::outputNeedle })
    {
        const Filmstrip frames (*spec);
        ASSERT_EQ (frames.size(), spec->frameCount);
        // Every third frame keeps the full pixel scan short while still covering the needle's
        // whole sweep.
        for (int k = 0; k < frames.size(); k += 3)
        {
            const auto frame = frames.getFrame (k);
            ASSERT_TRUE (frame.isValid()) << spec->resourceName << " frame " << k;
            const auto box = MeterArt::needleInkBounds (k, spec->frameCount);
            const auto inside = juce::Rectangle<float> (box.x, box.y, box.w, box.h);
            const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readOnly);
            int outside = 0;
            for (int y = 0; y < frame.getHeight(); ++y)
                for (int x = 0; x < frame.getWidth(); ++x)
                    if (pixels.getPixelColour (x, y).getAlpha() > 2 && ! inside.contains ((float) x + 0.5f, (float) y + 0.5f))
                        ++outside;
            EXPECT_EQ (outside, 0) << spec->resourceName << " frame " << k;
        }
    }
}

namespace
{
    /** Stands in for the meter's cached image to hear every area the meter asks to repaint. */
    struct RepaintRecorder : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        // Counts requests to repaint the whole meter. Returning true reports the request as
        // handled, so nothing else acts on it.
        bool invalidateAll() override { wholeCount++; return true; }
        // Keeps each partial repaint region for the test to measure and replay.
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}

        juce::RectangleList<int> areas;
        int wholeCount = 0;
    };
}

TEST (LevelMeter, MovingNeedleRepaintsOnlyItsOwnRegionAndLeavesNoGhost)
{
    MeterOnScreen m;
    m.meter.setVisible (true);
    m.readings.heldOut = -23.0f; // -20 dB shown
    m.tick (40);
    auto onScreen = PanelTestSupport::render (m.meter);

    auto* recorder = new RepaintRecorder();
    m.meter.setCachedComponentImage (recorder); // the meter owns it from here
    recorder->wholeCount = 0; // installing it repaints once
    m.readings.heldOut = -9.0f; // the output needle swings right; the input side stays still
    m.tick (3);
    ASSERT_NE (m.meter.getDisplay().outputNeedleFrame, MeterArt::frameForLevel (-20.0f, 140));

    EXPECT_EQ (recorder->wholeCount, 0) << "a needle move never repaints the whole meter";
    ASSERT_FALSE (recorder->areas.isEmpty());
    const auto& dial = MeterArt::needleArea;
    const auto dialBox = juce::Rectangle<float> (dial.x, dial.y, dial.w, dial.h).getSmallestIntegerContainer();
    juce::int64 repaintedPixels = 0;
    for (const auto& r : recorder->areas)
        repaintedPixels += (juce::int64) r.getWidth() * r.getHeight();
    // The union of repainted boxes must stay under three quarters of the dial's area. Repainting
    // the dial box whole would fail this.
    EXPECT_LT (repaintedPixels, (juce::int64) dialBox.getWidth() * dialBox.getHeight() * 3 / 4)
        << "only the boxes around the needle's old and new places, not the dial";

    // What the screen holds after repainting just those areas equals a full picture of the
    // meter now: nothing of the old needle stays behind.
    for (const auto& r : recorder->areas)
    {
        // Replays a real repaint of each recorded region: clear it, then paint the meter clipped
        // to it. Pixels outside the regions keep the old picture.
        onScreen.clear (r);
        juce::Graphics g (onScreen);
        g.reduceClipRegion (r);
        m.meter.paintEntireComponent (g, true);
    }
    const auto fresh = PanelTestSupport::render (m.meter);
    int differing = 0;
    for (int y = 0; y < fresh.getHeight(); ++y)
        for (int x = 0; x < fresh.getWidth(); ++x)
        {
            const auto a = onScreen.getPixelAt (x, y), b = fresh.getPixelAt (x, y);
            // A pixel counts as differing when its channel differences add up to more than 6,
            // which allows for rounding in blending.
            differing += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) > 6 ? 1 : 0;
        }
    EXPECT_EQ (differing, 0);
}

/*
 * Polls the reduction and bypass getters every 40 ms and feeds the reduction into a DisplayRamp. A
 * separate one-shot 700 ms timer ends the ramp's hold. The strip repaints only when the frame, the
 * text or the bypass look differ from the last paint. The LED frame follows the raw reading while
 * the number follows the ramp, so the number can hold a peak the strip has already left.
 */
#include "editor/CustomMeter.h"

#include "editor/ArtSpec.h"
#include "editor/MeterArt.h"

namespace meters
{
namespace
{
    constexpr float textHeightFraction = 0.6f;  // of the strip's height
    constexpr float textHorizontalScale = 0.8f;
    constexpr float bypassedTextOpacity = 0.4f;
}

CustomMeter::CustomMeter (std::function<float()> value, float skewToUse, std::function<bool()> bypassed)
    : getValue (std::move (value)), isBypassed (std::move (bypassed)), skew (skewToUse)
{
    loadImages();
    startTimer (pollTimerId, pollIntervalMs);
}

CustomMeter::~CustomMeter()
{
    stopTimer (pollTimerId);
    stopTimer (holdTimerId);
}

void CustomMeter::loadImages()
{
    frames = Filmstrip (ArtSpec::gainReductionStrip);
    repaint();
}

void CustomMeter::resized()
{
    imageArea = getLocalBounds().toFloat();
    // The image spans the whole bounds; the number is drawn only in the part to the right of the
    // number-area fraction of the width.
    textArea = getLocalBounds().withTrimmedLeft ((int) (MeterArt::gainReductionNumberAreaFraction * (float) getWidth()));
}

int CustomMeter::getDisplayedFrame() const noexcept
{
    if (shownBypassed)
        return 0;
    // Worked: with skew 0.5 and a reading a quarter of the maximum, 0.25 becomes 0.5 and lights
    // half the segments; any reading above the maximum lights them all.
    const auto proportion = juce::jlimit (0.0f, 1.0f, juce::jmin (MeterArt::gainReductionMaximumDb, currentValue) / MeterArt::gainReductionMaximumDb);
    return juce::roundToInt ((float) MeterArt::gainReductionSegments * std::pow (proportion, skew));
}

juce::String CustomMeter::getDisplayedText() const
{
    return juce::String (shownBypassed ? 0.0f : ramp.getValue(), 1);
}

void CustomMeter::timerCallback (int timerId)
{
    if (timerId == holdTimerId)
    {
        stopTimer (holdTimerId);
        ramp.releaseHold();
        return;
    }
    if (timerId != pollTimerId)
        return;

    // Floored at minimumValue, so zero or negative readings never reach the ramp or the frame
    // calculation.
    currentValue = juce::jmax (getValue(), minimumValue);
    // Every new peak restarts the hold timer from the full 700 ms.
    if (ramp.update (currentValue, fallSteps))
        startTimer (holdTimerId, holdMs);
    shownBypassed = isBypassed();

    // Compare what would be drawn, not the raw readings: a reduction that wobbles in its
    // second decimal must not repaint the strip 25 times a second.
    const auto frame = getDisplayedFrame();
    const auto text = getDisplayedText();
    if (neverPainted || frame != lastPaintedFrame || text != lastPaintedText || shownBypassed != lastPaintedBypassed)
    {
        neverPainted = false;
        lastPaintedBypassed = shownBypassed;
        lastPaintedFrame = frame;
        lastPaintedText = text;
        ++repaintCount;
        repaint();
    }
    // Advanced after the comparison, so this step only shows in the next tick's check.
    ramp.advance (1);
}

void CustomMeter::paint (juce::Graphics& g)
{
    const auto frame = getDisplayedFrame();
    // A filmstrip with fewer frames than the computed index draws no image instead of an
    // out-of-range frame.
    if (juce::isPositiveAndBelow (frame, frames.size()))
        g.drawImage (frames.getFrame (frame), imageArea);

    // Clamped so a zero-height component still gives a valid font size.
    auto font = juce::Font (juce::jlimit (0.1f, 10000.0f, textHeightFraction * (float) getHeight()));
    font.setHorizontalScale (textHorizontalScale);
    g.setFont (font);
    g.setColour (juce::Colours::white.withMultipliedAlpha (shownBypassed ? bypassedTextOpacity : 1.0f));
    g.drawText (getDisplayedText(), textArea, juce::Justification::centred, true);
}
}

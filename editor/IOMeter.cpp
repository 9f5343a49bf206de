/*
 * Polls its sources every 30 ms on one MultiTimer id and clamps the readings to the range -60 to
 * 12 dB. It feeds four DisplayRamps that use their own one-shot hold timers, and steps two level
 * detectors for the needles. Each tick builds a Display snapshot, and repaintChanges compares it
 * with the last one so that only changed regions are repainted. Images are not decoded in
 * loadImages: it only sets flags, and paint decodes them and scales the face once per size.
 * resized and setTheme take effect only through those flags.
 */
#include "editor/IOMeter.h"

#include "editor/ArtSpec.h"
#include "editor/EmbeddedImages.h"
#include "editor/MeterArt.h"

namespace
{
    // Peaks are shown 3 dB above the held RMS-like history, as a sine's peak sits above its RMS.
    constexpr float heldOffsetDb = 3.0f;

    // Needle ballistics: a quick RMS follower stepped once per 30 ms tick.
    constexpr double detectorRate = 44100.0;
    // These times are in the detector's own samples at detectorRate: 0.2 ms is about 8.8 samples
    // at 44100 Hz. Each poll feeds the detector one or two samples, so the needle takes many ticks
    // to settle, not 0.2 ms.
    constexpr double needleAttackMs = 0.2, needleReleaseMs = 0.7;

    // A 300-pixel-high meter gets a 24-pixel font; paint clamps the result to 0.1 and above.
    constexpr float fontHeightFraction = 0.08f; // of the meter's height
    constexpr float fontHorizontalScale = 0.8f;
    constexpr float numberOpacity = 0.9f, bypassedNumberOpacity = 0.4f;
    // The hot colour replaces a number's normal colour when its value is at or above
    // MeterArt::hotLevelDb.
    constexpr juce::uint32 hotColour = 0xffff0000, peakColour = 0xff000000, levelColour = 0xffffffff;

    // repaintChanges compares this text, not the float, so a change too small to alter the shown
    // decimal (-12.34 to -12.31 both give "-12.3") repaints nothing.
    juce::String oneDecimal (float v) { return juce::String (v, 1); }
}

// shown is built before the first tick so that getDisplay and paint have a valid snapshot.
// neverPainted stays true, so the first poll repaints the whole meter.
IOMeter::IOMeter (Sources sourcesToUse)
    : sources (std::move (sourcesToUse))
{
    for (auto* detector : { &inputDetector, &outputDetector })
    {
        detector->prepare (detectorRate);
        detector->getBallistics().setAttackMs (needleAttackMs);
        detector->getBallistics().setReleaseMs (needleReleaseMs);
        detector->updateCoefficients();
    }
    loadImages();
    shown = makeDisplay();
    startTimer (pollTimerId, pollIntervalMs);
}

IOMeter::~IOMeter()
{
    // Hold timers may still be running, so every id is stopped, not only the poll timer.
    for (auto id : { pollTimerId, inputPeakHoldId, outputPeakHoldId, inputLevelHoldId, outputLevelHoldId })
        stopTimer (id);
}

// Setting neverPainted makes the next poll repaint everything, not only the parts whose values
// changed.
void IOMeter::loadImages()
{
    // Decoded when the meter is first drawn, not while the editor is being built; of the strips
    // only the frames shown are ever decoded.
    imagesPending = true;
    neverPainted = true;
    repaint();
}

// Runs at most once per loadImages and is called from paint and getFrameCount. The face is chosen
// by the theme at decode time, so setTheme must come before loadImages. A theme of 0 is dark and
// any other value is light.
void IOMeter::decodePendingImages()
{
    if (! imagesPending)
        return;
    imagesPending = false;
    inputNeedleFrames = Filmstrip (ArtSpec::inputNeedle);
    outputNeedleFrames = Filmstrip (ArtSpec::outputNeedle);
    inputStripFrames = Filmstrip (ArtSpec::inputGainStrip);
    ledFrames = Filmstrip (ArtSpec::ledColumn);
    activeFace = EmbeddedImages::load (theme == 0 ? ArtSpec::meterFaceOnDark : ArtSpec::meterFaceOnLight);
    bypassedFace = {}; // decoded when the meter first shows bypassed
    // Drops scaled copies made from the previous images, which may be of the other theme.
    scaledFacesPending = true;
}

// Returns an empty image while the component has zero size or the face failed to load; paint then
// draws no face.
const juce::Image& IOMeter::faceToDraw()
{
    // The face is drawn behind every needle move: scaled once per size, each repaint is a copy
    // instead of a resampling of the whole face.
    if (scaledFacesPending)
    {
        scaledFacesPending = false;
        scaledActiveFace = {};
        scaledBypassedFace = {};
        // -1 matches no frame, so the next drawInputStrip rescales. Because paint calls this
        // before drawInputStrip, a resize also drops the strip's cached frame.
        scaledStripFrameIndex = -1;
    }
    auto& scaled = shown.bypassed ? scaledBypassedFace : scaledActiveFace;
    if (! scaled.isValid() && getWidth() > 0 && getHeight() > 0)
    {
        // The bypassed face is decoded only the first time the meter is drawn bypassed.
        if (shown.bypassed && ! bypassedFace.isValid())
            bypassedFace = EmbeddedImages::load (theme == 0 ? ArtSpec::meterFaceOffDark : ArtSpec::meterFaceOffLight);
        const auto& face = shown.bypassed ? bypassedFace : activeFace;
        if (face.isValid())
            scaled = face.rescaled (getWidth(), getHeight(), juce::Graphics::highResamplingQuality);
    }
    return scaled;
}

void IOMeter::drawInputStrip (juce::Graphics& g)
{
    // The IN strip's frames are two lines taller than their place, and most repaints (a needle
    // box) cross the strip: the shown frame is resampled once when it changes, and copied after.
    const auto& r = MeterArt::inputGainArea;
    const auto place = toPixels (r.x, r.y, r.w, r.h);
    const auto index = shown.inputStripFrame;
    // Nothing is drawn for an out-of-range frame, or when the repaint's clip region misses the
    // strip.
    if (! juce::isPositiveAndBelow (index, inputStripFrames.size()) || ! g.clipRegionIntersects (place.getSmallestIntegerContainer()))
        return;
    if (index != scaledStripFrameIndex)
    {
        scaledStripFrameIndex = index;
        const auto frame = inputStripFrames.getFrame (index);
        // Rounded to whole pixels; a size that rounds to zero leaves the cached frame empty, and
        // nothing is drawn.
        const auto width = juce::roundToInt (place.getWidth()), height = juce::roundToInt (place.getHeight());
        scaledStripFrame = frame.isValid() && width > 0 && height > 0 ? frame.rescaled (width, height) : juce::Image();
    }
    if (scaledStripFrame.isValid())
        g.drawImageAt (scaledStripFrame, juce::roundToInt (place.getX()), juce::roundToInt (place.getY()));
}

// Decodes first, so the counts are those of the strips now loaded. Any strip number other than 0,
// 1 or 2 gives the LED column's count.
int IOMeter::getFrameCount (int strip)
{
    decodePendingImages();
    switch (strip)
    {
        case 0:  return inputNeedleFrames.size();
        case 1:  return outputNeedleFrames.size();
        case 2:  return inputStripFrames.size();
        default: return ledFrames.size();
    }
}

// Both flags are acted on lazily: the next poll repaints the whole meter, and the next paint
// rescales the face.
void IOMeter::resized()
{
    neverPainted = true;
    scaledFacesPending = true;
}

// A level of 0.1 gives -20 dB; 1e-6 gives -120 dB, which is held at the -100 floor; zero or a
// negative level gives the floor directly.
float IOMeter::needleDb (double level) noexcept
{
    return level > 0.0 ? juce::jmax (needleFloor, (float) (20.0 * std::log10 (level))) : needleFloor;
}

void IOMeter::timerCallback (int timerId)
{
    switch (timerId)
    {
        // Hold timers are one-shot: each stops itself before releasing its ramp's hold.
        case inputPeakHoldId:   stopTimer (timerId); inputPeak.releaseHold(); return;
        case outputPeakHoldId:  stopTimer (timerId); outputPeak.releaseHold(); return;
        case inputLevelHoldId:  stopTimer (timerId); inputLevelRamp.releaseHold(); return;
        case outputLevelHoldId: stopTimer (timerId); outputLevelRamp.releaseHold(); return;
        default: break;
    }
    if (timerId != pollTimerId)
        return;

    // Peaks get the 3 dB offset before clamping: a held reading of -20 gives -17, and 10 gives 13,
    // which is clamped to 12.
    heldInput = juce::jlimit (rest, ceiling, sources.heldInput() + heldOffsetDb);
    inputLevel = juce::jlimit (rest, ceiling, sources.inputLevel());
    heldOutput = juce::jlimit (rest, ceiling, sources.heldOutput() + heldOffsetDb);
    outputLevel = juce::jlimit (rest, ceiling, sources.outputLevel());

    // Whenever update reports true, the hold timer is started; starting a MultiTimer id that is
    // already running restarts its count.
    const auto updateRamp = [this] (DisplayRamp& ramp, float reading, int holdId, int holdMs)
    {
        if (ramp.update (reading, fallSteps))
            startTimer (holdId, holdMs);
    };
    updateRamp (inputPeak, heldInput, inputPeakHoldId, inputHoldMs);
    updateRamp (inputLevelRamp, inputLevel, inputLevelHoldId, inputHoldMs);
    updateRamp (outputPeak, heldOutput, outputPeakHoldId, outputHoldMs);
    updateRamp (outputLevelRamp, outputLevel, outputLevelHoldId, outputHoldMs);

    // Converts dB back to linear gain for the detector: -20 dB gives 0.1.
    const auto gain = [] (float db) { return db > needleFloor ? std::pow (10.0, db / 20.0) : 0.0; };
    // The input detector is stepped twice per tick. The first reading feeds the IN strip through
    // makeDisplay, and the second feeds the input needle.
    inputNeedleA = needleDb (inputDetector.processSample (gain (heldInput)));
    inputNeedleB = needleDb (inputDetector.processSample (gain (heldInput)));
    outputNeedle = needleDb (outputDetector.processSample (gain (heldOutput)));

    repaintChanges (makeDisplay());
}

// The peak numbers and their hot flags come from the ramps' held values. The level hot flags use
// the raw clamped level, while the level numbers show the ramp.
IOMeter::Display IOMeter::makeDisplay() const
{
    Display d;
    // The IN strip shows the level after the IN gain: a gain of 6 dB and a reading of -18 dB
    // select the frame for -12 dB.
    d.inputStripFrame = MeterArt::frameForLevel (sources.inputGainDb() + inputNeedleA, ArtSpec::inputGainStrip.frameCount);
    d.inputNeedleFrame = MeterArt::frameForLevel (inputNeedleB, ArtSpec::inputNeedle.frameCount);
    d.outputNeedleFrame = MeterArt::frameForLevel (outputNeedle, ArtSpec::outputNeedle.frameCount);
    d.inputLedFrame = MeterArt::frameForLevel (inputLevel, ArtSpec::ledColumn.frameCount);
    d.outputLedFrame = MeterArt::frameForLevel (outputLevel, ArtSpec::ledColumn.frameCount);
    d.inputPeakText = oneDecimal (inputPeak.getValue());
    d.outputPeakText = oneDecimal (outputPeak.getValue());
    d.inputLevelText = oneDecimal (inputLevelRamp.getValue());
    d.outputLevelText = oneDecimal (outputLevelRamp.getValue());
    d.inputPeakHot = inputPeak.getValue() >= MeterArt::hotLevelDb;
    d.outputPeakHot = outputPeak.getValue() >= MeterArt::hotLevelDb;
    d.inputLevelHot = inputLevel >= MeterArt::hotLevelDb;
    d.outputLevelHot = outputLevel >= MeterArt::hotLevelDb;
    d.bypassed = sources.bypassed();
    d.channelCount = sources.inputChannelCount();
    return d;
}

void IOMeter::repaintChanges (const Display& next)
{
    const auto before = shown;
    shown = next;

    // A first paint, a bypass change or a channel-count change repaints everything: the face or
    // the whole layout may differ.
    if (neverPainted || before.bypassed != next.bypassed || before.channelCount != next.channelCount)
    {
        neverPainted = false;
        repaint();
        return;
    }

    using A = MeterArt::MeterRect;
    // The smallest integer container rounds fractional edges outwards, so no partly covered pixel
    // is left stale.
    const auto area = [this] (const A& r) { return toPixels (r.x, r.y, r.w, r.h).getSmallestIntegerContainer(); };

    // A moving needle repaints the boxes around its old and new positions, not the whole dial.
    // (Cutting a slanted needle's box into smaller ones paints fewer pixels but costs more:
    // every image drawn then clips to the longer list of boxes.)
    const auto repaintNeedle = [&] (int frame, int frameCount)
    {
        const auto& dial = MeterArt::needleArea;
        // Scales the needle art's pixel coordinates into meter units: with a dial 200 units wide
        // and art 400 pixels wide, sx is 0.5.
        const auto sx = dial.w / (float) ArtSpec::inputNeedle.width, sy = dial.h / (float) ArtSpec::inputNeedle.frameHeight;
        const auto ink = MeterArt::needleInkBounds (frame, frameCount);
        repaint (area ({ dial.x + ink.x * sx, dial.y + ink.y * sy, ink.w * sx, ink.h * sy }));
    };
    // Both the old and the new boxes are repainted, so the old needle is erased as the new one is
    // drawn.
    if (before.inputNeedleFrame != next.inputNeedleFrame)
    {
        repaintNeedle (before.inputNeedleFrame, ArtSpec::inputNeedle.frameCount);
        repaintNeedle (next.inputNeedleFrame, ArtSpec::inputNeedle.frameCount);
    }
    if (before.outputNeedleFrame != next.outputNeedleFrame)
    {
        repaintNeedle (before.outputNeedleFrame, ArtSpec::outputNeedle.frameCount);
        repaintNeedle (next.outputNeedleFrame, ArtSpec::outputNeedle.frameCount);
    }
    if (before.inputStripFrame != next.inputStripFrame)
        repaint (area (MeterArt::inputGainArea));
    if (before.inputLedFrame != next.inputLedFrame)
        repaint (area (MeterArt::inputLedArea));
    if (before.outputLedFrame != next.outputLedFrame)
        repaint (area (MeterArt::outputLedArea));
    if (before.inputPeakText != next.inputPeakText || before.inputPeakHot != next.inputPeakHot)
        repaint (area (MeterArt::inputPeakNumber));
    if (before.outputPeakText != next.outputPeakText || before.outputPeakHot != next.outputPeakHot)
        repaint (area (MeterArt::outputPeakNumber));
    if (before.inputLevelText != next.inputLevelText || before.inputLevelHot != next.inputLevelHot)
        repaint (area (MeterArt::inputLevelNumber));
    if (before.outputLevelText != next.outputLevelText || before.outputLevelHot != next.outputLevelHot)
        repaint (area (MeterArt::outputLevelNumber));
}

// Maps meter design units to component pixels on each axis separately; a component twice the
// design size doubles every coordinate.
juce::Rectangle<float> IOMeter::toPixels (float x, float y, float w, float h) const
{
    const auto sx = (float) getWidth() / MeterArt::meterWidth, sy = (float) getHeight() / MeterArt::meterHeight;
    return { x * sx, y * sy, w * sx, h * sy };
}

// Truncates each value instead of rounding outwards, unlike the area used for repainting.
juce::Rectangle<int> IOMeter::numberBox (float x, float y, float w, float h) const
{
    const auto r = toPixels (x, y, w, h);
    return { (int) r.getX(), (int) r.getY(), (int) r.getWidth(), (int) r.getHeight() };
}

// Draws back to front: face, IN strip, needles, numbers, then the LED columns on top. Decoding
// comes first because images are only ever decoded here or in getFrameCount.
void IOMeter::paint (juce::Graphics& g)
{
    decodePendingImages();
    const auto& face = faceToDraw();
    if (face.isValid())
        g.drawImageAt (face, 0, 0);

    const auto drawFrame = [&] (const Filmstrip& frames, int index, const MeterArt::MeterRect& r)
    {
        if (juce::isPositiveAndBelow (index, frames.size()))
            g.drawImage (frames.getFrame (index), toPixels (r.x, r.y, r.w, r.h));
    };
    drawInputStrip (g);
    drawFrame (inputNeedleFrames, shown.inputNeedleFrame, MeterArt::needleArea);
    drawFrame (outputNeedleFrames, shown.outputNeedleFrame, MeterArt::needleArea);

    // The clamp keeps the font valid even while the component is zero-height.
    auto font = juce::Font (juce::jlimit (0.1f, 10000.0f, fontHeightFraction * (float) getHeight()), juce::Font::bold);
    font.setHorizontalScale (fontHorizontalScale);
    g.setFont (font);
    // Bypassed, every number is drawn at 0.4 opacity instead of 0.9, hot ones included.
    const auto opacity = shown.bypassed ? bypassedNumberOpacity : numberOpacity;
    const auto drawNumber = [&] (const juce::String& text, bool hot, juce::uint32 normalColour, const MeterArt::MeterRect& r)
    {
        g.setColour (juce::Colour (hot ? hotColour : normalColour).withMultipliedAlpha (opacity));
        g.drawFittedText (text, numberBox (r.x, r.y, r.w, r.h), juce::Justification::centred, 1);
    };
    drawNumber (shown.inputPeakText, shown.inputPeakHot, peakColour, MeterArt::inputPeakNumber);
    drawNumber (shown.outputPeakText, shown.outputPeakHot, peakColour, MeterArt::outputPeakNumber);
    drawNumber (shown.inputLevelText, shown.inputLevelHot, levelColour, MeterArt::inputLevelNumber);
    drawNumber (shown.outputLevelText, shown.outputLevelHot, levelColour, MeterArt::outputLevelNumber);

    drawFrame (ledFrames, shown.inputLedFrame, MeterArt::inputLedArea);
    drawFrame (ledFrames, shown.outputLedFrame, MeterArt::outputLedArea);
}

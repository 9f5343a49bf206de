/*
 * Draws toggle buttons from cut frames of an embedded image strip, or as vector shapes for the
 * pill and text types. The strip is chosen by type and theme and cut again whenever either
 * changes. The first paint binds this object to the button it draws, registering it as mouse and
 * button listener, and setDrawingArea makes the next paint bind again. Two timers share the
 * object: one turns a momentary button off shortly after release or click, the other advances a
 * sine phase that pulses the on frame's opacity over the off frame.
 */
#include "editor/ButtonLAF.h"

#include "editor/AmberTint.h"
#include "editor/ArtSpec.h"
#include "editor/EmbeddedImages.h"

namespace LAFs
{
namespace
{
    /** The strip of a type, or null for the types drawn in vectors or not at all. */
    const ArtSpec::ImageSpec* stripFor (int type, int themeIndex)
    {
        // Types not listed get no strip: invisible and meterSwitch then draw nothing, while the
        // pill and text button are drawn in vectors.
        switch (type)
        {
            case ButtonLAF::bypass:    return &ArtSpec::bypassButton;
            case ButtonLAF::phaseFlip: return &ArtSpec::phaseButton;
            case ButtonLAF::osMode:    return &ArtSpec::osModeButton;
            case ButtonLAF::sidechain: return &ArtSpec::sidechainButton;
            case ButtonLAF::abSwitch:  return &ArtSpec::abSwitchButton;
            case ButtonLAF::abCopy:    return &ArtSpec::abCopyButton;
            case ButtonLAF::menu:      return &ArtSpec::menuButton;
            case ButtonLAF::theme:     return &ArtSpec::themeButton;
            case ButtonLAF::hammer:    return &ArtSpec::hammerButton;
            case ButtonLAF::match:     return &ArtSpec::matchButton;
            // Theme 0 takes the dark power strip; any other index takes the light one.
            case ButtonLAF::power:     return themeIndex == 0 ? &ArtSpec::powerButtonDark : &ArtSpec::powerButtonLight;
            default:                   return nullptr;
        }
    }

    // The A/B copy strip holds an off/on pair per slot; every other strip is cut into two frames.
    constexpr int abCopyFrameCount = 4;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Glow opacity swings around this middle by this much (0.2 .. 1 after limiting).
    constexpr float glowMiddle = 0.7f, glowSwing = 0.5f;

    // Vector types.
    constexpr juce::uint32 pillOnColour = 0xffcf8a3d, pillBypassedColour = 0xff3a3a3a;
    constexpr juce::uint32 pillOnOutline = 0xd9000000, pillBypassedOutline = 0xff808080;
    constexpr float pillCornerFraction = 0.2f, pillTextFraction = 0.24f;
    constexpr juce::uint32 textButtonFill = 0xffd3d3d3;
    constexpr juce::uint8 textButtonFillAlpha = 0xe6, disabledTextAlpha = 102;
    constexpr float textButtonCornerFraction = 0.3f, textButtonTextFraction = 0.8f;
    constexpr float textButtonInsetFraction = 0.025f, textButtonTextWidthFraction = 0.95f;
}

ButtonLAF::ButtonLAF (int typeToUse, bool isMomentary)
    : type (typeToUse), momentary (isMomentary)
{
    loadImagesForType (type);
}

ButtonLAF::~ButtonLAF()
{
    stopTimer (untoggleTimerId);
    stopTimer (glowTimerId);
    detachFromButton();
}

void ButtonLAF::loadImagesForType (int newType)
{
    type = newType;
    frameCount = type == abCopy ? abCopyFrameCount : 2;
    const auto* spec = stripFor (type, themeIndex);
    strip = spec != nullptr ? EmbeddedImages::load (*spec) : juce::Image();
    frames = EmbeddedImages::cutFrames (strip, frameCount);
    // The size checks leave the off or on image null when the strip yields too few frames, and
    // drawing then skips it.
    offImage = frames.size() > 0 ? frames[0] : juce::Image();
    onImage = frames.size() > 1 ? frames[1] : juce::Image();

    // Redone on every reload, because cutting starts again from the plain strip.
    if (type == osMode)
        makeAmberOnImage();
}

void ButtonLAF::makeAmberOnImage()
{
    if (frames.size() < 2)
        return;
    onImage = AmberTint::makeAmberCopy (frames[1]);
    // The frame list is updated too, so frames and onImage agree.
    frames.set (1, onImage);
}

void ButtonLAF::setTheme (int newTheme)
{
    // Stored before the reload, since stripFor reads themeIndex.
    themeIndex = newTheme;
    loadImagesForType (type);
    if (button != nullptr)
        button->repaint();
}

void ButtonLAF::setDrawingArea (float width, float height, float imageW, float imageH, float cx, float cy)
{
    areaWidth = width;
    areaHeight = height;
    centreX = cx > 0.0f ? cx : width / 2.0f;
    centreY = cy > 0.0f ? cy : height / 2.0f;
    imageWidth = imageW > 0.0f ? imageW : width;
    // The height also depends on imageW being positive: setDrawingArea (90, 90, 0, 40, 0, 0) draws
    // the image at 90 by 90, centred at 45, 45, and ignores the 40.
    imageHeight = imageW > 0.0f ? imageH : height;
    firstDrawPending = true;
}

void ButtonLAF::setGlowing (bool shouldGlow)
{
    if (shouldGlow == glowing)
        return;

    glowing = shouldGlow;
    // Starting at phase 0 puts the first glow frame at the middle opacity, since sin 0 is 0.
    glowPhase = 0.0f;
    if (glowing)
        startTimer (glowTimerId, glowIntervalMs);
    else
        stopTimer (glowTimerId);

    // Invisible buttons are never repainted here.
    if (isAttached())
        button->repaint();
}

void ButtonLAF::setABFrames (bool slotBActive)
{
    if (type != abCopy)
        return;

    // Cut again from the full strip so that either pair can be chosen; with slot B active, frames
    // 2 and 3 become off and on.
    frames = EmbeddedImages::cutFrames (strip, frameCount);
    const auto first = slotBActive ? 2 : 0;
    offImage = frames.size() > first ? frames[first] : juce::Image();
    onImage = frames.size() > first + 1 ? frames[first + 1] : juce::Image();
    if (button != nullptr)
        button->repaint();
}

void ButtonLAF::setButton (juce::Button* buttonToDraw)
{
    // Only stores the pointer; the listeners are added at the first paint, through attachToButton.
    button = buttonToDraw;
}

//==============================================================================
void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& toggle, bool, bool)
{
    if (firstDrawPending)
        attachToButton (toggle);

    if (type == onOffPill)
        drawOnOffPill (g, toggle);
    else if (type == textButton)
        drawTextButton (g, toggle);
    else
        drawStripFrame (g, toggle);
}

void ButtonLAF::attachToButton (juce::Button& toggle)
{
    // Listeners are removed only from a different earlier button; detachFromButton leaves the
    // pointer for this line to overwrite.
    if (button != &toggle)
        detachFromButton();
    button = &toggle;
    toggle.addMouseListener (this, true);
    toggle.addListener (this);
    firstDrawPending = false;
}

void ButtonLAF::detachFromButton()
{
    if (button == nullptr)
        return;
    button->removeMouseListener (this);
    button->removeListener (this);
}

void ButtonLAF::drawStripFrame (juce::Graphics& g, juce::ToggleButton& toggle)
{
    // Worked out on every paint: a 62 by 38 image centred in a 90 by 90 area lands at x 14, y 26.
    destination = { centreX - imageWidth / 2.0f, centreY - imageHeight / 2.0f, imageWidth, imageHeight };
    const auto on = toggle.getToggleState();

    // The off frame is drawn opaque and the on frame over it at the pulsing opacity; the opacity
    // is then reset so later drawing is unaffected.
    if (glowing && on)
    {
        if (offImage.isValid())
            g.drawImage (offImage, destination);
        g.setOpacity (juce::jlimit (0.0f, 1.0f, std::sin (glowPhase) * glowSwing + glowMiddle));
        if (onImage.isValid())
            g.drawImage (onImage, destination);
        g.setOpacity (1.0f);
        return;
    }

    const auto& image = on ? onImage : offImage;
    if (image.isValid())
        g.drawImage (image, destination);
}

void ButtonLAF::drawOnOffPill (juce::Graphics& g, juce::ToggleButton& toggle)
{
    // Toggle state true means bypassed, so the "on" state shows BYPASSED.
    const auto bypassed = toggle.getToggleState();
    const auto w = areaWidth, h = areaHeight;
    // Inset by 1 pixel so the 1-pixel outline stays inside the bounds.
    const auto box = juce::Rectangle<float> (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    const auto outline = juce::Colour (bypassed ? pillBypassedOutline : pillOnOutline);

    g.setColour (juce::Colour (bypassed ? pillBypassedColour : pillOnColour));
    // Corner radius and font size follow the height: a 30-pixel pill gets radius 6 and a 7.2-point
    // font.
    g.fillRoundedRectangle (box, pillCornerFraction * h);
    g.setColour (outline);
    g.drawRoundedRectangle (box, pillCornerFraction * h, 1.0f);
    g.setFont (juce::Font (pillTextFraction * h));
    g.drawFittedText (bypassed ? "BYPASSED" : "ON", { 0, 0, (int) w, (int) h }, juce::Justification::centred, 1);
}

void ButtonLAF::drawTextButton (juce::Graphics& g, juce::ToggleButton& toggle)
{
    const auto w = areaWidth, h = areaHeight;
    g.setFont (juce::Font (textButtonTextFraction * h));
    g.setColour (juce::Colour (textButtonFill).withAlpha (textButtonFillAlpha));
    g.fillRoundedRectangle ({ 0.0f, 0.0f, w, h }, textButtonCornerFraction * h);
    // Disabled text is drawn at 102 of 255, about 40 % opacity.
    g.setColour (juce::Colours::black.withAlpha (toggle.isEnabled() ? (juce::uint8) 255 : disabledTextAlpha));
    g.drawFittedText (toggle.getButtonText(),
                      { (int) (textButtonInsetFraction * w), 0, (int) (textButtonTextWidthFraction * w), (int) h },
                      juce::Justification::centred, 2);
    g.setColour (juce::Colours::black);
    g.drawRect (toggle.getLocalBounds(), 1);
}

//==============================================================================
void ButtonLAF::timerCallback (int timerId)
{
    if (timerId == untoggleTimerId)
    {
        // Stopped at once, so it acts as a one-shot; dontSendNotification keeps the reset from
        // firing click callbacks.
        stopTimer (untoggleTimerId);
        if (button != nullptr)
            button->setToggleState (false, juce::dontSendNotification);
    }
    else if (timerId == glowTimerId)
    {
        glowPhase += glowPhaseStep;
        // The wrap keeps the phase within one turn however long the glow runs.
        if (glowPhase > twoPi)
            glowPhase -= twoPi;
        if (button != nullptr)
            button->repaint();
    }
}

void ButtonLAF::mouseUp (const juce::MouseEvent&)
{
    // Each release restarts the 300 ms from that moment.
    if (momentary)
        startTimer (untoggleTimerId, untoggleDelayMs);
}

void ButtonLAF::buttonClicked (juce::Button*)
{
    // A click from the keyboard or a screen reader has no mouse-up: the momentary button must
    // still go dark again. After a mouse click this restarts the same 300 ms at the same moment.
    if (momentary)
        startTimer (untoggleTimerId, untoggleDelayMs);
}
}

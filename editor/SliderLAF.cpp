/*
 * Draws rotary sliders as frames of a filmstrip chosen by slider type and theme, and sizes and
 * styles the slider's value box. The setters (setGeometry, setValueBoxShown, createSliderTextBox)
 * only record their values and set dirty. The next drawRotarySlider then calls attachToSlider,
 * which measures through getSliderLayout, hooks the slider's listeners, sets the text box style
 * and label visibility, and clears dirty. getSliderLayout also sizes the font and valueTextArea,
 * which the label, the text editor and drawOnDemandValue all reuse.
 */
#include "editor/SliderLAF.h"

#include "editor/ArtSpec.h"
#include "editor/MSlider.h"
#include "editor/PanelLayout.h"

namespace LAFs
{
namespace
{
    // The five plain knob types share one strip. Ratio and SC-HPF take their dark strip when theme
    // is 0 and their light strip for any other theme. Every other type, such as none or
    // meterSelector, gets nullptr, which leaves an empty filmstrip so no frame is drawn.
    const ArtSpec::ImageSpec* stripFor (int type, int theme)
    {
        switch (type)
        {
            case SliderLAF::attack:
            case SliderLAF::release:
            case SliderLAF::in:
            case SliderLAF::out:
            case SliderLAF::mix:    return &ArtSpec::knob;
            case SliderLAF::ratio:  return theme == 0 ? &ArtSpec::ratioStripDark : &ArtSpec::ratioStripLight;
            case SliderLAF::scHpf:  return theme == 0 ? &ArtSpec::scHpfStripDark : &ArtSpec::scHpfStripLight;
            case SliderLAF::link:   return &ArtSpec::linkSlider;
            default:                return nullptr;
        }
    }

    constexpr float defaultFontHeight = 17.0f;
    constexpr float labelFontFraction = 0.8f;        // of the text box height
    constexpr float valueBoxWidthFraction = 0.2f;    // of the parent's width
    constexpr float valueBoxHeightFraction = 0.06f;  // of the parent's width
    constexpr float linkFontHorizontalScale = 0.7f;
    // The Link value fills its window as 17 px does at the full 38 px strip height, at any size.
    constexpr float linkFontHeightFraction = 17.0f / 38.0f;
    constexpr float textBoxStyleHeightFraction = 0.01f;
    constexpr float onDemandTextOpacity = 0.8f;
    constexpr juce::uint8 valueBoxBackgroundAlpha = 0x33;
}

// The font starts at 17 px until getSliderLayout resizes it. The strip loads at once with the
// default theme 1, so Ratio and SC-HPF use their light strips until setTheme says otherwise.
SliderLAF::SliderLAF (int typeToUse, bool isClickToStep, bool isLabelOnDemand)
    : type (typeToUse),
      clickToStep (isClickToStep),
      font (defaultFontHeight),
      labelOnDemand (isLabelOnDemand)
{
    loadImagesForType (type);
}

// Slider and label are SafePointers, so one already deleted reads as nullptr here and its listener
// removal is skipped.
SliderLAF::~SliderLAF()
{
    stopTimer (fadeInTimerId);
    stopTimer (fadeOutTimerId);
    stopTimer (leaveTimerId);
    if (slider != nullptr)
    {
        slider->removeListener (this);
        slider->removeMouseListener (this);
        slider->removeKeyListener (this);
    }
    if (label != nullptr)
        label->removeListener (this);
}

// type is stored before the lookup, so a later setTheme reloads this same type. A type with no
// strip gets an empty Filmstrip, after which getFrameCount returns 0 and nothing is drawn.
void SliderLAF::loadImagesForType (int newType)
{
    type = newType;
    const auto* spec = stripFor (type, theme);
    frameCount = spec != nullptr ? spec->frameCount : (type == 1 ? 3 : frameCount);
    frames = spec != nullptr ? Filmstrip (*spec) : Filmstrip();
}

// Without an attached slider there is nothing to repaint, and the new strip shows on the next
// paint.
void SliderLAF::setTheme (int newTheme)
{
    theme = newTheme;
    loadImagesForType (type);
    if (slider != nullptr)
        slider->repaint();
}

// Zero or negative fractions and image sizes mean the default: centre at half the size, image as
// wide as the area. Example: width 90 with cxFraction 0 gives centreX 45. An imageW of 60 gives
// imageWidth 60 and turns customGeometry on, so the frame is centred instead of drawn from the
// top-left.
void SliderLAF::setGeometry (float width, float height, float imageW, float imageH, float cxFraction, float cyFraction)
{
    areaWidth = width;
    areaHeight = height;
    centreX = (cxFraction > 0.0f ? cxFraction : 0.5f) * width;
    centreY = (cyFraction > 0.0f ? cyFraction : 0.5f) * height;
    imageWidth = imageW > 0.0f ? imageW : width;
    imageHeight = imageH > 0.0f ? imageH : height;
    customGeometry = imageW > 0.0f || imageH > 0.0f || cxFraction > 0.0f || cyFraction > 0.0f;
    dirty = true;
}

// Type none has no value box, so its style is left alone. With no slider yet, the style is applied
// when the next paint attaches.
void SliderLAF::setValueBoxShown (bool shouldShow)
{
    showValueBox = shouldShow;
    dirty = true;
    if (slider != nullptr && type != none)
        applyTextBoxStyle();
}

// Callers make sure slider is set. The box's bounds come from getSliderLayout, so what counts here
// is TextBoxBelow versus NoTextBox.
void SliderLAF::applyTextBoxStyle()
{
    if (showValueBox)
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, (int) areaWidth, (int) (areaHeight * textBoxStyleHeightFraction));
    else
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 1, 1);
}

// Only records the pointer; listeners are added by attachToSlider on the next paint while dirty.
void SliderLAF::setSlider (juce::Slider* sliderToDraw)
{
    slider = sliderToDraw;
}

//==============================================================================
juce::Label* SliderLAF::createSliderTextBox (juce::Slider& s)
{
    // Restyles the V4 box with centred white text on a translucent black fill, solid black while
    // editing and no outline, using the font getSliderLayout last sized. Keeping the label lets
    // later layouts update its font.
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (s);
    box->setJustificationType (juce::Justification::centred);
    box->setFont (font);
    box->setColour (juce::Label::textColourId, juce::Colours::white);
    box->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    box->setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (valueBoxBackgroundAlpha));
    box->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
    box->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label = box;
    // A fresh box must not flash up before the fade (or the double-click) brings it.
    dirty = true;
    return box;
}

juce::Slider::SliderLayout SliderLAF::getSliderLayout (juce::Slider& s)
{
    juce::Slider::SliderLayout layout;
    const auto w = s.getWidth(), h = s.getHeight();

    // Example for Link: w 100 and h 38 give a 17 px font at 0.7 width, and a box of (80 - 20, 19 -
    // 19, 40, 38) = (60, 0, 40, 38), centred at 80% across and spanning the full height.
    if (type == link)
    {
        font.setHorizontalScale (linkFontHorizontalScale);
        font.setHeight (linkFontHeightFraction * (float) h);
        const auto textWidth = (int) (0.4f * (float) w);
        layout.textBoxBounds = { (int) (0.8f * (float) w) - textWidth / 2, (int) (0.5f * (float) h) - h / 2, textWidth, h };
    }
    else
    {
        // Sized from the panel so every knob's box matches; a slider without a parent measures
        // itself instead.
        const auto reference = s.getParentComponent() != nullptr ? s.getParentWidth() : w;
        // Example: a parent 500 wide gives a 100 x 30 box and a 24 px font. On a 90 x 90 slider
        // the box sits at x 45 - 50 = -5 and y (int) (90 - 15) - 15 = 60, so its bottom meets the
        // slider's bottom.
        const auto boxWidth = (int) (valueBoxWidthFraction * (float) reference);
        const auto boxHeight = (int) (valueBoxHeightFraction * (float) reference);
        layout.textBoxBounds = { (int) (0.5f * (float) w) - boxWidth / 2,
                                 (int) ((float) h - (float) boxHeight / 2.0f) - boxHeight / 2,
                                 boxWidth, boxHeight };
        font.setHeight (labelFontFraction * (float) boxHeight);
    }

    // A zero-height slider would give a zero font, so this falls back to 17 px.
    if (font.getHeight() <= 0.0f)
        font.setHeight (defaultFontHeight);
    if (label != nullptr)
        label->setFont (font);
    // Kept so drawOnDemandValue prints the value where the label would sit.
    valueTextArea = layout.textBoxBounds;
    return layout;
}

void SliderLAF::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor& editor)
{
    // Paints nothing. The hook is used to centre the editor's text and to give it the current
    // font.
    if (editor.getJustificationType() != juce::Justification::centred)
    {
        editor.setJustification (juce::Justification::centred);
        editor.resized();
        editor.repaint();
    }
    // The font is applied only when it differs, because applying it repaints the editor, and that
    // repaint calls this method again.
    auto editorFont = font;
    editorFont.setHeight (juce::jlimit (0.1f, 10000.0f, font.getHeight()));
    if (editor.getFont() != editorFont)
        editor.applyFontToAllText (editorFont);
}

//==============================================================================
void SliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float position, float, float, juce::Slider& s)
{
    // The first paint after any setter does the attaching and measuring.
    if (dirty)
        attachToSlider (s);

    // Reset first, so a paint that draws no frame reports -1.
    lastDrawnFrame = -1;
    if (! frames.isEmpty())
    {
        const auto w = imageWidth;
        // Height follows the frame's aspect ratio. Example: imageWidth 60 with 100 x 120 frames
        // gives h 72, and with customGeometry centred at (45, 45) the destination is (15, 9, 60,
        // 72).
        const auto h = w * (float) frames.getFrameHeight() / (float) frames.getFrameWidth();
        destination = customGeometry ? juce::Rectangle<float> (centreX - w / 2.0f, centreY - h / 2.0f, w, h)
                                     : juce::Rectangle<float> (0.0f, 0.0f, w, h);

        // A click-to-step selector shows the frame at its integer value. Other knobs spread
        // position 0..1 over all frames: with 100 frames, position 0.25 gives roundToInt (24.75) =
        // 25. An index outside the strip draws nothing.
        const auto index = clickToStep ? (int) s.getValue()
                                       : juce::roundToInt ((float) (frames.size() - 1) * position);
        if (juce::isPositiveAndBelow (index, frames.size()))
        {
            g.drawImage (frames.getFrame (index), destination);
            lastDrawnFrame = index;
        }
    }

    if (labelOnDemand)
        drawOnDemandValue (g, s);
}

void SliderLAF::drawOnDemandValue (juce::Graphics& g, juce::Slider& s)
{
    // Skipped while the label is being edited, so the printed value does not sit under the editor.
    if (label == nullptr || ! showValueBox || label->isBeingEdited())
        return;

    g.setColour (juce::Colours::yellow);
    g.setOpacity (onDemandTextOpacity);
    g.setFont (font);
    // Link prints a whole percentage, so 0.456 shows as 46; the others print one decimal, so 3.27
    // shows as 3.3.
    const auto text = type == link ? juce::String (juce::roundToInt (s.getValue() * 100.0))
                                   : juce::String (s.getValue(), 1);
    g.drawText (text, valueTextArea, juce::Justification::centred, true);
}

void SliderLAF::attachToSlider (juce::Slider& s)
{
    // Measured first so valueTextArea and the font are current before anything is shown.
    getSliderLayout (s);
    slider = &s;
    s.addListener (this);
    s.addMouseListener (this, true);
    s.addKeyListener (this);

    // A click-to-step selector never shows its label. When the slider is an MSlider, its
    // ownDraggingEnabled flag is cleared.
    if (clickToStep)
    {
        if (auto* m = dynamic_cast<MSlider*> (&s))
            m->ownDraggingEnabled = false;
        if (label != nullptr)
            label->setVisible (false);
    }
    else
    {
        applyTextBoxStyle();
    }

    if (label != nullptr && showValueBox)
    {
        // On-demand labels stay hidden until a double-click opens the editor. Listening to the
        // label lets editorHidden hide it again, and switching off the slider's double-click reset
        // stops that same double-click from changing the value.
        if (labelOnDemand)
        {
            label->setVisible (false);
            label->addListener (this);
            s.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);
        }
        else
        {
            // Other labels start fully transparent, so the fade-in begins from nothing.
            labelAlpha = 0.0f;
            label->setAlpha (0.0f);
        }
    }
    dirty = false;
}
}

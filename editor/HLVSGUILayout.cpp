// The panel's layout: every placement is in canvas units and scales with the panel's size.
#include "editor/HLVSGUI.h"

#include "core/PluginProcessor.h"
#include "editor/PanelLayout.h"

namespace
{
    // Drag sensitivity: pixels for the full range, per pixel of the control's width.
    constexpr float knobDragPerPixel = 3.5f;
    // E.g. a strip 200 px wide takes 180 px of drag for its full range; a knob 80 px wide takes
    // 280.
    constexpr float stripDragPerPixel = 0.9f;
    constexpr float linkDragPerPixel = 1.5f;
}

juce::Rectangle<int> HLVSGUI::toPixels (float x, float y, float w, float h) const
{
    // x scales by width / (2 × halfCanvasWidth) and y by height / (2 × designHeight). Results are
    // truncated toward zero, so each value can lose up to a pixel.
    const auto sx = 0.5f * (float) getWidth() / PanelLayout::halfCanvasWidth;
    const auto sy = 0.5f * (float) getHeight() / (float) processor.designHeight;
    return { (int) (x * sx), (int) (y * sy), (int) (w * sx), (int) (h * sy) };
}

void HLVSGUI::placeButton (juce::Button& button, LAFs::ButtonLAF& look, float x, float y, float w, float h)
{
    button.setBounds (toPixels (x, y, w, h));
    // The look draws over the button's full bounds, with no insets.
    look.setDrawingArea ((float) button.getWidth(), (float) button.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);
}

void HLVSGUI::placeKnob (MSlider& knob, LAFs::SliderLAF& look, float x, float y, float w, float h, float sensitivityPerPixel)
{
    knob.setBounds (toPixels (x, y, w, h));
    look.setGeometry ((float) knob.getWidth(), (float) knob.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);
    // Clamped to at least 1, so a very small panel still gets a positive sensitivity.
    knob.setMouseDragSensitivity (juce::jmax (1, (int) ((float) knob.getWidth() * sensitivityPerPixel)));
}

void HLVSGUI::resized()
{
    // A panel with no area is skipped; every rectangle below would be empty.
    if (getWidth() < 1 || getHeight() < 1)
        return;

    namespace L = PanelLayout;
    const auto button = [this] (juce::Button& b, LAFs::ButtonLAF& look, const L::DesignRect& r) { placeButton (b, look, r.x, r.y, r.w, r.h); };
    const auto knob = [this] (MSlider& s, LAFs::SliderLAF& look, const L::DesignRect& r, float perPixel) { placeKnob (s, look, r.x, r.y, r.w, r.h, perPixel); };

    button (bypassButton, bypassLook, L::bypass);
    // Power sits in one place under theme 0 and in another under every other theme, so a theme
    // change needs a new layout.
    button (powerButton, powerLook, processor.currentTheme == 0 ? L::powerDark : L::powerLight);
    button (themeButton, themeLook, L::theme);
    button (phaseButton, phaseLook, L::phaseFlip);
    button (scButton, scLook, L::sidechain);
    button (osButton, osLook, L::osMode);
    knob (link, linkLook, L::stereoLink, linkDragPerPixel);
    button (matchButton, matchLook, L::match);
    button (hammerButton, hammerLook, L::hammer);
    button (abButton, abLook, L::abSwitch);
    button (abCopyButton, abCopyLook, L::abCopy);
    knob (attack, attackLook, L::attack, knobDragPerPixel);
    knob (release, releaseLook, L::release, knobDragPerPixel);
    knob (out, outLook, L::out, knobDragPerPixel);
    knob (in, inLook, L::in, knobDragPerPixel);
    knob (ratio, ratioLook, L::ratio, stripDragPerPixel);
    knob (scHpf, scHpfLook, L::scHpf, stripDragPerPixel);
    // Must follow the ratio and scHpf placements, because it reads their bounds.
    placeStepLabels();
    knob (mix, mixLook, L::mix, knobDragPerPixel);
    // The meters need only bounds, with no look-and-feel geometry.
    const auto place = [this] (juce::Component& c, const L::DesignRect& r) { c.setBounds (toPixels (r.x, r.y, r.w, r.h)); };
    place (largeMeter, L::largeMeter);
    place (gainReductionStrip, L::gainReductionStrip);
}

void HLVSGUI::placeStepLabels()
{
    using namespace PanelLayout;
    // Labels hang from their strip. The left edge is the strip's x plus a fraction of its width,
    // and the top is at the label-row fraction of its height. Their size scales with the panel, as
    // in toPixels, and each scHpf label has its own width.
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto designH = (float) processor.designHeight;

    const auto ratioBounds = ratio.getBounds().toFloat();
    for (int i = 0; i < ratioLabels.size(); ++i)
        ratioLabels[i]->setBounds ((int) (ratioBounds.getX() + ratioBounds.getWidth() * ratioLabelLeftFractions[(size_t) i]),
                                   (int) (ratioBounds.getY() + ratioBounds.getHeight() * ratioLabelRowFraction),
                                   (int) (w * ratioLabelHalfWidth / halfCanvasWidth),
                                   (int) (h * ratioLabelHalfHeight / designH));

    const auto scBounds = scHpf.getBounds().toFloat();
    for (int i = 0; i < scHpfLabels.size(); ++i)
        scHpfLabels[i]->setBounds ((int) (scBounds.getX() + scBounds.getWidth() * scHpfLabelLeftFractions[(size_t) i]),
                                   (int) (scBounds.getY() + scBounds.getHeight() * scHpfLabelRowFraction),
                                   (int) (w * scHpfLabelHalfWidths[(size_t) i] / halfCanvasWidth),
                                   (int) (h * scHpfLabelHalfHeight / designH));
}

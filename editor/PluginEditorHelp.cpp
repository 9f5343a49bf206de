// The help bar at the bottom of the panel: one line of help for the control under the mouse,
// status messages held against it for 4 s, and the switch that turns help on and off for every
// instance in the process.

#include "editor/PluginEditor.h"

#include "core/Clock.h"
#include "core/PluginProcessor.h"
#include "core/storage/GlobalSettings.h"
#include "editor/HelpTexts.h"
#include "editor/TextFitting.h"

namespace
{
    constexpr int tooltipsOn = 1, tooltipsOff = 2;

    // Half-canvas units (285 x 577), scaled by the editor scale.
    constexpr float textLeft = 16.0f, textWidth = 253.0f, textBottom = 573.5f, minTextHeight = 18.0f;
    constexpr float barLeft = 5.0f, barWidth = 275.0f, barBottomGap = 2.0f, barPadding = 4.0f;
    constexpr float cornerSize = 7.7f;
    const juce::Rectangle<float> canvasHelpStrip { 10.0f, 1107.0f, 550.0f, 44.0f };

    const juce::Colour barColour = juce::Colours::black.withAlpha ((juce::uint8) 0xbd);
    const juce::Colour textColour = juce::Colours::white.withAlpha ((juce::uint8) 0xeb);
}

void PluginEditor::layoutHelpBar()
{
    const auto s = (float) EditorSizing::panelWidthForHeight (getLayoutHeight()) / (float) EditorSizing::normalWidthUnits;
    helpFont = helpFontOptions.withHeight (s * helpFontHeight);

    auto tallest = minTextHeight * s;
    for (const auto& text : helpTexts)
        tallest = std::max (tallest, TextFitting::layoutWrappedText (text, helpFont, textWidth * s, juce::Colours::white,
                                                                     juce::Justification::topLeft).getHeight());

    helpTextArea = { textLeft * s, textBottom * s - tallest, textWidth * s, tallest };
    helpBarArea = { barLeft * s, (textBottom - barBottomGap) * s - tallest, barWidth * s, tallest + barPadding * s };
}

juce::Rectangle<float> PluginEditor::getHelpBarArea() const
{
    if (helpBarArea.getWidth() > 0.0f && helpBarArea.getHeight() > 0.0f)
        return helpBarArea;
    return canvasToWindow (canvasHelpStrip).toFloat();
}

void PluginEditor::paintHelpBar (juce::Graphics& g)
{
    if (storage::getTooltipMode() != tooltipsOn || helpText.isEmpty())
        return;

    const auto s = (float) EditorSizing::panelWidthForHeight (getLayoutHeight()) / (float) EditorSizing::normalWidthUnits;
    g.setColour (barColour);
    g.fillRoundedRectangle (getHelpBarArea(), cornerSize * s);
    TextFitting::drawTextShortenedToFit (g, helpText, helpFont, helpTextArea, textColour, juce::Justification::topLeft);
}

void PluginEditor::setHelpText (const juce::String& text)
{
    const auto shown = storage::getTooltipMode() == tooltipsOn ? text : juce::String();
    if (shown == helpText)
        return;
    helpText = shown;
    repaint (getHelpBarArea().getSmallestIntegerContainer());
}

void PluginEditor::showHoverHelp (const juce::String& text)
{
    if (! statusHold.contains (Clock::getMillisecondCounter()))
        setHelpText (text);
}

void PluginEditor::showStatusMessage (const juce::String& text)
{
    statusHold.open (Clock::getMillisecondCounter());
    setHelpText (text);
}

void PluginEditor::updateHoverHelp()
{
    auto& desktop = juce::Desktop::getInstance();
    // A knob being dragged keeps its text, even when the pointer leaves the knob.
    if (desktop.getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown())
        return;

    juce::String name;
    for (const auto& source : desktop.getMouseSources())
    {
        auto* under = source.getComponentUnderMouse();
        if (under == nullptr || (under != this && ! isParentOf (under)))
            continue;
        if (source.isTouch() && ! source.isDragging())
            continue;

        if (! isOverlayOpen())
            name = getComponentNameAt (getLocalPoint (nullptr, source.getScreenPosition()).roundToInt());
        break;
    }

    const auto text = HelpTexts::getTooltipText (name);
    showHoverHelp (text.isNotEmpty() ? text : HelpTexts::defaultText);
}

juce::String PluginEditor::getComponentNameAt (juce::Point<int> position)
{
    for (auto* c = getComponentAt (position); c != nullptr && c != this; c = c->getParentComponent())
        if (c->getName().isNotEmpty())
            return c->getName();
    return {};
}

void PluginEditor::toggleTooltips()
{
    const bool wasOn = storage::getTooltipMode() == tooltipsOn;
    const auto mode = wasOn ? tooltipsOff : tooltipsOn;
    storage::setTooltipMode (mode);

    auto settings = storage::openGlobalSettings();
    settings->setValue (storage::GlobalSettingsKeys::tooltipOn, mode);
    settings->saveIfNeeded();

    if (wasOn)
    {
        helpText.clear();
        statusHold.close();
    }
    repaint (getHelpBarArea().getSmallestIntegerContainer());
}

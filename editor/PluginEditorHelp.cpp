// The help bar at the bottom of the panel: one line of help for the control under the mouse,
// status messages held against it for 4 s, and the switch that turns help on and off for every
// instance in the process.

#include "editor/PluginEditor.h"

#include "core/Clock.h"
#include "core/PluginProcessor.h"
#include "core/storage/GlobalSettings.h"
#include "editor/HelpTexts.h"
#include "editor/PanelLayout.h"
#include "editor/TextFitting.h"

namespace
{
    // Half-canvas units (285 x 577), scaled by the editor scale.
    constexpr float textLeft = 16.0f, textWidth = 253.0f, textBottom = 573.5f, minTextHeight = 18.0f;
    constexpr float barLeft = 5.0f, barWidth = 275.0f, barBottomGap = 2.0f, barPadding = 4.0f;
    constexpr float helpBarCornerSize = 7.7f;
    // A message never takes more than the lower half of the panel.
    constexpr float maxTextHeight = 288.0f;
    // A name in a message is shortened before the bar hides more than the lower half of the
    // row of buttons above it (Phase to Copy): each keeps its face and its printed label in
    // view. Two lines of the help font stay below that; a third would cover the row.
    constexpr float bottomRowMiddle = (PanelLayout::phaseFlip.y + PanelLayout::phaseFlip.h * 0.5f)
                                    * PanelLayout::designHeight / PanelLayout::canvasHeight;
    constexpr float roomBelowBottomRowMiddle = textBottom - barBottomGap - bottomRowMiddle;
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
    helpTextsHeight = tallest;
    placeHelpBar();
}

void PluginEditor::placeHelpBar()
{
    const auto s = (float) EditorSizing::panelWidthForHeight (getLayoutHeight()) / (float) EditorSizing::normalWidthUnits;

    // The bank's messages and descriptions are longer than the help texts the font was fitted
    // to: the shown one wraps and grows the bar upwards, so it reads whole at every size. A
    // long name in it is shortened instead, before the bar grows over the controls; when the
    // message's own words already need more room, the name may add one line to them.
    const auto width = textWidth * s;
    const auto heightOf = [&] (const juce::String& text)
    {
        return TextFitting::layoutWrappedText (text, helpFont, width, juce::Colours::white, juce::Justification::topLeft).getHeight();
    };
    // A preset's description may be far longer than the bar could ever show: the rest of it
    // is never laid out, and what is too long for the tallest bar is cut here, not on every paint.
    const auto message = TextFitting::cutToBox (helpText, helpFont, { width, maxTextHeight * s });
    const auto room = std::max (helpTextsHeight, roomBelowBottomRowMiddle * s);
    helpTextShown = TextFitting::shortenNameToFit (message, helpFont, width, room);
    auto shownHeight = heightOf (helpTextShown);
    if (shownHeight > room)
    {
        helpTextShown = TextFitting::shortenNameToFit (message, helpFont, width, shownHeight + helpFont.getHeight());
        shownHeight = heightOf (helpTextShown);
    }

    auto height = helpTextsHeight;
    if (helpTextShown.isNotEmpty())
        height = std::max (height, std::min (maxTextHeight * s, shownHeight));

    helpTextArea = { textLeft * s, textBottom * s - height, textWidth * s, height };
    helpTextShown = TextFitting::shortenTextToFit (helpTextShown, helpFont, helpTextArea, juce::Justification::topLeft);
    helpBarArea = { barLeft * s, (textBottom - barBottomGap) * s - height, barWidth * s, height + barPadding * s };
}

juce::Rectangle<float> PluginEditor::getHelpBarArea() const
{
    if (helpBarArea.getWidth() > 0.0f && helpBarArea.getHeight() > 0.0f)
        return helpBarArea;
    return canvasToWindow (canvasHelpStrip).toFloat();
}

void PluginEditor::paintHelpBar (juce::Graphics& g)
{
    if (storage::getTooltipMode() != storage::tooltipsOn || helpText.isEmpty())
        return;

    const auto s = (float) EditorSizing::panelWidthForHeight (getLayoutHeight()) / (float) EditorSizing::normalWidthUnits;
    g.setColour (barColour);
    g.fillRoundedRectangle (getHelpBarArea(), helpBarCornerSize * s);
    TextFitting::drawTextShortenedToFit (g, helpTextShown, helpFont, helpTextArea, textColour, juce::Justification::topLeft);
}

void PluginEditor::setHelpText (const StatusMessage& text)
{
    const auto shown = storage::getTooltipMode() == storage::tooltipsOn ? text : StatusMessage();
    if (shown == helpText)
        return;
    const auto before = getHelpBarArea();
    helpText = shown;
    placeHelpBar();
    repaint (before.getUnion (getHelpBarArea()).getSmallestIntegerContainer());
}

void PluginEditor::showHoverHelp (const juce::String& text)
{
    if (! statusHold.contains (Clock::getMillisecondCounter()))
        setHelpText (text);
}

void PluginEditor::showStatusMessage (const StatusMessage& text)
{
    statusHold.open (Clock::getMillisecondCounter());
    setHelpText (text);
}

void PluginEditor::updateHoverHelp()
{
    // A knob being dragged keeps its text, even when the pointer leaves the knob.
    if (juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown())
        return;

    showHoverHelp (getHoverHelpText());
}

void PluginEditor::releaseStatusMessage()
{
    if (! statusHold.contains (Clock::getMillisecondCounter()))
        return;
    statusHold.close();
    setHelpText (getHoverHelpText());
}

juce::String PluginEditor::getHoverHelpText()
{
    auto& desktop = juce::Desktop::getInstance();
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
    return text.isNotEmpty() ? text : HelpTexts::defaultText;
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
    const bool wasOn = storage::getTooltipMode() == storage::tooltipsOn;
    const auto mode = wasOn ? storage::tooltipsOff : storage::tooltipsOn;
    storage::setTooltipMode (mode);

    storage::editGlobalSettings ([mode] (juce::PropertiesFile& settings)
    {
        settings.setValue (storage::GlobalSettingsKeys::tooltipOn, mode);
    });

    const auto before = getHelpBarArea();
    if (wasOn)
    {
        helpText.clear();
        statusHold.close();
        placeHelpBar();
    }
    repaint (before.getUnion (getHelpBarArea()).getSmallestIntegerContainer());
}

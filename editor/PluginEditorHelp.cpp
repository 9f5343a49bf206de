// The help bar at the bottom of the panel: one line of help for the control under the mouse,
// status messages held against it for 4 s (shown over the meter window when they need more
// room than the strip below the buttons), and the switch that turns help on and off for every
// instance in the process.

#include "editor/PluginEditor.h"

#include "core/Clock.h"
#include "core/PluginProcessor.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/WriteFailures.h"
#include "editor/HelpBarPlacement.h"
#include "editor/HelpTexts.h"
#include "editor/PanelLayout.h"
#include "editor/TextFitting.h"

#include <algorithm>

namespace
{
    // Half-canvas units (285 x 577), scaled by the editor scale.
    constexpr float textLeft = 16.0f, textWidth = 253.0f, textBottom = 573.5f, minTextHeight = 18.0f;
    constexpr float barLeft = 5.0f, barWidth = 275.0f, barBottomGap = 2.0f, barPadding = 4.0f;
    constexpr float helpBarCornerSize = 7.7f;
    // The smallest text that reads in the smallest window, as in the browser's strip.
    constexpr float smallestFontHeight = 9.0f;
    const juce::Rectangle<float> canvasHelpStrip { 10.0f, 1107.0f, 550.0f, 44.0f };

    /** The lowest edge of the row of buttons above the bar (Phase to Copy), in canvas units. */
    constexpr float bottomRowBottom = std::max ({ PanelLayout::phaseFlip.bottom(), PanelLayout::sidechain.bottom(),
                                                  PanelLayout::stereoLink.bottom(), PanelLayout::match.bottom(),
                                                  PanelLayout::hammer.bottom(), PanelLayout::abSwitch.bottom(),
                                                  PanelLayout::abCopy.bottom() });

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
    // The panel places its controls by its height (HLVSGUI::toPixels).
    const auto canvasToPixels = (float) getLayoutHeight() / PanelLayout::canvasHeight;

    // The bank's messages and descriptions are longer than the help texts the font was fitted
    // to. The bar never grows over a control: what does not fit below the buttons is shown
    // over the meter window, unless the browser or the about window covers that.
    const auto gap = barBottomGap * s;
    HelpBarPlacement::Rooms rooms;
    rooms.belowButtons = juce::Rectangle<float>::leftTopRightBottom (textLeft * s, bottomRowBottom * canvasToPixels + gap,
                                                                     (textLeft + textWidth) * s, textBottom * s);
    if (isMeterWindowInView())
        rooms.overMeter = juce::Rectangle<float>::leftTopRightBottom (textLeft * s, PanelLayout::largeMeter.y * canvasToPixels + gap,
                                                                      (textLeft + textWidth) * s,
                                                                      PanelLayout::largeMeter.bottom() * canvasToPixels - gap);
    rooms.lineHeight = helpTextsHeight;
    rooms.smallestFontHeight = smallestFontHeight * s;

    const auto placed = HelpBarPlacement::place (helpText, helpFont, rooms);
    helpTextShown = placed.text;
    helpShownFont = placed.font;
    helpTextArea = placed.textArea;
    helpBarArea = { barLeft * s, helpTextArea.getY() - gap, barWidth * s, helpTextArea.getHeight() + barPadding * s };
    helpBarOverMeter = placed.overMeter;
    // The bar's top in its own place, for the in-panel menu to stay above.
    helpStripTop = placed.overMeter ? (textBottom - barBottomGap) * s - helpTextsHeight : helpBarArea.getY();
}

bool PluginEditor::isMeterWindowInView() const
{
    return versionWindow.showRequested == 0 && ! (bankBrowser != nullptr && bankBrowser->isVisible());
}

void PluginEditor::followMeterWindowCover()
{
    const bool inView = isMeterWindowInView();
    if (inView == meterWindowSeenInView)
        return;
    meterWindowSeenInView = inView;
    const auto before = getHelpBarArea();
    placeHelpBar();
    repaint (before.getUnion (getHelpBarArea()).getSmallestIntegerContainer());
}

juce::Rectangle<float> PluginEditor::getHelpBarArea() const
{
    if (helpBarArea.getWidth() > 0.0f && helpBarArea.getHeight() > 0.0f)
        return helpBarArea;
    return canvasToWindow (canvasHelpStrip).toFloat();
}

void PluginEditor::paintHelpBar (juce::Graphics& g)
{
    if (! isHelpBarShown() || helpText.isEmpty())
        return;

    const auto s = (float) EditorSizing::panelWidthForHeight (getLayoutHeight()) / (float) EditorSizing::normalWidthUnits;
    g.setColour (barColour);
    g.fillRoundedRectangle (getHelpBarArea(), helpBarCornerSize * s);
    TextFitting::drawTextShortenedToFit (g, helpTextShown, helpShownFont, helpTextArea, textColour, juce::Justification::topLeft);
}

bool PluginEditor::isHelpBarShown()
{
    if (settingNoticeHeld && ! statusHold.contains (Clock::getMillisecondCounter()))
        settingNoticeHeld = false;
    return storage::getTooltipMode() == storage::tooltipsOn || settingNoticeHeld;
}

void PluginEditor::setHelpText (const StatusMessage& text)
{
    const auto shown = isHelpBarShown() ? text : StatusMessage();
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
    settingNoticeHeld = false;
    setHelpText (text);
}

void PluginEditor::showSettingNotSaved (const StatusMessage& text)
{
    statusHold.open (Clock::getMillisecondCounter());
    settingNoticeHeld = true;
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
    settingNoticeHeld = false;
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

    const auto saved = storage::editGlobalSettings ([mode] (juce::PropertiesFile& settings)
    {
        settings.setValue (storage::GlobalSettingsKeys::tooltipOn, mode);
    });

    const auto before = getHelpBarArea();
    if (wasOn)
    {
        helpText.clear();
        statusHold.close();
        settingNoticeHeld = false;
        placeHelpBar();
    }
    repaint (before.getUnion (getHelpBarArea()).getSmallestIntegerContainer());

    // The switch holds in this process whether saved or not; the next one starts as the file says.
    if (saved.failed())
        showSettingNotSaved (storage::describeSettingNotSaved (juce::String ("Show Tooltips: ") + (wasOn ? "OFF" : "ON"),
                                                               saved.getErrorMessage()));
}

/*
 * Builds the editor, lays it out on the design canvas, paints it and routes its mouse presses and
 * timers. The constructor order matters: the default-preset decision and the image prefetch run in
 * the member initialisers, before the panel exists, and the layout runs again at the end once the
 * bank components are wired. Three timers drive the editor: display checks every 500 ms, hover
 * help every 100 ms and syncState every 30 ms. syncState polls the processor's theme, the global
 * theme and the about window's request flag, and applies each change on the message thread.
 */
#include "editor/PluginEditor.h"

#include "core/Clock.h"
#include "core/EditorFactory.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/GlobalSettings.h"
#include "editor/ChromeNames.h"
#include "editor/HelpTexts.h"
#include "editor/TextFitting.h"
#include "editor/ThemePalette.h"

#include <cmath>

namespace
{
    /** Canvas rectangles (570 x 1154). */
    const juce::Rectangle<int> aboutWindowArea { 10, 252, 550, 600 };
    // Same numbers as PanelLayout::menuButton.
    const juce::Rectangle<int> menuButtonArea { 520, 6, 46, 38 };
    const juce::Rectangle<int> bankBarArea { 121, 6, 399, 38 };
    constexpr int bankBrowserTop = 56;
    constexpr double browserWidthShare = 0.98, browserMarginShare = 0.01;
    constexpr double browserAspect = 736.0 / 1440.0;
    constexpr double expandedCanvasWidth = 1440.0, normalCanvasWidth = 570.0;
    constexpr int sideFillEntry = 1; // palette entry beside the panel while the browser is open

    /** Help bar's text box at scale 1 (285 x 577 units), for fitting the font height. */
    const juce::Rectangle<float> helpFitArea { 16.0f, 555.5f, 253.0f, 18.0f };

    // Scans only the state's top-level children, comparing type names case-insensitively, while
    // holding stateLock; the result sets defaultPending.
    bool stateHasExtraChild (PluginProcessor& p)
    {
        const juce::ScopedLock sl (p.stateLock);
        for (const auto& child : p.parameterState.state)
            if (child.getType().toString().equalsIgnoreCase (StateKeys::extraChild))
                return true;
        return false;
    }

    // Recurses through every descendant, so buttons added before this call never take keyboard
    // focus; clicks still work.
    void stopButtonsTakingFocus (juce::Component& component)
    {
        if (auto* button = dynamic_cast<juce::Button*> (&component))
            button->setWantsKeyboardFocus (false);
        for (auto* child : component.getChildren())
            stopButtonsTakingFocus (*child);
    }
}

juce::AudioProcessorEditor* createPluginEditor (PluginProcessor& processor)
{
    return new PluginEditor (processor);
}

//==============================================================================
PluginEditor::PluginEditor (PluginProcessor& p, EditorServices servicesToUse)
    : juce::AudioProcessorEditor (p),
      pluginProcessor (p),
      services (std::move (servicesToUse)),
      defaultPending (! stateHasExtraChild (p)),
      openingImagesPrefetched (HLVSGUI::prefetchOpeningImages (p)),
      fontLookAndFeel (HLVSFontLookAndFeel::getSharedInstance()),
      panel (p),
      versionWindow (p)
{
    if (defaultPending)
        pluginProcessor.applyDefaultPresetOnce();

    // Checked before installing: if the shared look and feel was already the desktop default, the
    // desktop's own notice has reached the editor.
    const bool fontsWereDefault = &juce::LookAndFeel::getDefaultLookAndFeel() == fontLookAndFeel.get();
    fontLookAndFeel->installAsDesktopDefault();
    if (! fontsWereDefault)
        sendLookAndFeelChange(); // not on the desktop yet, so the desktop's notice misses this window

    helpFontOptions = juce::Font (fontLookAndFeel->getRegularTypeface());
    helpTexts = HelpTexts::getAllHelpTexts();
    // One height, fitted once at scale 1 across all help texts; the layout scales it later.
    helpFontHeight = TextFitting::findFittingFontHeight (helpFitArea, helpTexts, helpFontOptions);

    buildUserGuidePaths();
    setInitialSize();
    startTimer (displayTimerId, displayTimerMs);
    setupMenuButton();

    addAndMakeVisible (versionWindow);
    versionWindow.setVisible (false);

    startTimer (helpTimerId, helpTimerMs);
    startTimer (stateTimerId, stateTimerMs);
    stampVersion();

    // Presses anywhere in the window (the help strip lies on the panel) reach mouseDown.
    addMouseListener (this, true);

    updateLabelsVisibility();
    wireBankComponents();
    takeReferenceValuesAtOpening();
    // Layout runs again here because resized places bankBar and bankBrowser only when they are
    // non-null.
    resized();
    showPendingMessage();

    // Keys belong to the in-panel menu and the browser's fields, never to a clicked button.
    stopButtonsTakingFocus (*this);
}

PluginEditor::~PluginEditor()
{
    // Bank components go first, while the menu and the mouse listener they may use still exist.
    releaseBankComponents();
    inlineMenu.dismiss();
    removeMouseListener (this);
}

//==============================================================================
void PluginEditor::setupMenuButton()
{
    menuButton.setClickingTogglesState (true);
    menuButton.setLookAndFeel (&menuButtonLook);
    menuButton.addListener (this);
    addAndMakeVisible (menuButton);
    menuButton.setName (ChromeNames::menu);
}

void PluginEditor::setBoundsScaled (int x, int y, int w, int h, juce::Component& component)
{
    // One factor for x and y, taken from the height only; canvasToWindow scales x by the panel
    // width instead.
    const auto f = getLayoutHeight() / (2.0 * pluginProcessor.designHeight);
    component.setBounds (juce::roundToInt (x * f), juce::roundToInt (y * f), juce::roundToInt (w * f), juce::roundToInt (h * f));
}

juce::Rectangle<int> PluginEditor::canvasToWindow (juce::Rectangle<float> canvasArea) const
{
    const auto height = getLayoutHeight();
    // Example: a panel 285 wide gives sx = 0.5, and the height divided by twice designHeight gives
    // sy.
    const auto sx = EditorSizing::panelWidthForHeight (height) / normalCanvasWidth, sy = height / (2.0 * EditorSizing::designHeight);
    return { juce::roundToInt (canvasArea.getX() * sx), juce::roundToInt (canvasArea.getY() * sy),
             juce::roundToInt (canvasArea.getWidth() * sx), juce::roundToInt (canvasArea.getHeight() * sy) };
}

void PluginEditor::resized()
{
    layoutHelpBar();

    const auto layoutHeight = getLayoutHeight();
    const auto panelWidth = EditorSizing::panelWidthForHeight (layoutHeight);
    // The panel's width over normalWidthUnits; applyMenuTransform uses it to scale the open menu.
    scale = (float) panelWidth / (float) EditorSizing::normalWidthUnits;
    if (inlineMenu.isVisible())
        applyMenuTransform();

    panel.setBounds (0, 0, panelWidth, layoutHeight);
    placeResizeCorner();

    const auto place = [this] (juce::Rectangle<int> canvas, juce::Component& c) {
        setBoundsScaled (canvas.getX(), canvas.getY(), canvas.getWidth(), canvas.getHeight(), c);
    };
    place (aboutWindowArea, versionWindow);
    place (menuButtonArea, menuButton);
    // The menu button's look draws over the button's whole bounds, with no insets.
    menuButtonLook.setDrawingArea ((float) menuButton.getWidth(), (float) menuButton.getHeight(), 0.0f, 0.0f, 0.0f, 0.0f);

    if (bankBar != nullptr)
        place (bankBarArea, *bankBar);

    if (bankBrowser != nullptr)
    {
        // Example: normal canvas gives x = lround(5.7) = 6, w = lround(558.6) = 559, h =
        // lround(559 × 736 / 1440) = 286; expanded gives 14, 1411 and 721 canvas units.
        const auto canvasWidth = browserExpanded ? expandedCanvasWidth : normalCanvasWidth;
        const auto w = (int) std::lround (canvasWidth * browserWidthShare);
        setBoundsScaled ((int) std::lround (canvasWidth * browserMarginShare), bankBrowserTop, w,
                         (int) std::lround (w * browserAspect), *bankBrowser);
    }

    // Called after every layout, so each resize is stored as the editor width.
    storeEditorWidth();
    embeddedWindow.refreshHints();
}

//==============================================================================
void PluginEditor::paint (juce::Graphics& g)
{
    // Beside the panel (the browser's side while it is open, or whatever more a host gave the
    // window) and below it (a host's taller window): the theme's side colour, never bare black.
    const auto panelWidth = panel.getWidth();
    // Fills the right of the panel and the area below it with palette entry sideFillEntry.
    g.setColour (ThemePalette::forTheme (pluginProcessor.currentTheme)[sideFillEntry]);
    g.fillRect (panelWidth, 0, getWidth() - panelWidth, getHeight());
    g.fillRect (0, panel.getBottom(), panelWidth, getHeight() - panel.getBottom());

    // While the about window is requested, only the snapshot shows under a 20 % veil; the
    // background is skipped.
    if (versionWindow.showRequested != 0)
    {
        if (overlaySnapshot.isValid())
            g.drawImage (overlaySnapshot, getLocalBounds().toFloat());
        g.setColour (veilColour.withAlpha (0.2f));
        g.fillAll();
        return;
    }

    const auto& background = panel.getBackgroundImage();
    if (! background.isValid())
        return;
    // Keeps the image's aspect: a 570 x 1154 background at panelWidth 285 gives 577.
    const auto height = juce::roundToInt ((float) panelWidth * (float) background.getHeight() / (float) background.getWidth());
    if (background.getWidth() == panelWidth && background.getHeight() == height)
    {
        g.drawImageAt (background, 0, 0);
        return;
    }
    // Scaled once per size and theme rather than resampled on every repaint.
    if (scaledBackground.getWidth() != panelWidth || scaledBackground.getHeight() != height
        || scaledBackgroundSource.getPixelData() != background.getPixelData())
    {
        // A changed pixel-data pointer, such as after a theme switch, also forces a rescale.
        scaledBackground = background.rescaled (panelWidth, height, juce::Graphics::mediumResamplingQuality);
        scaledBackgroundSource = background;
    }
    g.drawImageAt (scaledBackground, 0, 0);
}

void PluginEditor::paintOverChildren (juce::Graphics& g)
{
    // Keeps the help bar from painting over the open in-panel menu.
    if (inlineMenu.isVisible())
        g.excludeClipRegion (inlineMenu.getBoundsInParent());
    paintHelpBar (g);
}

//==============================================================================
void PluginEditor::mouseDown (const juce::MouseEvent& e)
{
    // Read before clearing: any press except on the link closes a requested about window, and that
    // same press does nothing else.
    const bool aboutWasRequested = versionWindow.showRequested != 0;
    auto& link = versionWindow.getLink();
    const bool onLink = e.eventComponent == &link || link.isParentOf (e.eventComponent);
    if (aboutWasRequested && ! onLink)
        versionWindow.showRequested = 0; // timer 4 closes it

    // The mouse listener is recursive, so children's presses arrive too; only left presses on the
    // editor itself or the panel go further.
    if (! e.mods.isLeftButtonDown() || (e.eventComponent != this && e.eventComponent != &panel))
        return;
    if (aboutWasRequested || (bankBrowser != nullptr && bankBrowser->isVisible()))
        return;

    // PanelLayout::helpStrip's rectangle, mapped to the window.
    const auto helpStrip = canvasToWindow ({ 10.0f, 1107.0f, 550.0f, 44.0f });
    const auto now = Clock::getMillisecondCounter();
    // After a toggle opens the guard at now, presses while it still contains the time do not
    // toggle again.
    if (helpStrip.contains (e.getEventRelativeTo (this).getPosition()) && ! helpClickGuard.contains (now))
    {
        helpClickGuard.open (now);
        toggleTooltips();
    }
}

int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    // -1 for a component whose name is not a parameter id.
    if (auto* parameter = pluginProcessor.parameterState.getParameter (component.getName()))
        return parameter->getParameterIndex();
    return -1;
}

//==============================================================================
void PluginEditor::timerCallback (int timerId)
{
    // Ids are matched exactly; any other id is ignored.
    if (timerId == displayTimerId)
        checkDisplay();
    else if (timerId == helpTimerId)
        updateHoverHelp();
    else if (timerId == stateTimerId)
        syncState();
}

void PluginEditor::syncState()
{
    // Picks up state changes made elsewhere before themes and windows are compared.
    followStateGeneration();
    showStorageNotice();

    const auto theme = pluginProcessor.currentTheme;
    if (theme != lastThemeSeen)
    {
        lastThemeSeen = theme;
        // The shared palette is replaced first, so the trees read the new colours.
        ThemePalette::current().copyFrom (ThemePalette::forTheme (theme));
        applyPaletteToTree (bankBrowser.get());
        applyPaletteToTree (bankBar.get());
    }

    // The browser counts as open while it is visible or while browserWasOpen is set; the window
    // widens or narrows only when this differs from browserExpanded.
    const bool open = bankBrowser != nullptr && (bankBrowser->isVisible() || browserWasOpen);
    if (open != browserExpanded)
        setBrowserExpanded (open);

    // mouseDown only changes showRequested; here the window and the panel follow it, and
    // shownState records what was applied.
    if (versionWindow.showRequested != versionWindow.shownState)
    {
        versionWindow.setVisible (versionWindow.showRequested != 0);
        showMainPanel (versionWindow.showRequested == 0);
        versionWindow.shownState = versionWindow.showRequested;
        repaint();
    }
    followMeterWindowCover();

    // A theme stored for every instance, checked apart from this instance's currentTheme; a change
    // re-themes the whole editor.
    const auto globalTheme = storage::getGlobalTheme();
    if (globalTheme != lastGlobalThemeSeen)
    {
        lastGlobalThemeSeen = globalTheme;
        applyTheme();
        repaint();
    }
}

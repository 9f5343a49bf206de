#pragma once

#include "editor/BankComponents.h"
#include "editor/ButtonLAF.h"
#include "editor/EditorServices.h"
#include "editor/EmbeddedWindow.h"
#include "editor/HLVSFontLookAndFeel.h"
#include "editor/HLVSGUI.h"
#include "editor/InlineMenu.h"
#include "editor/MillisecondWindow.h"
#include "editor/PendingXEvents.h"
#include "editor/UserGuides.h"
#include "editor/VersionWindowGui.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <vector>

class PluginProcessor;

/** The plug-in's editor window: the main panel at the left, the menu button over its top right
    corner, the preset bar and browser, the in-panel menu, the about window and the help bar.
    Everything is laid out on the 570 x 1154 design canvas and scaled to the window; the window
    keeps its aspect ratio (285:577, or 720:577 while the browser is open) and stays within 90 %
    of its display.

    Message thread only. PluginProcessor::stateLock is held only while values are copied in or
    out; re-theming, layout, painting and file work run after it is released. */
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::MultiTimer
{
public:
    explicit PluginEditor (PluginProcessor&, EditorServices services = {});
    ~PluginEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void moved() override;
    void parentHierarchyChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    int getControlParameterIndex (juce::Component&) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerId) override;

    /** Places a component by canvas coordinates (570 x 1154), scaled to the window height. */
    void setBoundsScaled (int x, int y, int w, int h, juce::Component& component);

    //==============================================================================
    // Size rules (PluginEditorSizing.cpp).
    void setInitialSize();
    /** The session's width, else the Default preset's, else 0. */
    double getStoredWidth();
    void setSizeForWidth (double width);
    void fitToDisplay();
    void storeEditorWidth();
    void setBrowserExpanded (bool expanded);
    /** The height the layout fills: the whole window height, unless the host made the window
        wider or taller than the layout's shape (EditorSizing::layoutHeightFor). */
    int getLayoutHeight() const;
    /** The layout's own size at its height: what a host embedding the window reads as its
        natural size (EmbeddedWindow). */
    juce::Point<int> getLayoutSize() const;

    //==============================================================================
    // About window over a blurred picture of the editor (PluginEditorOverlay.cpp).
    void showMainPanel (bool show);
    void takeSnapshot();
    void toggleVersionWindow();
    /** The about window is requested, or the browser or the in-panel menu shows. */
    bool isOverlayOpen() const;

    //==============================================================================
    // Help bar (PluginEditorHelp.cpp).
    void layoutHelpBar();
    /** The bar's areas for the text it shows (HelpBarPlacement): below the row of buttons, as
        tall as the tallest help text or as the shown text when that wraps to a second line
        set smaller; a longer message over the meter window while nothing covers it. The bar
        never covers a control; what it shows is helpTextShown in helpShownFont. */
    void placeHelpBar();
    /** Nothing covers the meter window: neither the browser nor the about window. */
    bool isMeterWindowInView() const;
    /** Moves a message over the meter window below the buttons when the browser or the about
        window comes over it, and back when it goes. */
    void followMeterWindowCover();
    juce::Rectangle<float> getHelpBarArea() const;
    /** Shows the text while help is on; with help off the bar stays empty. */
    void setHelpText (const StatusMessage& text);
    /** As setHelpText, unless a status message is being held. */
    void showHoverHelp (const juce::String& text);
    /** Help on and off, for every instance in the process, stored in the settings file. */
    void toggleTooltips();
    juce::String getComponentNameAt (juce::Point<int> position);
    /** Shows a message in the help bar and holds it against hover help for 4 s. */
    void showStatusMessage (const StatusMessage& text);
    /** A switch of the menu or the help strip whose setting could not be saved says so as a
        status message, shown for its 4 s also while help is off: it answers the click. */
    void showSettingNotSaved (const StatusMessage& text);
    /** The bar is drawn: help is on, or a setting's failure is being held in it. */
    bool isHelpBarShown();

    //==============================================================================
    // The preset bar, the A/B slots and the modified mark (PluginEditorBank.cpp).
    /** After a load or a save, and when the state changed elsewhere: the bar shows the name,
        and the sound as it is now becomes what the modified mark compares with. */
    void presetLoaded (const juce::String& name);
    /** The panel's A/B button: 0 for A, 1 for B. */
    void switchABSlot (int slot);
    /** Sets the bar's modified mark: does any parameter differ from the reference values? */
    void checkModified();
    /** Shows the theme and texts the state now holds, after a load or a restore. */
    void syncThemeFromState();

    //==============================================================================
    // Editor menu and its actions (PluginEditorMenu.cpp).
    void handleMenuResult (int id);
    void buildUserGuidePaths();
    void openUserGuide (const juce::String& path);
    void showMissingFileWarning();
    bool areLabelsOn();
    void updateLabelsVisibility();
    void stampVersion();
    void applyTheme();
    /** Pushes the current palette into the framework widgets below the component. */
    void applyPaletteToTree (juce::Component* component);

    /** Opens the in-panel menu at a point of origin's coordinates, scaled with the editor; the
        result arrives after the menu has closed. The bank's menus come through here. */
    void showInlineMenu (juce::Component& origin, juce::Point<int> point,
                         std::vector<InlineMenu::Item> items, std::function<void (int)> onResult);
    void showInlineMenuPages (juce::Component& origin, juce::Point<int> point,
                              std::vector<std::vector<InlineMenu::Item>> pages, std::function<void (int)> onResult);

    //==============================================================================
    static constexpr int displayTimerId = 9, helpTimerId = 0, stateTimerId = 4;
    static constexpr int displayTimerMs = 500, helpTimerMs = 100, stateTimerMs = 30;
    static constexpr juce::uint32 helpClickGapMs = 60;
    static constexpr juce::uint32 statusHoldMs = 4000;

    //==============================================================================
    // Members, in construction order.
    PluginProcessor& pluginProcessor;
    EditorServices services;
    bool defaultPending;
    bool openingImagesPrefetched; // first: the panel's largest pictures decode while the rest is built
    std::shared_ptr<HLVSFontLookAndFeel> fontLookAndFeel;

    StatusMessage helpText;
    juce::String helpTextShown; // helpText as the bar draws it: a long name in it shortened
    MillisecondWindow helpClickGuard { helpClickGapMs };
    juce::StringArray helpTexts;
    juce::Font helpFontOptions;  // the help typeface; only its height changes
    float helpFontHeight = 0.0f; // at scale 1
    juce::Font helpFont;
    juce::Font helpShownFont;    // helpFont, or smaller where a message takes two lines below the buttons
    juce::Rectangle<float> helpTextArea, helpBarArea;
    float helpTextsHeight = 0.0f; // the tallest help text at the current scale
    bool helpBarOverMeter = false;
    bool meterWindowSeenInView = true;
    float helpStripTop = 0.0f; // the bar's top below the buttons, also while a message shows over the meter

    bool browserWasOpen = false;
    int lastThemeSeen = -1;
    int lastGlobalThemeSeen = -1;
    HLVSGUI panel;
    juce::Rectangle<int> displayArea;
    LAFs::ButtonLAF menuButtonLook { LAFs::ButtonLAF::menu, true };
    juce::ToggleButton menuButton;
    std::unique_ptr<BankBrowserBase> bankBrowser;
    std::unique_ptr<BankBarBase> bankBar;
    /** What the modified mark compares the live values with: captureReferenceValues (here or
        through the A/B slots), which leaves out the meter that moves by itself while audio runs. */
    std::map<juce::String, float> parameterSnapshot;
    int stateGenerationSeen = 0;
    InlineMenu inlineMenu;
    float scale = 1.0f;
    juce::Image overlaySnapshot;
    juce::Image scaledBackground, scaledBackgroundSource; // the panel's background at the panel's size
    juce::Colour veilColour { 0xff232323 };
    VersionWindowGui versionWindow;
    UserGuides::Paths userGuidePaths;
    bool browserExpanded = false;
    MillisecondWindow statusHold { statusHoldMs };
    bool settingNoticeHeld = false; // the held status message is showSettingNotSaved's
    bool labelsOnCache = true;
    bool labelsCacheValid = false;
    juce::ComponentBoundsConstrainer cornerConstrainer; // the corner's limits, in the layout's shape
    juce::ResizableCornerComponent resizeCorner { this, &cornerConstrainer };
    EmbeddedWindow embeddedWindow { *this, [this] { return getLayoutSize(); } };
    juce::SharedResourcePointer<PendingXEvents> pendingXEvents;

private:
    void setupMenuButton();
    void wireBankComponents();
    void showInitialPresetName();
    void takeReferenceValuesAtOpening();
    void takeParameterSnapshot();
    void followStateGeneration();
    /** The active slot's index, limited to the slots there are. */
    int getActiveSlot() const;
    void showPendingMessage();
    /** A problem the storage layer met reading the settings or theme file, in the help bar
        once no other message is held there; the open browser shows it in its strip instead. */
    void showStorageNotice();
    void releaseBankComponents();
    void syncState();
    void checkDisplay();
    void updateHoverHelp();
    /** The help of the control under the pointer, else the default line. */
    juce::String getHoverHelpText();
    /** Ends a held status message at once and shows the hover help in its place. */
    void releaseStatusMessage();
    void paintHelpBar (juce::Graphics&);
    void applyMenuTransform();
    EditorSizing::DisplayArea findDisplayArea() const;
    /** The layout's width over height, for the resize corner; hosts size the window freely. */
    void setAspectRatio (double widthOverHeight);
    void placeResizeCorner();
    juce::Rectangle<int> canvasToWindow (juce::Rectangle<float> canvasArea) const;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};

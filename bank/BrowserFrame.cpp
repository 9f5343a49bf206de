/*
 * Builds, shows, hides and tears down the bank browser, and keeps a click catcher in the parent
 * while it is open. The constructor takes its colours from the current palette, wires the handlers
 * and adds the lists, buttons and search box. It adds the scrim and both panels hidden, restores
 * the favourites view stored on the processor, fills the lists once and starts hidden.
 * setShown(true) rescans, selects and focuses the loaded preset, and starts the poll timer and an
 * index pass; closeBrowser undoes this. The destructor stops the index thread, stores the view on
 * the processor and detaches models, listeners and look-and-feels.
 */
#include "bank/VXBankBrowser.h"

#include "bank/BankColours.h"
#include "bank/StepRules.h"
#include "core/Clock.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"

namespace
{
    constexpr float searchCountFontHeight = 10.0f;
    constexpr const char* searchHintText = "search names, folders, descriptions and #tags";
}

VXBankBrowser::VXBankBrowser (PluginProcessor& processorToUse, FingerprintThread::Seams indexSeams)
    : processor (&processorToUse),
      indexThread (*this, std::move (indexSeams))
{
    using namespace BankColours;
    const auto& palette = ThemePalette::current();

    // Set on the browser itself, so every child without a look-and-feel of its own draws with
    // browserLaf.
    setLookAndFeel (&browserLaf);
    folderModel.browser = this;
    folderList.setModel (&folderModel);

    // Wires every callback before the parts are added, so no part is shown without its handlers.
    installHandlers();

    searchBox.setColour (juce::TextEditor::backgroundColourId, palette[listBackground]);
    searchBox.setColour (juce::TextEditor::textColourId, palette[mainText]);
    searchBox.setColour (juce::TextEditor::highlightedTextColourId, palette[mainText]);
    searchBox.setColour (juce::TextEditor::highlightColourId, palette[selection]);
    searchBox.setColour (juce::TextEditor::outlineColourId, palette[outline]);
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, palette[accent]);
    searchBox.setColour (juce::CaretComponent::caretColourId, palette[caret]);

    // The browser can hold the keys, but a click on its background leaves the focus where it was,
    // on a list or the search box.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    // The casts give both lists one element type for the initializer list; both get the same
    // colours and outline.
    for (auto* list : { static_cast<juce::ListBox*> (&folderList), static_cast<juce::ListBox*> (&presetList) })
    {
        list->setColour (juce::ListBox::backgroundColourId, palette[listBackground]);
        list->setColour (juce::ListBox::outlineColourId, palette[outline]);
        list->setOutlineThickness (1);
        addAndMakeVisible (list);
    }

    for (auto* button : getFooterButtons())
    {
        button->setColour (juce::TextButton::buttonColourId, palette[textButton]);
        button->setColour (juce::TextButton::textColourOffId, palette[mainText]);
        addAndMakeVisible (button);
    }

    addAndMakeVisible (searchBox);
    searchBox.setTextToShowWhenEmpty (searchHintText, palette[hintText]);

    for (auto* button : { &tagsButton, &starButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette[textButton]);
        button->setColour (juce::TextButton::textColourOffId, palette[mainText]);
        button->setColour (juce::TextButton::textColourOnId, palette[accent]);
        addAndMakeVisible (button);
    }
    starButton.setLookAndFeel (&starLaf);
    // The star button keeps its own on/off state; its onClick reads that state into
    // favouritesOnly.
    starButton.setClickingTogglesState (true);

    searchCountLabel.setJustificationType (juce::Justification::centredRight);
    searchCountLabel.setFont (juce::Font (searchCountFontHeight));
    searchCountLabel.setColour (juce::Label::textColourId, palette[labelText]);
    searchCountLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (searchCountLabel);

    // The scrim and the panels start hidden; while the scrim shows, it takes clicks meant for the
    // controls behind a panel.
    scrim.setInterceptsMouseClicks (true, true);
    addChildComponent (scrim);
    addChildComponent (savePanel);
    // Tab goes round the panel's own fields; past them it would reach the controls behind the
    // scrim, where Escape and Return no longer answer the panel.
    savePanel.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    addChildComponent (warningPanel);

    // Restores the view the destructor stored, so the favourites view survives the browser being
    // rebuilt.
    if (processor->browserInFavouritesView)
        view = favouritesView;

    // Fills the lists once; the browser stays hidden until setShown(true), which rescans again.
    rescan();
    setVisible (false);
}

VXBankBrowser::~VXBankBrowser()
{
    // The one wait for a running pass: once asked to stop it posts nothing, and one stuck past
    // the wait is left to finish alone (the thread object does not wait for it again).
    indexThread.stop (FingerprintThread::stopTimeoutMs);
    stopTimer();

    processor->browserInFavouritesView = (view == favouritesView);

    // Each list's model is cleared before the browser and folderModel go away, so neither list
    // reaches a model that is being destroyed.
    for (auto* list : { static_cast<juce::ListBox*> (&folderList), static_cast<juce::ListBox*> (&presetList) })
        if (list->getModel() != nullptr)
        {
            list->setModel (nullptr);
            list->repaint();
            list->updateContent();
        }

    // Undoes the long-press listeners that installHandlers added.
    presetList.removeMouseListener (&presetHold);
    folderList.removeMouseListener (&folderHold);
    // Both look-and-feels are members, so they are detached before they are destroyed and no
    // component is left pointing at them.
    starButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);

    // The catcher is a child of the parent, not of the browser, so it has to be removed from there
    // explicitly.
    if (auto* parent = outsideCatcher.getParentComponent())
        parent->removeChildComponent (&outsideCatcher);
}

std::array<juce::TextButton*, 6> VXBankBrowser::getFooterButtons()
{
    // resized lays these buttons out from left to right in this order.
    return { &newFolderButton, &saveButton, &saveAsButton, &renameButton, &deleteButton, &closeButton };
}

juce::File VXBankBrowser::getLoadedPresetPath() const
{
    // The copy of the path is taken while the processor's stateLock is held.
    const juce::ScopedLock lock (processor->stateLock);
    return processor->loadedPresetPath;
}

void VXBankBrowser::closeBrowser()
{
    // Hiding first runs visibilityChanged, which leaves the outside catcher up for any guard time
    // that remains.
    setVisible (false);
    stopTimer();
    clearSearch();
    savePanel.setVisible (false);
    warningPanel.setVisible (false);
    giveAwayKeyboardFocus();
}

void VXBankBrowser::closeSavePanel()
{
    savePanel.setVisible (false);
    savePanel.clearProblem();
    // Both mode flags are cleared, so the save panel's hints start from plain save the next time
    // it opens.
    editingDetails = false;
    folderPanelOpen = false;
}

void VXBankBrowser::setShown (bool shouldShow)
{
    if (! shouldShow)
    {
        closeBrowser();
        return;
    }

    setVisible (true);
    // The rescan comes before selectLoadedPreset, so the loaded preset's row exists when it is
    // looked up.
    rescan();
    // An empty bank that cannot be created says why at once, not only when a save fails.
    if (const auto bankProblem = storage::describeBankRootProblem(); bankProblem.isNotEmpty())
        setStatus (bankProblem);
    toFront (false);
    // Focus is asked for only when the browser is on screen; JUCE cannot focus a component that is
    // not showing.
    if (isShowing())
        grabKeyboardFocus();

    selectLoadedPreset();

    if (presetList.isShowing())
        presetList.grabKeyboardFocus();
    // The preset list holds the keys on opening, so the strip shows the selected preset's details.
    folderListActive = false;
    showPresetDetails (presetList.getSelectedRow());
    startTimer (pollIntervalMs);
    startIndexPass();
}

bool VXBankBrowser::keyPressed (const juce::KeyPress& key)
{
    return handleKey (key, this);
}

juce::Component* VXBankBrowser::findEditor() const
{
    // Walks up from the parent and returns the nearest AudioProcessorEditor, or nullptr when the
    // browser sits inside none.
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::AudioProcessorEditor*> (c) != nullptr)
            return c;
    return nullptr;
}

//==============================================================================
void VXBankBrowser::visibilityChanged()
{
    syncOutsideCatcher();
}

void VXBankBrowser::parentHierarchyChanged()
{
    syncOutsideCatcher();
}

void VXBankBrowser::parentSizeChanged()
{
    syncOutsideCatcher();
}

bool VXBankBrowser::canCloseByOutsideClick() const
{
    // A click outside closes the browser only while neither panel is open.
    return isVisible() && ! savePanel.isVisible() && ! warningPanel.isVisible();
}

bool VXBankBrowser::isCloseGuardActive (juce::uint32 now) const
{
    return outsideCatcher.isGuardActive (now);
}

// While the browser is visible, the catcher covers the whole parent. Once the browser is hidden,
// the catcher stays up until guardUntil passes and is then hidden.
void VXBankBrowser::syncOutsideCatcher()
{
    auto* parent = getParentComponent();
    auto& catcher = outsideCatcher;

    if (parent != nullptr && isVisible())
    {
        catcher.stopTimer();
        catcher.guardUntil = 0;

        // The catcher and then the browser are brought to front only when the catcher was not
        // already shown in this parent, so later syncs from resizes do not reorder them.
        const bool wasShownThere = catcher.getParentComponent() == parent && catcher.isVisible();
        if (catcher.getParentComponent() != parent)
            parent->addChildComponent (catcher);
        catcher.setBounds (parent->getLocalBounds());
        catcher.setVisible (true);

        if (! wasShownThere)
        {
            catcher.toFront (false);
            toFront (false);
        }
        return;
    }

    const auto now = Clock::getMillisecondCounter();
    if (parent != nullptr && catcher.guardHasTimeLeft (now))
    {
        // The timer is set to run out just past the guard; for example, guardUntil 1500 and now
        // 1420 give 81 ms.
        catcher.startTimer ((int) (catcher.guardUntil - now) + 1);
        return;
    }

    catcher.stopTimer();
    catcher.guardUntil = 0;
    catcher.setVisible (false);
}

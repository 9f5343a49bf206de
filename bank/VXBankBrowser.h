#pragma once

#include "bank/BankIndexReceiver.h"
#include "bank/BankListing.h"
#include "bank/BankWrites.h"
#include "bank/BrowserLAF.h"
#include "bank/BrowserListBox.h"
#include "bank/CatListBox.h"
#include "bank/CatModel.h"
#include "bank/FingerprintThread.h"
#include "bank/GlyphFitLAF.h"
#include "bank/HoldToMenu.h"
#include "bank/HoverHints.h"
#include "bank/OutsideCatcher.h"
#include "bank/OwnBankChanges.h"
#include "bank/SavePanel.h"
#include "bank/SaveScrim.h"
#include "bank/SearchEditor.h"
#include "bank/StepRules.h"
#include "bank/StripLayoutCache.h"
#include "bank/TagsMenu.h"
#include "bank/WarningInlinePanel.h"
#include "editor/BankComponents.h"
#include "editor/TextFitting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class PluginProcessor;
struct BankDragSource;

/** The preset bank panel of the editor: folder list, preset list, search, footer buttons and
    the panels of the bank's operations, the background index thread, and the browsing state
    every bank operation shares. One per editor window, created hidden; the preset bar's name
    box shows and hides it.

    Its methods are spread over files by topic: BrowserFrame.cpp (construction, showing and
    hiding, the outside-click catcher), BrowserHandlers.cpp (the one table of handlers the
    constructor installs), BrowserLayout.cpp (layout and painting), BrowserPolling.cpp (the
    timer, the index and status messages), BrowserLists.cpp and BrowserListPainting.cpp (the
    two lists), BrowserViews.cpp (Favorites and Search views), BrowserFavourites.cpp (drops on
    Favorites and Search), BrowserTags.cpp (the tags menu), BrowserHints.cpp (hover hints),
    BrowserLoading.cpp (loading and stepping), BrowserKeys.cpp (keyboard), and the files of the
    writing operations (below).

    Message thread only. The processor's state is read through copies taken under its lock;
    no file is touched under it. */
class VXBankBrowser : public BankBrowserBase,
                      public juce::DragAndDropContainer,
                      public juce::Timer,
                      public juce::ListBoxModel,
                      public BankIndexReceiver
{
public:
    explicit VXBankBrowser (PluginProcessor& processor, FingerprintThread::Seams indexSeams = {});
    ~VXBankBrowser() override;

    //==============================================================================
    // Frame (BrowserFrame.cpp, BrowserLayout.cpp)
    void setShown (bool shouldShow) override;
    void closeBrowser();
    void closeSavePanel() override;
    std::array<juce::TextButton*, 6> getFooterButtons();
    /** The description strip as paint draws it; its pointer handling tests the same area. */
    juce::Rectangle<int> getStripArea (juce::Rectangle<int> bounds, float scale) const;
    /** What the description strip shows now: an unexpired status, the hover hint, the
        selected preset's details, that the listed folder cannot be read, else the search
        status line. */
    StatusMessage getStripText() const;
    /** Where the strip's text goes inside the strip. */
    juce::Rectangle<int> getStripTextArea (juce::Rectangle<int> bounds, float scale) const;
    /** The strip's text and font height: wrapped at the area's width, at the strip's font size
        or smaller as far as a long text needs to stay inside the area whole, never below the
        smallest size that reads (9 pixels in the smallest window); past that a name in it is
        shortened in the middle. */
    static TextFitting::FittedText fitStripText (const StatusMessage& text, juce::Rectangle<float> textArea, float scale);
    /** The strip's text laid out as drawn. */
    static juce::TextLayout layoutStripText (const StatusMessage& text, juce::Rectangle<float> textArea, float scale,
                                             juce::Colour colour);

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // The outside-click catcher
    void syncOutsideCatcher();
    bool canCloseByOutsideClick() const;
    bool isCloseGuardActive (juce::uint32 now) const;

    //==============================================================================
    // Polling and status (BrowserPolling.cpp)
    void timerCallback() override;
    void installIndex (juce::int64 fingerprint, std::shared_ptr<const BankIndex> newIndex, int postedGeneration) override;
    /** A message for the user: the status strip, or the editor's help line while the strip is
        hidden (browser closed) or covered (a SavePanel open). */
    void setStatus (const StatusMessage& text);
    /** A refusal or failure of the open SavePanel's own action: shown in the panel; with no
        panel open, as any status. */
    void showPanelProblem (const StatusMessage& text);
    /** Takes the status off the strip before its time. */
    void endStatus();
    void refreshAllBankBars (const juce::File& path, const juce::String& name);
    /** Starts a pass of the index thread with the installed index, unless one runs. */
    void startIndexPass();

    static constexpr int pollIntervalMs = 250;
    static constexpr int ticksPerIndexPass = 6;   // a pass at most every 1.5 s
    static constexpr juce::uint32 statusHoldMs = 4000;
    static constexpr const char* bankChangedText = "The bank changed on disk; the list has been re-read.";

    //==============================================================================
    // Lists (BrowserLists.cpp, BrowserListPainting.cpp)
    void rescan();
    void rebuildFolderList (int folderIndex);
    juce::Array<juce::File> collectFolderPresets (const juce::File& folder) const;
    int findFolderIndex (const juce::String& path) const;
    int getFolderDepth (int folderIndex) const;
    juce::String getFolderLabel (int folderIndex) const;
    void showPresetDetails (int row);

    /** The strip's line for a listed folder this process may not read, which would otherwise
        look like an empty folder; and the details line of a preset it may not read. */
    static constexpr const char* unreadableFolderText = BankWrites::unreadableFolderText;
    static constexpr const char* readProtectedPresetText = "No permission to read this preset. Allow reading it in the file manager.";

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    // The folder list's rows, called by CatModel.
    int getNumFolderRows() const;
    void paintFolderRow (int row, juce::Graphics&, int width, int height, bool selected);
    /** A folder row's text: "★  Favorites (n)", the Search row, "All / root" or a folder's
        name. */
    juce::String getFolderRowText (int row) const;
    void folderRowClicked (int row, const juce::MouseEvent&);
    /** What a click on a folder row does, for the click and for Space: the row's view (the
        Search row gives the search box the keys) and the row selected. */
    void openFolderRow (int row);
    juce::var getFolderDragDescription (const juce::SparseSet<int>& rows);

    /** Selects one row of a list (others deselected) and scrolls it into view. */
    static void selectOnlyRow (juce::ListBox& list, int row);
    /** The folder-list row of the current view: Favorites, Search or the selected folder. */
    int getCurrentViewRow() const;

    static constexpr int favouritesRow = 0;
    static constexpr int searchRow = 1;
    static constexpr int firstFolderRow = 2;

    enum View { folderView = 0, favouritesView = 1, searchView = 2 };

    //==============================================================================
    // Favorites and Search views (BrowserViews.cpp)
    void rebuildFavouritesList();
    void reloadFavourites();
    bool isStarred (const juce::File& preset) const;
    bool isStarredAtRow (int row) const;
    /** A click on a row's star: an empty star stars the preset, a full one unstars it, as
        the row shows it (another instance may have changed the stored list meanwhile). */
    void toggleStarAtRow (int row);
    /** Stars or unstars a preset and follows up in the lists; false (status set) when the
        stars could not change. */
    bool setStar (const juce::File& preset, bool starred);
    /** Re-reads the stars other instances may have changed and shows them in every view. */
    void followStoredStars();
    /** Rebuilds the Favorites or Search view once the current event is done (refreshView). */
    void refreshViewSoon();
    void refreshView() override;
    void runSearch();
    void clearSearch();
    juce::String getSearchStatusText() const;

    //==============================================================================
    // Drops on the folder list (BrowserFavourites.cpp)
    void handleFolderListDrop (const juce::String& description, int row);

    //==============================================================================
    // Tags (BrowserTags.cpp)
    /** The preset's own tags and the bank's most used ones, as the tags menu lists them. */
    TagsMenu::Menu buildTagsMenuItems (const juce::File& preset) const;
    /** Adds the tag when the preset lacks it (ignoring case), else removes it, and writes the
        file at once. */
    void toggleTag (const juce::File& preset, const juce::String& tag);
    /** TAGS: the menu for the selected preset, below the button. */
    void tagsButtonClicked();
    /** The menu for a preset at a mouse event (the preset menu's "Tags"). */
    void showTagsMenu (const juce::File& preset, const juce::MouseEvent&);
    /** "New tag..." and "More tags..." open the details panel; a tag is ticked or unticked. */
    void applyTagsMenuChoice (const juce::File& preset, const juce::StringArray& menuTags, int id);

    //==============================================================================
    // Context menus (BrowserContextMenus.cpp)
    /** What the preset menu keeps from the moment it opens. */
    struct PresetMenuTarget
    {
        juce::File file;   // the clicked preset; empty without a valid row
        juce::File folder; // where "Reveal" goes without a row: the bank root, or the view's folder
        bool valid = false;
    };

    PresetMenuTarget getPresetMenuTarget (int row) const;
    std::vector<InlineMenu::Item> buildPresetMenuItems (const PresetMenuTarget&) const;
    void showPresetMenu (int row, const juce::MouseEvent&);
    void handlePresetMenuResult (const PresetMenuTarget&, const juce::MouseEvent&, int id);
    /** The folder menu of a row (-1: the empty area); folder is set to the row's folder when it
        can be renamed or deleted. */
    std::vector<InlineMenu::Item> buildFolderMenuItems (int row, juce::File& folder) const;
    void showFolderMenu (int row, const juce::MouseEvent&);
    void handleFolderMenuResult (const juce::File& folder, bool viewRow, int id);
    /** Shows items in the editor's in-panel menu at the event; false without an editor. */
    bool showInlineMenu (const juce::MouseEvent&, std::vector<InlineMenu::Item>, std::function<void (int)> onResult);
    /** Where a follow-up menu opens: where the last in-panel menu row was chosen, in the
        event component's coordinates, else the event's own position. */
    juce::Point<int> getMenuAnchor (const juce::MouseEvent&) const;
    /** Opens the folder of a preset, or a folder, of the bank in the file manager. */
    void revealInFileManager (const juce::File& target);
    void backgroundClicked (const juce::MouseEvent&) override;

    //==============================================================================
    // Hover hints (BrowserHints.cpp)
    /** Recomputes the strip's hint for what the mouse is over; repaints when it changed. */
    void updateHoverHint();
    /** The hint for a point of the browser: a preset row's own hint, else (help on) the hint
        of the control there. */
    StatusMessage getHoverHintAt (juce::Point<int> position);
    HoverHints::Control getControlAt (juce::Point<int> position);
    /** Recomputes the SavePanel's hint for the field under the mouse. */
    void updateSavePanelHint();
    /** The SavePanel's hint for a point of the panel (help on), else empty. */
    juce::String getSavePanelHintAt (juce::Point<int> panelPosition);

    //==============================================================================
    // Loading and stepping (BrowserLoading.cpp)
    void loadPresetAtRow (int row, bool closeAfter);
    /** Makes the preset of a row, read into the snapshot, the loaded one. */
    void applyPresetAtRow (int row, const PresetSnapshot&, bool closeAfter);
    /** Steps to the previous or next preset that can be read, passing over those that cannot
        (and saying so). */
    void stepPreset (int delta) override;
    void walkBank (int delta);
    void rememberNeighbours (int row);
    juce::String getStepContextKey() const;
    /** Every preset of the bank in folder-list order, as the last rescan found it: a click in
        the folder view needs it to record the neighbours, and a big bank has many folders. */
    juce::Array<juce::File> collectAllPresets() const;
    bool selectFolderOfFile (const juce::File& file);
    bool selectPresetFile (const juce::File& file);
    juce::String getViewName() const;
    static bool isDefaultPresetFile (const juce::String& path);
    static StatusMessage describeLoadFailure (const juce::File& file, const juce::String& what);
    bool isOnStar (int row, const juce::MouseEvent&) const;
    /** The star square of a preset row of this height, in row coordinates. */
    static juce::Rectangle<int> getStarBox (int rowHeight);
    /** The processor's loaded preset, copied under its lock. */
    juce::File getLoadedPresetPath() const;
    /** What a step needs to know of the last load and the current view. */
    StepRules::StepState getStepState() const;

    //==============================================================================
    // Keyboard (BrowserKeys.cpp)
    bool handleKey (const juce::KeyPress&, juce::Component* originator);
    void focusPresetList (bool selectFirst);
    /** The folder list takes the keys with the current view's row selected when none is; the
        folder is then what DELETE acts on. */
    void focusFolderList();
    /** Tab and Shift+Tab: the search box, the folder list and the preset list, in a ring. */
    void moveKeyboardFocusAround (juce::Component* from, bool forwards);
    /** Keys an open panel keeps from the lists: arrows, paging, Return, Delete, Backspace and
        the save shortcuts. */
    static bool isKeyHeldByPanel (const juce::KeyPress&);

    //==============================================================================
    // Writing to the bank. The file work is BankWrites; these methods gather what it needs,
    // show its answer and follow it up. BrowserPanels.cpp (warning panel, scrim, selection),
    // BrowserSave.cpp, BrowserRename.cpp (rename, new folder, the strip as a button),
    // BrowserDelete.cpp, BrowserMove.cpp, BrowserDetails.cpp (description and tags, the
    // startup Default).
    void showWarning (const juce::String& text, std::function<void()> action);
    void renderBackdrop (bool show);
    void selectLoadedPreset();

    void openSavePanel (bool saveAs);
    void resetSavePanel();
    void fillNameFromLoadedPreset();
    void confirmSave (bool saveAs);
    void savePreset (const juce::String& name, const juce::String& description, const juce::String& tagsText, bool saveAs);
    bool checkDescription (const juce::String& text);
    bool checkTags (const juce::String& text);

    void openRenamePanel();
    void applyRename (const BankWrites::RenameRecord&);
    void openRenameFolderPanel (const juce::File& folder);
    void openNewFolderPanel();
    void applyFolderPanel();
    bool isOverDescriptionStrip (juce::Point<int> position) const;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void deleteClicked();
    void deletePreset (const juce::File& file);
    void confirmDeleteFolder (const juce::File& folder);
    void deleteFolder (const juce::File& folder);

    /** destinationIndex indexes folderPaths (0 the bank root); one outside it answers that
        the folder is no longer in the bank. */
    void movePreset (const juce::String& sourcePath, int destinationIndex);
    void moveFolder (const juce::String& sourcePath, int destinationIndex);

    void saveStartupDefault();
    void openEditDetailsPanel();
    void applyDetails (const juce::File& file);

    /** Lengths are designed at this width and scale with it. */
    static constexpr float designWidth = 720.0f;

    //==============================================================================
    /** The editor window holding the browser, found by walking up the parents. */
    juce::Component* findEditor() const;

    //==============================================================================
    // Members, in construction order.
    // onPresetLoaded, onPresetRenamed, onMessage and currentName: BankBrowserBase.

    BrowserLAF browserLaf;
    PluginProcessor* processor = nullptr;
    CatListBox folderList { "cats" };
    BrowserListBox presetList { "files", this };
    CatModel folderModel;
    HoldToMenu presetHold, folderHold;
    juce::TextButton newFolderButton { "NEW FOLDER" }, saveButton { "SAVE" }, saveAsButton { "SAVE AS" },
                     renameButton { "RENAME" }, deleteButton { "DELETE" }, closeButton { "CLOSE" };

    juce::Array<juce::File> folderPaths;
    juce::Array<juce::File> presetPaths;
    int selectedFolderIndex = 0;
    /** The folder view lists a folder that may not be read: its empty list says nothing. */
    bool selectedFolderUnreadable = false;
    int view = folderView;
    juce::StringArray starredPaths;
    bool bankHasEntries = false;
    juce::String previousNeighbour, nextNeighbour;
    juce::String neighbourKey;
    const juce::Array<juce::File>* walkList = nullptr;
    StatusMessage detailsText;
    StatusMessage statusText;
    /** Millisecond-counter time the status expires; 0 = no status. */
    juce::uint32 statusDeadline = 0;
    StatusMessage hoverHint;
    PresetHintCache hintCache;
    StripLayoutCache stripLayout { &VXBankBrowser::layoutStripText };
    int tickCount = 0;
    std::shared_ptr<const BankIndex> index;
    /** What the browser itself removed since the installed index, and the generation that
        counts the browser's own changes to the bank. */
    OwnBankChanges ownChanges;

    SearchEditor searchBox;
    juce::TextButton tagsButton { "TAGS" };
    GlyphFitLAF starLaf;
    juce::TextButton starButton { juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85")) };
    juce::Label searchCountLabel;
    bool favouritesOnly = false;
    int searchMatchCount = 0;
    SavePanel savePanel;
    SaveScrim scrim;
    OutsideCatcher outsideCatcher { *this };
    bool editingDetails = false, folderPanelOpen = false;
    juce::String renameFolderPath, newFolderParent;
    WarningInlinePanel warningPanel;
    bool folderListActive = false;
    int dragHoverRow = -1;
    juce::int64 lastFingerprint = 0;
    /** Re-reads of the lists so far, and how many there had been when the running index pass
        started: a pass older than the lists has nothing to announce. */
    int rescanCount = 0, rescansAtPassStart = 0;
    /** The folders and presets the last rescan found. */
    BankListing bankListing;
    FingerprintThread indexThread;

private:
    /** The constructor's table of handlers (BrowserHandlers.cpp). */
    void installHandlers();
    /** The selected row's full path, or empty. */
    juce::String getSelectedPresetPath() const;
    /** Selects the last row whose path equals path (exact match preferred). */
    void reselectPresetPath (const juce::String& path);
    /** A preset dropped on the Favorites row. */
    void starDroppedPreset (const juce::String& description, const BankDragSource& source);
    std::function<void (int)> makeTagsMenuHandler (const juce::File& preset, const juce::StringArray& menuTags);
    /** Tells of the presets a step passed over because they could not be read (BrowserLoading.cpp). */
    void reportSkipped (const juce::Array<juce::File>& skipped);
    /** The first candidate whose file reads as a preset, read into snapshot, or -1; the files
        that did not read are added to skipped. */
    static int firstReadable (const std::vector<int>& candidates, const juce::Array<juce::File>& files,
                              PresetSnapshot& snapshot, juce::Array<juce::File>& skipped);

    // Shared by the writing operations (BrowserPanels.cpp).
    /** The warning panel when it shows, else the SavePanel when it shows, else null. */
    juce::Component* getOpenPanel();
    void keepScrimBehindOpenPanel();
    /** Brings a panel to the front with the scrim directly behind it. */
    void bringToFront (juce::Component& panel);
    /** Shows the configured SavePanel in front with the keyboard focus in one of its fields. */
    void showSavePanel (juce::Component& focusTarget);
    /** The description and tags fields from a preset, and their counters. */
    void fillDetailsFields (const PresetSnapshot&);
    /** The loaded-preset record and the record of the browser's own changes after a write. */
    void followUp (const BankWrites::Outcome&);
    /** Lists a folder and selects its row. */
    void showFolder (const juce::File& folder);
    juce::File getFolderAt (int folderIndex) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VXBankBrowser)
};

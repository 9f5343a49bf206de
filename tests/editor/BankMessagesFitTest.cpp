// Every message the preset bank writes, read whole where it shows: in the help bar of the
// smallest window (285 x 577) while the browser is closed, and in the browser's strip at the
// smallest widened window while it is open. Names as long as the rules allow are shortened in
// the middle instead, never the message's own words, and never set below 9 pixels nor let the
// help bar cover the buttons above it. Measured with the product's own typeface and text
// layout; pictures of the longest ones in both themes at both sizes, for a look by eye.
#include "bank/FavouritesTexts.h"
#include "bank/StepRules.h"
#include "bank/TagsMenu.h"
#include "bank/VXBankBar.h"
#include "bank/VXBankBrowser.h"
#include "bank/BankWrites.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SavePlanning.h"
#include "core/storage/StoreLock.h"
#include "core/ParameterIds.h"
#include "core/storage/TextRules.h"
#include "core/storage/WriteFailures.h"
#include "core/storage/AtomicFileWriter.h"
#include "editor/TextFitting.h"
#include "platform/DiskNames.h"
#include "support/ComponentSearch.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

#include <functional>

namespace
{
    // A long name as users write them, and the folder it lives in.
    const juce::String name = "Lead Vocal Bus Glue - Slow Attack (v2)";
    const juce::String other = "Lead Vocal Bus Glue - Fast Attack (v3)";
    const juce::String folder = "Mix Bus Chains 2024";

    /** A name in quotes, marked as the bank marks the names it puts into its messages. */
    StatusMessage q (const juce::String& text) { return StatusMessage::ofQuotedName (text); }
    /** A name in quotes in a message of the storage layer, which marks nothing. */
    juce::String plainQuoted (const juce::String& text) { return storage::quoted (text); }

    juce::Array<juce::File> presetsNamed (int count, const juce::String& stem = name)
    {
        juce::Array<juce::File> files;
        for (int i = 0; i < count; ++i)
            files.add (storage::getBankRoot().getChildFile (folder).getChildFile (stem + " " + juce::String (i) + ".HalvessaPreset"));
        return files;
    }

    /** The long name in the long folder, named in Latin-1 by another system: the longest of
        the messages that say a name is not UTF-8. */
    juce::File presetInFolderNotUtf8()
    {
        const auto folderBytes = folder.toStdString() + "\xe9\xe9";
        return storage::getBankRoot().getChildFile (Platform::nameFromDisk (folderBytes.c_str())).getChildFile (name + ".HalvessaPreset");
    }

    /** A path as long as a user's settings file's: /home/<a long user name>/.config/... */
    juce::File longPath()
    {
        return juce::File ("/home/margarethe-vandenberghe/.config/Corvath/Halvessa/Settings/Halvessa_Globals.settings");
    }

    /** The longest description a preset may carry, of wide letters: what a load shows. */
    juce::String longestDescription()
    {
        juce::String text;
        while (text.length() + 5 <= storage::TextLimits::maxDescriptionCharacters)
            text << "WMWM ";
        return text.trimEnd();
    }

    struct MessageCase
    {
        const char* name;
        std::function<StatusMessage()> text;

        friend void PrintTo (const MessageCase& c, std::ostream* out) { *out << c.name; }
    };

    /** Every message text of the bank, from the texts and helpers that write them where they
        are reachable, with the long name above wherever a message names a preset or folder. */
    std::vector<MessageCase> bankMessages()
    {
        return {
            // Loading and stepping
            { "Description", [] { return longestDescription(); } },
            { "LoadFailureGone", [] { return VXBankBrowser::describeLoadFailure ({}, "nothing loaded"); } },
            { "LoadFailureUnreadable", [] { return juce::String ("Could not read that file."); } },
            { "ViewEmpty", [] { return juce::String ("Favorites is empty. Pick a folder."); } },
            { "NoneReadableOne", [] { return StepRules::describeNoneReadable (presetsNamed (1), true); } },
            { "NoneReadableOther", [] { return StepRules::describeNoneReadable (presetsNamed (3), true); } },
            { "SkippedOne", [] { return StepRules::describeSkipped (presetsNamed (1)); } },
            { "SkippedMany", [] { return StepRules::describeSkipped (presetsNamed (12)); } },
            { "BankEmpty", [] { return juce::String ("The bank has no presets."); } },
            { "LoadNameNotUtf8", [] { return VXBankBrowser::describeLoadFailure (presetInFolderNotUtf8(), "nothing loaded"); } },
            { "SkippedNameNotUtf8", [] { return StepRules::describeSkipped ({ presetInFolderNotUtf8() }); } },
            { "OnlyDefault", [] { return juce::String ("Only the Default is in the bank."); } },
            // Polling and the lists
            { "BankChanged", [] { return juce::String (VXBankBrowser::bankChangedText); } },
            { "UnreadableFolder", [] { return juce::String (VXBankBrowser::unreadableFolderText); } },
            { "ReadProtectedPreset", [] { return juce::String (VXBankBrowser::readProtectedPresetText); } },
            // Stars
            { "Starred", [] { return q (name) + " starred."; } },
            { "CannotBeStarred", [] {
                  StatusMessage error;
                  storage::toggleFavourite (juce::File ("/tmp").getChildFile (name + ".HalvessaPreset"), error);
                  return error; } },
            { "FavouritesNotSaved", [] { return storage::getFavouritesSaveErrorText ("the disk is full"); } },
            { "StarNameNotUtf8", [] {
                  StatusMessage error;
                  storage::toggleFavourite (presetInFolderNotUtf8(), error);
                  return error; } },
            { "FolderCannotBeFavourite", [] { return juce::String (FavouritesTexts::folderCannotBeFavourite); } },
            { "SearchIsNotAPlace", [] { return juce::String (FavouritesTexts::searchIsNotAPlace); } },
            { "DropGone", [] { return FavouritesTexts::describeGone (name); } },
            { "DropAlreadyFavourite", [] { return FavouritesTexts::describeAlreadyFavourite (name); } },
            { "DropNowFavourite", [] { return FavouritesTexts::describeNowFavourite (name); } },
            // Tags
            { "TagToggled", [] { return TagsMenu::describeToggle ("analog warmth", true, name); } },
            { "TagsSelectFirst", [] { return juce::String (TagsMenu::selectPresetFirstText); } },
            { "TagsNotWritten", [] { return TagsMenu::describeWriteFailure (name, "the disk is full"); } },
            { "TagWithHash", [] { return storage::capitaliseFirst (storage::validateTag ("#warm")); } },
            { "TagTooMany", [] { return storage::capitaliseFirst (storage::validateTagList ("a,b,c,d,e,f,g,h,i,j,k,l,m")); } },
            { "DescriptionTooLong", [] { return storage::capitaliseFirst (storage::describeDescriptionOverflow (longestDescription() + longestDescription())); } },
            // Save and Save As
            { "Saved", [] { return "Saved " + StatusMessage::ofName (name); } },
            { "NothingLoaded", [] { return juce::String ("Nothing loaded to overwrite. Use SAVE AS (or load a preset first)."); } },
            { "NothingLoadedRestored", [] { return juce::String ("There is nothing loaded to overwrite any more (the host restored this session's state). Use SAVE AS."); } },
            { "SaveIntoView", [] { return "Pick a folder on the left to save into; Favorites is a view, not a folder. SAVE (overwrite the loaded preset) still works from here."; } },
            { "LoadedFolderGone", [] { return storage::describeMissingLoadedPreset (storage::getBankRoot().getChildFile (folder).getChildFile (name + ".HalvessaPreset")); } },
            { "PresetLocked", [] { return plainQuoted (name) + " is locked (read-only). Unlock it, then save again."; } },
            { "RenameOverwrites", [] { return "Renaming to " + plainQuoted (other) + " would overwrite an existing preset. Rename or delete it first."; } },
            { "ChangedOnDisk", [] { return juce::String ("Changed on disk since you loaded it (another instance, or the file manager). Reload it, or use SAVE AS."); } },
            { "SavedRenameFailed", [] { return "Saved, but could not rename the file to " + q (other) + " (something took that name, or permissions). The name will follow on the next save. Its star DID NOT FOLLOW the new name: the favorites list could not be saved."; } },
            { "TemporaryName", [] { return storage::capitaliseFirst (storage::validatePresetName (name + "_temp1f")); } },
            { "NameTooLong", [] { return storage::capitaliseFirst (storage::validatePresetName (juce::String::repeatedString ("x", 300))); } },
            // Rename, new folder, details, the startup Default
            { "RenameFolderGone", [] { return "The folder that held " + q (name) + " was renamed, moved or deleted outside Halvessa. Halvessa does not guess which folder it became. Nothing was renamed - close this, find the preset in the browser and rename it there."; } },
            { "RenameChangedOnDisk", [] { return q (name) + " changed on disk since you opened RENAME (another instance, or the file manager). Nothing was renamed - close this and reopen RENAME to work from the current contents."; } },
            { "RenamedContentsOld", [] { return "Renamed to " + StatusMessage::ofName (other) + ", but could not update the file's contents - its description and tags are still the old ones. Its star DID NOT FOLLOW: the favorites list could not be saved."; } },
            { "RenameDefault", [] { return q ("Default") + " is the startup preset and cannot be renamed. Every new instance looks for it by that name."; } },
            { "RenameView", [] { return juce::String ("Favorites is a view, not a folder. Click a preset to rename it, or pick a folder on the left."); } },
            { "NewFolderInView", [] { return juce::String ("Pick a folder on the left first; Favorites is a view, not a place a folder can go inside."); } },
            { "FolderReady", [] { return "Folder " + q (folder) + " ready; Save will put presets in it."; } },
            { "StartupDefaultSaved", [] { return juce::String ("Saved as the startup default (in the bank root); every new insert of Halvessa starts here. Save over it again to change it."); } },
            { "DetailsSelectFirst", [] { return juce::String ("Select a preset first, then EDIT DESCRIPTION AND TAGS."); } },
            // Delete and move
            { "DeleteDefault", [] { return q ("Default") + " is the startup preset and cannot be deleted here. Save over it to change what a new instance starts with."; } },
            { "DeleteGone", [] { return q (name) + " is already gone (deleted or moved outside Halvessa). It was NOT moved to the Trash."; } },
            { "DeletedStarsKept", [] { return "Deleted (moved to the Trash). You can put them back from the Trash. Its stars are still listed: the favorites list could not be saved."; } },
            { "NotInBank", [] { return q (name) + " is not a plain preset or folder inside the bank (a link, or a place outside it). Nothing was changed."; } },
            { "MovedStarLost", [] { return "Moved " + q (name) + " to " + q (folder) + ". ITS STAR DID NOT FOLLOW: that folder's name holds a character the favorites list cannot store. Rename the folder and star it again."; } },
            { "WriteNameNotUtf8", [] { return BankWrites::describeNamesNotUtf8 ({ presetInFolderNotUtf8() }, BankWrites::NotDone::deleted); } },
            { "MoveTaken", [] { return q (folder) + " already has a folder called " + q (other) + ". Rename one of them first; nothing was moved."; } },
            // Writes the disk refused, with the longest reasons
            { "WriteFailed", [] { return "Could not write " + q (name) + ": " + storage::WriteFailureTexts::lockedFolder + ". Nothing was changed."; } },
            { "DetailsNotWritten", [] { return "Could not update the description and tags of " + q (name) + ": " + storage::WriteFailureTexts::lockedFolder + "."; } },
            { "StartupDefaultNotWritten", [] { return "Could not write the startup default: " + juce::String (storage::WriteFailureTexts::folderInPlace) + "."; } },
            { "FolderNotCreated", [] { return "Could not create folder " + q (name) + ": " + storage::WriteFailureTexts::lockedFolder + "."; } },
            { "StarNotSaved", [] { return storage::getFavouritesSaveErrorText (storage::describeStoreBusy (storage::StoreLock::Store::settings)); } },
            // The editor's own: the Default at start-up and the switches of its menu
            { "DefaultNotWritten", [] { return storage::describeDefaultWriteProblem (longPath(), storage::describeStoreBusy (storage::StoreLock::Store::bank)); } },
            { "DefaultUnreadable", [] { return "Could not read the Default preset " + q (longPath().getFullPathName()) + ": it is damaged or not a preset."; } },
            { "SwitchNotSaved", [] { return storage::describeNotSaved ("Show Tooltips: OFF", longPath(), storage::describeStoreBusy (storage::StoreLock::Store::settings)); } },
            { "LabelsNotSaved", [] { return storage::describeNotSaved ("Show Labels: OFF", longPath(), storage::WriteFailureTexts::lockedFolder); } },
        };
    }

    /** The smallest text that reads: a font height (ascent + descent, one line of the layout)
        of 9 pixels at the smallest window, 285 x 577, whose open browser is 706 pixels wide. */
    constexpr float smallestReadablePx = 9.0f;

    float heightOf (const juce::String& text, const juce::Font& font, float width)
    {
        return TextFitting::layoutWrappedText (text, font, width, juce::Colours::white, juce::Justification::topLeft).getHeight();
    }

    /** Halfway down the row of buttons (Phase to Copy) just above the help bar, in the editor. */
    float buttonsMiddle (PluginEditor& editor)
    {
        auto* phase = ComponentSearch::findChild (editor.panel, ParameterIds::phaseFlip);
        return phase == nullptr ? 0.0f
                                : (float) editor.getLocalArea (phase->getParentComponent(), phase->getBounds()).getCentreY();
    }

    juce::Font fontOf (const juce::TextLayout& layout)
    {
        return layout.getNumLines() > 0 && layout.getLine (0).runs.size() > 0 ? layout.getLine (0).runs.getFirst()->font
                                                                                : juce::Font();
    }

}

/** An editor with the product's bank, at a panel width. */
class EditorWithBank : public EditorTest::EditorFixture
{
protected:
    std::unique_ptr<PluginEditor> openAt (int width)
    {
        setStoredWidth (juce::String (width));
        auto editor = openEditorWithBank();
        browser = dynamic_cast<VXBankBrowser*> (editor->bankBrowser.get());
        bar = dynamic_cast<VXBankBar*> (editor->bankBar.get());
        return editor;
    }

    VXBankBrowser* browser = nullptr;
    VXBankBar* bar = nullptr;
};

namespace
{
    class BankMessagesFit : public EditorWithBank, public ::testing::WithParamInterface<MessageCase> {};
}

TEST_P (BankMessagesFit, WholeInTheHelpBarOfTheSmallestWindow)
{
    const auto text = GetParam().text();
    ASSERT_TRUE (text.isNotEmpty());
    auto editor = openAt (285);
    ASSERT_EQ (editor->getHeight(), 577);
    ASSERT_NE (browser, nullptr);

    browser->setStatus (text);   // the browser is closed: the help bar says it
    ASSERT_EQ (editor->helpText, text);

    // Its own words read whole. A name in it gives way, in the middle, only where the whole
    // message would cover more than the lower half of the buttons above the bar.
    const auto& shown = editor->helpTextShown;
    const auto area = editor->helpTextArea;
    if (shown != text)
    {
        const auto marked = text.getName();
        ASSERT_TRUE (marked.isNotEmpty()) << "only a name is shortened: " << shown;
        EXPECT_TRUE (shown.startsWith (text.getText().upToFirstOccurrenceOf (marked, false, false))) << shown;
        EXPECT_TRUE (shown.endsWith (text.getText().fromLastOccurrenceOf (marked, false, false))) << shown;
        EXPECT_TRUE (shown.containsChar (StatusMessage::ellipsis)) << shown;
        const auto wholeBarTop = editor->getHelpBarArea().getY() - (heightOf (text, editor->helpFont, area.getWidth()) - area.getHeight());
        EXPECT_LT (wholeBarTop, buttonsMiddle (*editor)) << "whole, it would have covered the buttons";
        EXPECT_GE (editor->getHelpBarArea().getY(), buttonsMiddle (*editor));
    }

    EXPECT_EQ (TextFitting::shortenTextToFit (shown, editor->helpFont, area, juce::Justification::topLeft), shown) << "no word cut";
    const auto layout = TextFitting::layoutWrappedText (shown, editor->helpFont, area.getWidth(), juce::Colours::white,
                                                        juce::Justification::topLeft);
    EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f) << layout.getNumLines() << " lines";
    EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f);
    EXPECT_TRUE (editor->getHelpBarArea().contains (area)) << "the text sits on the bar";
    EXPECT_GE (editor->getHelpBarArea().getY(), (float) bar->getBottom()) << "the bar stays below the preset bar";
    EXPECT_GE (fontOf (layout).getHeight(), editor->helpFontHeight - 0.01f) << "at the help bar's own size";
}

TEST_P (BankMessagesFit, WholeInTheStripOfTheOpenBrowserAtTheSmallestWindow)
{
    const auto text = GetParam().text();
    auto editor = openAt (285);
    bar->onOpenBrowser();
    ASSERT_TRUE (browser->isVisible());
    ASSERT_EQ (editor->getHeight(), 577);

    browser->setStatus (text);
    ASSERT_EQ (browser->getStripText(), text);

    const auto scale = (float) browser->getWidth() / VXBankBrowser::designWidth;
    const auto area = browser->getStripTextArea (browser->getLocalBounds(), scale).toFloat();
    EXPECT_EQ (VXBankBrowser::fitStripText (text, area, scale).text, text.getText()) << "nothing cut";
    const auto layout = VXBankBrowser::layoutStripText (text, area, scale, juce::Colours::white);
    EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f) << layout.getNumLines() << " lines";
    EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f);
    // Two lines at the strip's size hold most messages; the longest are set smaller, never
    // below what reads on screen.
    EXPECT_GE (fontOf (layout).getHeight(), smallestReadablePx);
}

INSTANTIATE_TEST_SUITE_P (EveryBankMessage, BankMessagesFit, ::testing::ValuesIn (bankMessages()),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct LongName
{
    const char* title;
    juce::String name;

    friend void PrintTo (const LongName& n, std::ostream* out) { *out << n.title; }
};

struct NamingMessage
{
    const char* title;
    std::function<StatusMessage (const juce::String& name)> text;
    /** Its own words fit above the row of buttons; a long fixed text may grow past it. */
    bool wordsFitAboveTheButtons = true;

    friend void PrintTo (const NamingMessage& m, std::ostream* out) { *out << m.title; }
};

namespace
{
    /** Names as long as the name rules allow (227 bytes): words, one word with nowhere to
        wrap, and Japanese (75 characters of 3 bytes, no blanks either). */
    std::vector<LongName> longestNames()
    {
        return { { "Words", juce::String::repeatedString ("Lead Vocal Bus Glue ", 12).substring (0, 227).trim() },
                 { "OneWord", juce::String::repeatedString ("Lead_Vocal_Bus_Glue_", 12).substring (0, 227) },
                 { "Japanese", juce::String::repeatedString (TestHelpers::utf8 ("夜明けのボーカルバス"), 7)
                                   + TestHelpers::utf8 ("温かい声の") } };
    }

    juce::File presetFile (const juce::String& stem)
    {
        return storage::getBankRoot().getChildFile (folder).getChildFile (stem + ".HalvessaPreset");
    }

    /** Messages that name a preset, from the helpers that write them where they are reachable. */
    std::vector<NamingMessage> namingMessages()
    {
        return {
            { "Saved", [] (const juce::String& n) { return "Saved " + StatusMessage::ofName (n); } },
            { "SkippedOne", [] (const juce::String& n) { return StepRules::describeSkipped ({ presetFile (n) }); } },
            { "NoneReadableOne", [] (const juce::String& n) { return StepRules::describeNoneReadable ({ presetFile (n) }, true); } },
            { "Starred", [] (const juce::String& n) { return q (n) + " starred."; } },
            { "DropNowFavourite", [] (const juce::String& n) { return FavouritesTexts::describeNowFavourite (n); } },
            { "TagToggled", [] (const juce::String& n) { return TagsMenu::describeToggle ("analog warmth", true, n); } },
            { "RenamedContentsOld", [] (const juce::String& n) {
                  return "Renamed to " + StatusMessage::ofName (n) + ", but could not update the file's contents - its description "
                         "and tags are still the old ones. Its star DID NOT FOLLOW: the favorites list could not be saved."; },
              false },
        };
    }
}

class LongestNamesInMessages : public EditorWithBank, public ::testing::WithParamInterface<std::tuple<NamingMessage, LongName>>
{
protected:
    /** The message, and its words before and after the name. */
    void makeMessage()
    {
        const auto& longest = std::get<1> (GetParam()).name;
        ASSERT_EQ (storage::validatePresetName (longest), "") << "a name the rules allow";
        message = std::get<0> (GetParam()).text (longest);
        ASSERT_GT (message.getNameLength(), 0) << "the message marks the name";
        before = message.getText().upToFirstOccurrenceOf (longest, false, false);
        after = message.getText().fromLastOccurrenceOf (longest, false, false);
    }

    /** The message's own words whole around the name, which is whole too or shortened. */
    void expectWordsWhole (const juce::String& shown)
    {
        EXPECT_TRUE (shown.startsWith (before)) << shown;
        EXPECT_TRUE (shown.endsWith (after)) << shown;
        if (shown != message.getText())
        {
            EXPECT_TRUE (shown.containsChar (StatusMessage::ellipsis)) << shown;
            EXPECT_LT (shown.length(), message.getText().length());
        }
    }

    StatusMessage message;
    juce::String before, after;
};

TEST_P (LongestNamesInMessages, AreShortenedInTheMiddleBeforeTheHelpBarCoversTheButtonsAboveIt)
{
    ASSERT_NO_FATAL_FAILURE (makeMessage());
    for (const auto width : { 285, 570 })
    {
        SCOPED_TRACE (width);
        auto editor = openAt (width);
        browser->setStatus (message);
        EXPECT_EQ (editor->helpText, message) << "the message itself is kept whole";

        const auto& shown = editor->helpTextShown;
        expectWordsWhole (shown);
        const auto area = editor->helpTextArea;
        const auto layout = TextFitting::layoutWrappedText (shown, editor->helpFont, area.getWidth(), juce::Colours::white,
                                                            juce::Justification::topLeft);
        EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f);
        EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f) << "nothing runs past the bar";

        ASSERT_GT (buttonsMiddle (*editor), 0.0f);
        if (std::get<0> (GetParam()).wordsFitAboveTheButtons)
        {
            EXPECT_GE (editor->getHelpBarArea().getY(), buttonsMiddle (*editor)) << "the buttons above the bar show at least their upper half";
        }
        else
        {
            // Its own words reach past the buttons anyway: the name adds no more than a line.
            const auto shortest = TextFitting::layoutWrappedText (message.withNameShortenedTo (TextFitting::shortestNameKept),
                                                                  editor->helpFont, area.getWidth(), juce::Colours::white,
                                                                  juce::Justification::topLeft);
            EXPECT_LE (layout.getHeight(), shortest.getHeight() + editor->helpFont.getHeight() + 0.01f);
        }
    }
}

TEST_P (LongestNamesInMessages, AreShortenedInTheMiddleWhenTheyWouldNeedTheStripSetBelowNinePixels)
{
    ASSERT_NO_FATAL_FAILURE (makeMessage());
    auto editor = openAt (285);
    bar->onOpenBrowser();
    ASSERT_TRUE (browser->isVisible());
    ASSERT_EQ (editor->getHeight(), 577);

    browser->setStatus (message);
    const auto scale = (float) browser->getWidth() / VXBankBrowser::designWidth;
    const auto area = browser->getStripTextArea (browser->getLocalBounds(), scale).toFloat();
    const auto fitted = VXBankBrowser::fitStripText (browser->getStripText(), area, scale);
    EXPECT_GE (fitted.fontHeight, smallestReadablePx);
    expectWordsWhole (fitted.text);

    const auto layout = VXBankBrowser::layoutStripText (browser->getStripText(), area, scale, juce::Colours::white);
    EXPECT_GE (fontOf (layout).getHeight(), smallestReadablePx);
    EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f);
    EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f) << "nothing runs past the strip";
}

INSTANTIATE_TEST_SUITE_P (EveryNamingMessage, LongestNamesInMessages,
                          ::testing::Combine (::testing::ValuesIn (namingMessages()), ::testing::ValuesIn (longestNames())),
                          [] (const auto& pair) { return std::string (std::get<0> (pair.param).title) + std::get<1> (pair.param).title; });

//==============================================================================
struct MessageShot
{
    const char* themeName;
    int globalTheme;
    int width;

    friend void PrintTo (const MessageShot& shot, std::ostream* out) { *out << shot.themeName << " " << shot.width; }
};

class BankMessageScreenshots : public EditorTest::EditorFixture, public ::testing::WithParamInterface<MessageShot>
{
};

TEST_P (BankMessageScreenshots, TheLongestMessagesInTheHelpBarAndTheStrip)
{
    const auto c = GetParam();
    storage::setGlobalTheme (c.globalTheme);
    setStoredWidth (juce::String (c.width));
    auto editor = openEditorWithBank();
    auto* browser = dynamic_cast<VXBankBrowser*> (editor->bankBrowser.get());
    auto* bar = dynamic_cast<VXBankBar*> (editor->bankBar.get());
    ASSERT_NE (browser, nullptr);
    tick (*editor, PluginEditor::stateTimerId);
    const auto suffix = juce::String (c.themeName) + "-" + juce::String (c.width) + "x" + juce::String (editor->getHeight());

    const juce::String stepMessage = StepRules::describeNoneReadable (presetsNamed (3), true);
    browser->setStatus (stepMessage);
    const auto stepBar = editor->getHelpBarArea();
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-step-message-" + suffix).existsAsFile());

    const juce::String longest = "The folder that held " + q (name) + " was renamed, moved or deleted outside Halvessa. Halvessa does not "
                                 "guess which folder it became. Nothing was renamed - close this, find the preset in the browser and rename it there.";
    browser->setStatus (longest);
    EXPECT_LT (editor->getHelpBarArea().getY(), stepBar.getY()) << "a longer message grows the bar upwards";
    EXPECT_EQ (editor->getHelpBarArea().getBottom(), stepBar.getBottom()) << "from the same bottom edge";
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-longest-message-" + suffix).existsAsFile());

    // The longest names the rules allow: the name shortened in the middle, the words whole.
    const auto names = longestNames();
    const auto savedLongest = "Saved " + StatusMessage::ofName (names[1].name);
    const auto skippedLongest = StepRules::describeSkipped ({ presetFile (names[0].name) });
    browser->setStatus (savedLongest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-saved-longest-name-" + suffix).existsAsFile());
    browser->setStatus (skippedLongest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-skipped-longest-name-" + suffix).existsAsFile());

    bar->onOpenBrowser();
    ASSERT_TRUE (browser->isVisible());
    const auto widened = juce::String (c.themeName) + "-" + juce::String (editor->getWidth()) + "x" + juce::String (editor->getHeight());
    browser->setStatus (longest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "browser-strip-longest-message-" + widened).existsAsFile());
    browser->setStatus (stepMessage);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "browser-strip-step-message-" + widened).existsAsFile());
    browser->setStatus (savedLongest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "browser-strip-saved-longest-name-" + widened).existsAsFile());
    browser->setStatus (skippedLongest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "browser-strip-skipped-longest-name-" + widened).existsAsFile());
    storage::setGlobalTheme (0);
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, BankMessageScreenshots, ::testing::Values (
    MessageShot { "sand-dune", 1, 285 }, MessageShot { "sand-dune", 1, 570 },
    MessageShot { "black-sand", 0, 285 }, MessageShot { "black-sand", 0, 570 }),
    [] (const auto& info) { return juce::String (info.param.themeName).removeCharacters ("-").toStdString()
                                   + std::to_string (info.param.width); });

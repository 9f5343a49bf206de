// Every message the preset bank and the storage layer write, read whole where it shows: in the
// help bar while the browser is closed (below the row of buttons, or over the meter window when
// it needs more room), at the smallest window (285 x 577), the standalone app's (293 x 641 with
// the panel in its own shape) and twice the smallest, and in the browser's strip at the
// smallest widened window while it is open. No message covers a control or runs past its box.
// Names as long as the rules allow are shortened in the middle instead, never the message's own
// words, and never set below 9 pixels. The names have no blanks: a line cannot break in them.
// Measured with the product's own typeface and text layout; pictures of the longest ones in
// both themes at both sizes, for a look by eye.
#include "bank/FavouritesTexts.h"
#include "bank/StepRules.h"
#include "bank/TagsMenu.h"
#include "bank/VXBankBar.h"
#include "bank/VXBankBrowser.h"
#include "bank/BankWrites.h"
#include "core/storage/BankFolder.h"
#include "core/storage/DamagedFiles.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "core/storage/SavePlanning.h"
#include "core/storage/StorageNotices.h"
#include "core/storage/StoreLock.h"
#include "core/storage/TextRules.h"
#include "core/storage/WriteFailures.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/ParameterIds.h"
#include "editor/ChromeNames.h"
#include "editor/TextFitting.h"
#include "platform/DiskNames.h"
#include "support/ComponentSearch.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/HelpBarChecks.h"
#include "support/TestHelpers.h"

#include <functional>

namespace
{
    // A long name as users write them, without a blank to break a line at, and its folder.
    const juce::String name = "LeadVocalBusGlue_SlowAttack(v2)";
    const juce::String other = "LeadVocalBusGlue_FastAttack(v3)";
    const juce::String folder = "MixBusChains2024";

    /** A name in quotes, marked as the bank marks the names it puts into its messages. */
    StatusMessage q (const juce::String& text) { return StatusMessage::ofQuotedName (text); }
    /** A name in quotes in a message of the storage layer, which marks nothing. */
    juce::String plainQuoted (const juce::String& text) { return storage::quoted (text); }

    juce::Array<juce::File> presetsNamed (int count, const juce::String& stem = name)
    {
        juce::Array<juce::File> files;
        for (int i = 0; i < count; ++i)
            files.add (storage::getBankRoot().getChildFile (folder).getChildFile (stem + "_" + juce::String (i) + ".HalvessaPreset"));
        return files;
    }

    /** The long name in the long folder, named in Latin-1 by another system: the longest of
        the messages that say a name is not UTF-8. */
    juce::File presetInFolderNotUtf8()
    {
        const auto folderBytes = folder.toStdString() + "\xe9\xe9";
        return storage::getBankRoot().getChildFile (Platform::nameFromDisk (folderBytes.c_str())).getChildFile (name + ".HalvessaPreset");
    }

    /** What the storage layer tells when it meets a settings file cut off after every entry
        it names (the longest list), and a theme file it never wrote. */
    StatusMessage damagedSettingsNotice()
    {
        storage::Notices::resetForTests();
        const auto file = storage::getGlobalSettingsFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                              "  <VALUE name=\"favourites\" val=\"A/x.HalvessaPreset\"/>\n  <VALUE name=\"labels_on\" val=\"1\"/>\n"
                              "  <VALUE name=\"tooltipOn\" val=\"1\"/>\n  <VALUE name=\"the");
        storage::openSettingsRecovering (file, storage::makeGlobalSettingsOptions());
        return storage::Notices::take();
    }

    StatusMessage damagedThemeNotice()
    {
        storage::Notices::resetForTests();
        const auto file = storage::getThemeSettingsFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<not a theme/>");
        storage::noteDamagedThemeFile (file, 2);
        return storage::Notices::take();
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
            // What the storage layer finds wrong on its own
            { "SettingsFileDamaged", [] { return damagedSettingsNotice(); } },
            { "ThemeFileDamaged", [] { return damagedThemeNotice(); } },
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

    /** The area of a control of the panel, in the editor. */
    juce::Rectangle<float> areaOf (PluginEditor& editor, const juce::String& componentName)
    {
        auto* c = ComponentSearch::findChild (editor.panel, componentName);
        return c == nullptr ? juce::Rectangle<float>() : editor.getLocalArea (c->getParentComponent(), c->getBounds()).toFloat();
    }

    /** The windows the help bar is checked in: the smallest, the standalone app's at its
        first size (the panel in its own shape inside a window taller than it), twice the
        smallest. */
    struct WindowSize
    {
        int width, height;

        friend std::ostream& operator<< (std::ostream& out, const WindowSize& size) { return out << size.width << " x " << size.height; }
    };

    const WindowSize windowSizes[] { { 285, 577 }, { 293, 641 }, { 570, 1154 } };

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

    /** An editor in a window of that size, as a host or the standalone app sizes it. */
    std::unique_ptr<PluginEditor> openIn (WindowSize size)
    {
        auto editor = openAt (size.width);
        editor->setSize (size.width, size.height);
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (size.width, size.height));
        return editor;
    }

    VXBankBrowser* browser = nullptr;
    VXBankBar* bar = nullptr;
};

namespace
{
    class BankMessagesFit : public EditorWithBank, public ::testing::WithParamInterface<MessageCase> {};
}

TEST_P (BankMessagesFit, WholeInTheHelpBarAndOffTheControlsAtEverySize)
{
    const auto text = GetParam().text();
    ASSERT_TRUE (text.isNotEmpty());
    for (const auto size : windowSizes)
    {
        SCOPED_TRACE (size);
        auto editor = openIn (size);
        ASSERT_NE (browser, nullptr);

        browser->setStatus (text);   // the browser is closed: the help bar says it
        ASSERT_EQ (editor->helpText, text);
        // Whole: what the strip below the buttons cannot hold, the meter window can. Only a
        // marked name wider than the bar (a settings file's path has no blank to wrap at) is
        // shortened, in its middle; the words around it stay whole.
        if (editor->helpTextShown != text.getText())
        {
            const auto nameStart = text.getText().indexOf (text.getName());
            ASSERT_GE (text.getNameLength(), TextFitting::shortestNameCut) << "only a name is ever shortened: " << editor->helpTextShown;
            EXPECT_TRUE (editor->helpTextShown.startsWith (text.getText().substring (0, nameStart))) << editor->helpTextShown;
            EXPECT_TRUE (editor->helpTextShown.endsWith (text.getText().substring (nameStart + text.getName().length())))
                << editor->helpTextShown;
            EXPECT_TRUE (editor->helpTextShown.containsChar (StatusMessage::ellipsis)) << editor->helpTextShown;
        }
        HelpBarChecks::expectInsideItsBoxAndOffTheControls (*editor);
        EXPECT_GE (editor->getHelpBarArea().getY(), (float) bar->getBottom()) << "the bar stays below the preset bar";

        // Below the buttons it may be set smaller to take a second line; over the meter it
        // reads at the bar's own size.
        if (editor->helpBarOverMeter)
        {
            EXPECT_EQ (editor->helpShownFont.getHeight(), editor->helpFont.getHeight());
        }
    }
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
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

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
                         "and tags are still the old ones. Its star DID NOT FOLLOW: the favorites list could not be saved."; } },
        };
    }
}

/** A message that marks a name, checked where it shows: its own words whole, the name whole
    or shortened in the middle. */
class NamedMessageFit : public EditorWithBank
{
protected:
    /** The message, and its words before and after the name it marks. */
    void setMessage (const StatusMessage& messageToUse)
    {
        message = messageToUse;
        ASSERT_GT (message.getNameLength(), 0) << "the message marks the name: " << message;
        before = message.getText().upToFirstOccurrenceOf (message.getName(), false, false);
        after = message.getText().fromLastOccurrenceOf (message.getName(), false, false);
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

    /** In the help bar of each window: inside its box, off the controls. */
    void expectInTheHelpBarAtEverySize()
    {
        for (const auto size : windowSizes)
        {
            SCOPED_TRACE (size);
            auto editor = openIn (size);
            browser->setStatus (message);
            EXPECT_EQ (editor->helpText, message) << "the message itself is kept whole";
            expectWordsWhole (editor->helpTextShown);
            HelpBarChecks::expectInsideItsBoxAndOffTheControls (*editor);
            lastHelpTextShown.add (editor->helpTextShown);
        }
    }

    /** In the strip of the open browser at the smallest window: inside it, never below 9 pixels. */
    void expectInTheStripOfTheSmallestWindow()
    {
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
        EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f) << "nothing runs past the strip: " << fitted.text;
    }

    StatusMessage message;
    juce::String before, after;
    juce::StringArray lastHelpTextShown; // as each window's help bar showed it
};

class LongestNamesInMessages : public NamedMessageFit, public ::testing::WithParamInterface<std::tuple<NamingMessage, LongName>>
{
protected:
    void makeMessage()
    {
        const auto& longest = std::get<1> (GetParam()).name;
        ASSERT_EQ (storage::validatePresetName (longest), "") << "a name the rules allow";
        ASSERT_NO_FATAL_FAILURE (setMessage (std::get<0> (GetParam()).text (longest)));
        ASSERT_EQ (message.getName(), longest);
    }
};

TEST_P (LongestNamesInMessages, AreShortenedInTheMiddleOnlyWhereTheHelpBarHasNoRoomAndItCoversNoControl)
{
    ASSERT_NO_FATAL_FAILURE (makeMessage());
    expectInTheHelpBarAtEverySize();

    // A name as long as the rules allow fits the meter window whole unless it is one word
    // wider than the bar: only then is it shortened.
    if (std::get<1> (GetParam()).name.containsChar (' '))
    {
        for (const auto& shown : lastHelpTextShown)
            EXPECT_EQ (shown, message.getText());
    }
}

TEST_P (LongestNamesInMessages, AreShortenedInTheMiddleWhenTheyWouldNeedTheStripSetBelowNinePixels)
{
    ASSERT_NO_FATAL_FAILURE (makeMessage());
    expectInTheStripOfTheSmallestWindow();
}

INSTANTIATE_TEST_SUITE_P (EveryNamingMessage, LongestNamesInMessages,
                          ::testing::Combine (::testing::ValuesIn (namingMessages()), ::testing::ValuesIn (longestNames())),
                          [] (const auto& pair) { return std::string (std::get<0> (pair.param).title) + std::get<1> (pair.param).title; });

//==============================================================================
struct NotUtf8Refusal
{
    const char* title;
    std::function<StatusMessage (const juce::File& entry)> text;

    friend void PrintTo (const NotUtf8Refusal& r, std::ostream* out) { *out << r.title; }
};

struct FolderNamedInBytes
{
    const char* title;
    std::string bytes;

    friend void PrintTo (const FolderNamedInBytes& f, std::ostream* out) { *out << f.title; }
};

namespace
{
    /** What the bank says where it will not act on an entry named in bytes that are not UTF-8. */
    std::vector<NotUtf8Refusal> refusalsForNamesNotUtf8()
    {
        return {
            { "Load", [] (const juce::File& f) { return VXBankBrowser::describeLoadFailure (f, "nothing loaded"); } },
            { "Skipped", [] (const juce::File& f) { return StepRules::describeSkipped ({ f }); } },
            { "NoneReadable", [] (const juce::File& f) { return StepRules::describeNoneReadable ({ f }, true); } },
            { "Star", [] (const juce::File& f) { StatusMessage error; storage::toggleFavourite (f, error); return error; } },
            { "Delete", [] (const juce::File& f) { return BankWrites::describeNamesNotUtf8 ({ f }, BankWrites::NotDone::deleted); } },
        };
    }

    /** Folder names written by another system in Latin-1, without a blank: 42 bytes, wider than
        the help bar at the smallest window, and 200, wider than the browser's strip. */
    std::vector<FolderNamedInBytes> foldersNamedInBytes()
    {
        const std::string latin1 = "\xe9t\xe9";
        return { { "Bytes42", "MixBusChainsForTheLeadVocals_Final2024" + latin1 + "_" },
                 { "Bytes200", juce::String::repeatedString ("MixBusChains_", 16).substring (0, 196).toStdString() + latin1 + "_" } };
    }
}

class NotUtf8Refusals : public NamedMessageFit, public ::testing::WithParamInterface<std::tuple<NotUtf8Refusal, FolderNamedInBytes>>
{
protected:
    void makeMessage()
    {
        const auto& bytes = std::get<1> (GetParam()).bytes;
        ASSERT_EQ (std::get<1> (GetParam()).title, "Bytes" + std::to_string (bytes.size()));
        const auto folder = storage::getBankRoot().getChildFile (Platform::nameFromDisk (bytes.c_str()));
        const auto refusal = std::get<0> (GetParam()).text (folder.getChildFile ("Good.HalvessaPreset"));
        ASSERT_EQ (refusal.getName(), storage::getShownFolderName (folder)) << "the message marks the folder's name: " << refusal;
        ASSERT_NO_FATAL_FAILURE (setMessage (refusal));
    }
};

TEST_P (NotUtf8Refusals, MarkTheNameAndStayInsideTheHelpBarOffTheControls)
{
    ASSERT_NO_FATAL_FAILURE (makeMessage());
    expectInTheHelpBarAtEverySize();
}

TEST_P (NotUtf8Refusals, MarkTheNameAndStayInsideTheStripAtNinePixelsOrMore)
{
    ASSERT_NO_FATAL_FAILURE (makeMessage());
    expectInTheStripOfTheSmallestWindow();
}

INSTANTIATE_TEST_SUITE_P (EveryRefusal, NotUtf8Refusals,
                          ::testing::Combine (::testing::ValuesIn (refusalsForNamesNotUtf8()), ::testing::ValuesIn (foldersNamedInBytes())),
                          [] (const auto& pair) { return std::string (std::get<0> (pair.param).title) + std::get<1> (pair.param).title; });

//==============================================================================
TEST_F (EditorWithBank, AMessageTooLongForTheStripBelowTheButtonsShowsOverTheMeterUntilTheBrowserCoversIt)
{
    auto editor = openAt (285);
    const auto below = areaOf (*editor, ParameterIds::phaseFlip).getBottom();
    const auto meter = areaOf (*editor, ChromeNames::meter);
    ASSERT_FALSE (meter.isEmpty());

    browser->setStatus ("The bank has no presets.");
    EXPECT_GE (editor->getHelpBarArea().getY(), below) << "a short one stays below the buttons";

    const auto notice = damagedSettingsNotice();
    browser->setStatus (notice);
    EXPECT_EQ (editor->helpTextShown, notice);
    const auto overMeter = editor->getHelpBarArea();
    EXPECT_GE (overMeter.getY(), meter.getY() - 1.0f);
    EXPECT_LE (overMeter.getBottom(), meter.getBottom() + 1.0f);
    EXPECT_NEAR (overMeter.getCentreY(), meter.getCentreY(), 1.0f) << "centred on the meter window";

    // The browser opens over the meter window: the message still held moves below the
    // buttons, shortened to the strip there, and comes back when the browser closes.
    bar->onOpenBrowser();
    tick (*editor, PluginEditor::stateTimerId);
    ASSERT_TRUE (browser->isVisible());
    EXPECT_GE (editor->getHelpBarArea().getY(), below);
    EXPECT_FALSE (editor->getHelpBarArea().intersects (browser->getBounds().toFloat()));
    EXPECT_TRUE (editor->helpTextShown.endsWith ("...")) << editor->helpTextShown;
    HelpBarChecks::expectInsideItsBoxAndOffTheControls (*editor);

    bar->onOpenBrowser();
    tick (*editor, PluginEditor::stateTimerId);
    ASSERT_FALSE (browser->isVisible());
    EXPECT_EQ (editor->helpTextShown, notice);
    EXPECT_EQ (editor->getHelpBarArea(), overMeter);
}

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
    auto* openBrowser = dynamic_cast<VXBankBrowser*> (editor->bankBrowser.get());
    auto* presetBar = dynamic_cast<VXBankBar*> (editor->bankBar.get());
    ASSERT_NE (openBrowser, nullptr);
    tick (*editor, PluginEditor::stateTimerId);
    const auto suffix = juce::String (c.themeName) + "-" + juce::String (c.width) + "x" + juce::String (editor->getHeight());

    const juce::String stepMessage = StepRules::describeNoneReadable (presetsNamed (3), true);
    openBrowser->setStatus (stepMessage);
    EXPECT_FALSE (editor->helpBarOverMeter) << "two lines fit below the buttons";
    HelpBarChecks::expectInsideItsBoxAndOffTheControls (*editor);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-step-message-" + suffix).existsAsFile());

    const StatusMessage longest = "The folder that held " + q (name) + " was renamed, moved or deleted outside Halvessa. Halvessa does not "
                                  "guess which folder it became. Nothing was renamed - close this, find the preset in the browser and rename it there.";
    openBrowser->setStatus (longest);
    EXPECT_TRUE (editor->helpBarOverMeter) << "six lines show over the meter window";
    HelpBarChecks::expectInsideItsBoxAndOffTheControls (*editor);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-longest-message-" + suffix).existsAsFile());

    openBrowser->setStatus (damagedSettingsNotice());
    HelpBarChecks::expectInsideItsBoxAndOffTheControls (*editor);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-settings-notice-" + suffix).existsAsFile());

    // The longest names the rules allow: the name shortened in the middle, the words whole.
    const auto names = longestNames();
    const auto savedLongest = "Saved " + StatusMessage::ofName (names[1].name);
    const auto skippedLongest = StepRules::describeSkipped ({ presetFile (names[0].name) });
    openBrowser->setStatus (savedLongest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-saved-longest-name-" + suffix).existsAsFile());
    openBrowser->setStatus (skippedLongest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "help-bar-skipped-longest-name-" + suffix).existsAsFile());

    presetBar->onOpenBrowser();
    ASSERT_TRUE (openBrowser->isVisible());
    const auto widened = juce::String (c.themeName) + "-" + juce::String (editor->getWidth()) + "x" + juce::String (editor->getHeight());
    openBrowser->setStatus (longest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "browser-strip-longest-message-" + widened).existsAsFile());
    openBrowser->setStatus (stepMessage);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "browser-strip-step-message-" + widened).existsAsFile());
    openBrowser->setStatus (savedLongest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "browser-strip-saved-longest-name-" + widened).existsAsFile());
    openBrowser->setStatus (skippedLongest);
    EXPECT_TRUE (GuiHarness::writeScreenshot (*editor, "browser-strip-skipped-longest-name-" + widened).existsAsFile());
    storage::setGlobalTheme (0);
}

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, BankMessageScreenshots, ::testing::Values (
    MessageShot { "sand-dune", 1, 285 }, MessageShot { "sand-dune", 1, 570 },
    MessageShot { "black-sand", 0, 285 }, MessageShot { "black-sand", 0, 570 }),
    [] (const auto& testCase) { return juce::String (testCase.param.themeName).removeCharacters ("-").toStdString()
                                   + std::to_string (testCase.param.width); });

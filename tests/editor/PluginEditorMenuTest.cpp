// What each item of the editor menu does, seen where the user would see it: the file opened,
// the warning, the settings and theme files, the Default preset and the session.
#include "support/EditorTestSupport.h"

#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/GlobalSettings.h"
#include "editor/EditorMenu.h"
#include "platform/DiskNames.h"
#include "platform/Folders.h"
#include "support/ScratchFolder.h"
#include "support/TestHelpers.h"

#include <filesystem>
#include <fstream>

namespace
{
    // Builds a guide path in the Documents folder. An empty suffix ends in "Guide-", whose parent
    // is the User Guides folder.
    juce::File guideFile (const juce::String& suffix)
    {
        return Platform::getDocumentsFolder().getChildFile ("Corvath/Halvessa/User Guides/Halvessa User Guide-" + suffix);
    }

    juce::String storedSetting (const juce::String& key)
    {
        return storage::openGlobalSettings()->getValue (key);
    }
}

// After each test the User Guides folder is deleted, so guides written by one test cannot satisfy
// another.
class EditorMenuActions : public EditorTest::EditorFixture
{
protected:
    void TearDown() override
    {
        guideFile ({}).getParentDirectory().deleteRecursively();
        EditorFixture::TearDown();
    }

    // Records the URLs the editor asks to open, without launching anything.
    EditorTest::FakeOpener opener;
};

// Only a regular file counts as installed. Ids 17 and 10 find their files and are launched as
// percent-encoded file URLs. Id 13 has no file and id 15 finds a folder, so each of these raises a
// warning and opens nothing.
TEST_F (EditorMenuActions, GuidesOpenTheExactFileAndAMissingOneWarnsInstead)
{
    ASSERT_TRUE (guideFile ({}).getParentDirectory().createDirectory());
    ASSERT_TRUE (guideFile ("JA_D.pdf").replaceWithText ("%PDF"));
    ASSERT_TRUE (guideFile ("JA.pdf").replaceWithText ("%PDF"));
    ASSERT_TRUE (guideFile ("DE_D.pdf").createDirectory()); // a folder of that name is no guide
    auto editor = openEditor();

    editor->handleMenuResult (17); // JA - Dark
    editor->handleMenuResult (10); // JA - Print
    ASSERT_EQ (opener.launched.size(), 2);
    EXPECT_TRUE (opener.launched[0].endsWith ("/Halvessa%20User%20Guide-JA_D.pdf")) << opener.launched[0];
    EXPECT_TRUE (opener.launched[1].endsWith ("/Halvessa%20User%20Guide-JA.pdf")) << opener.launched[1];
    EXPECT_EQ (missingFileWarnings, 0);

    editor->handleMenuResult (13); // EN - Dark: not installed
    editor->handleMenuResult (15); // DE - Dark: a folder
    EXPECT_EQ (missingFileWarnings, 2);
    EXPECT_EQ (opener.launched.size(), 2);
}

TEST_F (EditorMenuActions, AGuideInADocumentsFolderNamedInLatin1OpensByItsBytes)
{
    // A Documents folder named in another encoding is read by its bytes; the guide in it is
    // the same file for the check and for the opener.
    const ScratchFolder scratch;
    // The folder name holds the raw byte 0xE9. The launched URL carries it percent-encoded as %E9.
    const auto documents = TestHelpers::makeFolderNamedInBytes (scratch.get(), "Dokum\xe9nte");
    auto editor = openEditor();
    // The guide paths are rebuilt from this folder in place of the editor's defaults.
    editor->userGuidePaths = UserGuides::buildPaths (documents);
    // The disk path string is used so that std::filesystem creates exactly the bytes the editor
    // will check.
    const auto guidesFolder = Platform::pathForDisk (documents) + "/Corvath/Halvessa/User Guides";
    ASSERT_TRUE (std::filesystem::create_directories (guidesFolder));
    std::ofstream (guidesFolder + "/Halvessa User Guide-JA_D.pdf") << "%PDF";

    editor->handleMenuResult (17); // JA - Dark
    EXPECT_EQ (missingFileWarnings, 0);
    ASSERT_EQ (opener.launched.size(), 1);
    EXPECT_TRUE (opener.launched[0].endsWith ("/Dokum%E9nte/Corvath/Halvessa/User%20Guides/Halvessa%20User%20Guide-JA_D.pdf"))
        << opener.launched[0];
}

// With an empty Documents folder, every id from firstGuide to lastGuide gives one warning and
// nothing is launched.
TEST_F (EditorMenuActions, WithoutADocumentsFolderEveryGuideIsMissing)
{
    auto editor = openEditor();
    editor->userGuidePaths = UserGuides::buildPaths ({});
    for (int id = EditorMenu::firstGuide; id <= EditorMenu::lastGuide; ++id)
        editor->handleMenuResult (id);
    EXPECT_EQ (missingFileWarnings, EditorMenu::lastGuide - EditorMenu::firstGuide + 1);
    EXPECT_TRUE (opener.launched.isEmpty());
}

TEST_F (EditorMenuActions, QuickGuidesAndThePresetFolderOpenThroughThePlatformOpener)
{
    auto editor = openEditor();
    editor->handleMenuResult (EditorMenu::quickGuides);
    editor->handleMenuResult (EditorMenu::presetFolder);
    ASSERT_EQ (opener.launched.size(), 2);
    EXPECT_EQ (opener.launched[0], UserGuides::quickGuideAddress);
    EXPECT_TRUE (opener.launched[1].startsWith ("file:///") && opener.launched[1].endsWith ("/Corvath/Halvessa/Presets"))
        << opener.launched[1];

    // Once the bank root is gone, the preset folder item opens nothing. The folder is recreated
    // afterwards so later tests find it.
    storage::getBankRoot().deleteRecursively();
    editor->handleMenuResult (EditorMenu::presetFolder);
    EXPECT_EQ (opener.launched.size(), 2) << "a missing bank folder opens nothing";
    storage::getBankRoot().createDirectory();
}

TEST_F (EditorMenuActions, SetDefaultSizeStoresThePanelWidthInTheDefaultAndTheSession)
{
    auto editor = openEditor();
    editor->setSize (198, 400);
    // Cleared first, so the check below sees only this call's request.
    processor->infoDumpRequest = 0;

    editor->handleMenuResult (EditorMenu::defaultSize);
    // The width comes from the height: 400 * 570 / 1154 = 197.57, which rounds to 198, not the 198
    // the window was given.
    EXPECT_EQ (storage::readDefaultEditorWidth(), 198); // round (400 / 1154 x 570)
    EXPECT_EQ (storedWidth(), "198");
    EXPECT_EQ (processor->infoDumpRequest, 1) << "the host learns that the state changed";
}

// Each theme item writes its number to the theme file, updates the global option and flags the
// host. currentTheme is checked only for the two fixed themes, because option 2 leaves the choice
// to the stored entry.
TEST_F (EditorMenuActions, ThemeItemsStoreTheChoiceAndRethemeThePanel)
{
    auto editor = openEditor();
    const std::vector<std::tuple<int, int, juce::String>> cases {
        { EditorMenu::themeBlackSand, 0, "0" }, { EditorMenu::themeSandDune, 1, "1" }, { EditorMenu::themePreset, 2, "2" },
    };
    for (const auto& [id, theme, fileText] : cases)
    {
        processor->infoDumpRequest = 0;
        editor->handleMenuResult (id);
        EXPECT_EQ (storage::getThemeSettingsFile().loadFileAsString(), fileText) << id;
        EXPECT_EQ (storage::getGlobalTheme(), theme);
        EXPECT_EQ (processor->infoDumpRequest, 1);
        if (theme != 2)
        {
            EXPECT_EQ (processor->currentTheme, theme) << "the panel follows the chosen theme";
        }
    }
}

// With no stored value, labels count as on. The first toggle writes "0" and the second writes "1".
TEST_F (EditorMenuActions, LabelsAreOnWithoutASettingAndTheFirstSwitchStoresOff)
{
    auto editor = openEditor();
    EXPECT_TRUE (editor->areLabelsOn());
    EXPECT_EQ (storedSetting (storage::GlobalSettingsKeys::labelsOn), "");

    editor->handleMenuResult (EditorMenu::labels);
    EXPECT_FALSE (editor->areLabelsOn());
    EXPECT_EQ (storedSetting (storage::GlobalSettingsKeys::labelsOn), "0");

    editor->handleMenuResult (EditorMenu::labels);
    EXPECT_TRUE (editor->areLabelsOn());
    EXPECT_EQ (storedSetting (storage::GlobalSettingsKeys::labelsOn), "1");
}

// Each use toggles the mode between 1 and 2.
TEST_F (EditorMenuActions, TooltipsItemSwitchesHelpAndStoresIt)
{
    auto editor = openEditor();
    editor->handleMenuResult (EditorMenu::tooltips);
    EXPECT_EQ (storage::getTooltipMode(), 2);
    EXPECT_EQ (storedSetting (storage::GlobalSettingsKeys::tooltipOn), "2");
    editor->handleMenuResult (EditorMenu::tooltips);
    EXPECT_EQ (storage::getTooltipMode(), 1);
}

// The ids are zero, negative, out of range, and ids that by the test's name are guides without a
// menu item. None of them may open anything, warn, resize the editor or change help.
TEST_F (EditorMenuActions, UnknownIdsAndGuidesWithoutAMenuItemChangeNothingElse)
{
    auto editor = openEditor();
    const auto before = editor->getBounds();
    for (int id : { 0, 2, 19, 20, 23, 28, -5, 99 })
        editor->handleMenuResult (id);
    EXPECT_TRUE (opener.launched.isEmpty());
    EXPECT_EQ (missingFileWarnings, 0);
    EXPECT_EQ (editor->getBounds(), before);
    EXPECT_EQ (storage::getTooltipMode(), 1);
}

TEST_F (EditorMenuActions, TheMenuButtonOpensTheMainPageBelowItself)
{
    auto editor = openEditor();
    // The click handler is called directly with the menu button, the same path a real click takes.
    editor->buttonClicked (&editor->menuButton);
    ASSERT_TRUE (editor->inlineMenu.isOpen());
    EXPECT_TRUE (editor->inlineMenu.isVisible());
    EXPECT_EQ (editor->inlineMenu.getCurrentPage(), 0);
    EXPECT_EQ (editor->inlineMenu.getParentComponent(), editor.get());
    // The open inline menu counts as an overlay on the editor.
    EXPECT_TRUE (editor->isOverlayOpen());
}

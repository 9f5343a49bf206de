// What an interrupted save leaves behind is a preset file named "<name>_temp<hex>": the folder
// list, the preset list, the index (search) and the name rules all go by that one rule. A
// folder is never such a file, whatever its name.
#include "BrowserTestSupport.h"

#include "bank/BankWrites.h"
#include "core/storage/TextRules.h"
#include "support/TestHelpers.h"

namespace
{
using BrowserTest::relativePaths;
using BrowserTest::writePreset;

struct NameCase
{
    const char* what;
    const char* file;     // below the bank root
    const char* word;     // a search word that matches only this file's name or folder
    bool shown;           // in its folder's preset list and in the search results
};

class TemporaryNamesInTheBrowser : public BrowserTest::Fixture,
                                   public ::testing::WithParamInterface<NameCase>
{
};

TEST_P (TemporaryNamesInTheBrowser, TheListsAndTheSearchAgree)
{
    const auto& c = GetParam();
    const auto file = writePreset (c.file);
    auto& b = makeShownBrowser();

    const auto folder = file.getParentDirectory();
    const auto folderIndex = b.findFolderIndex (folder.getFullPathName());
    ASSERT_GE (folderIndex, 0) << c.what << ": every folder is listed";
    b.rebuildFolderList (folderIndex);
    EXPECT_EQ (b.presetPaths.contains (file), c.shown) << c.what << ": the preset list";

    b.searchBox.setText (c.word, true);
    TestHelpers::pumpMessages (20);
    EXPECT_EQ (relativePaths (b.presetPaths), c.shown ? juce::StringArray (c.file) : juce::StringArray()) << c.what << ": search";

    // The name rules refuse for a preset exactly the names the lists hide.
    const auto name = file.getFileNameWithoutExtension();
    EXPECT_EQ (storage::validatePresetName (name).isEmpty(), c.shown) << c.what << ": SAVE AS " << name;
}

INSTANTIATE_TEST_SUITE_P (Names, TemporaryNamesInTheBrowser, ::testing::Values (
    NameCase { "a preset an interrupted save left", "Warm_temp1a2b.HalvessaPreset", "warm", false },
    NameCase { "the same inside a folder", "Pads/Soft_tempffffffff.HalvessaPreset", "soft", false },
    NameCase { "a preset inside a folder with such a name", "Pad_temp1/Glass.HalvessaPreset", "glass", true },
    NameCase { "a folder with such a name is searched by it", "Pad_temp2/Keys.HalvessaPreset", "pad_temp2", true },
    NameCase { "no number after _temp: an ordinary name", "Keys_temp.HalvessaPreset", "keys_temp", true },
    NameCase { "capital letters are no hexadecimal number", "Bell_tempAB.HalvessaPreset", "bell", true }),
    [] (const auto& testCase) { return "Case" + std::to_string (testCase.index); });

class TemporaryFolderNames : public BrowserTest::Fixture {};

TEST_F (TemporaryFolderNames, ANewFolderMayCarryANameOnlyPresetFilesAreHiddenBy)
{
    auto& b = makeShownBrowser();
    const auto outcome = BankWrites::createFolder (BrowserTest::bankRoot(), "Pad_temp1");
    EXPECT_TRUE (outcome.done) << outcome.status;
    b.rescan();
    EXPECT_GE (b.findFolderIndex (BrowserTest::bankRoot().getChildFile ("Pad_temp1").getFullPathName()), 0);
}
}

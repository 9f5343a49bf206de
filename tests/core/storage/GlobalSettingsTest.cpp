/*
 * Tests the per-user settings file and the separate theme file: the options that place the
 * settings file, that values survive closing and reopening it, and how stored tooltip and theme
 * texts are read back. The theme is kept as a short text in its own file under the documents
 * folder and is cached in the process. setGlobalTheme updates both the file and the cache, so a
 * test that needs a fresh read from disk calls resetGlobalThemeCacheForTests first.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/GlobalSettings.h"
#include "platform/FileIdentity.h"
#include "platform/Folders.h"

using namespace storage;

namespace
{
using namespace StorageTest;

class GlobalSettingsTest : public CleanStorage {};

// Every field of the options is pinned, because together they decide where the file lives; a
// change to the name, folder or suffix would move the file away from where earlier runs left it.
TEST_F (GlobalSettingsTest, OptionsDescribeTheSharedPerUserFile)
{
    const auto o = makeGlobalSettingsOptions();
    EXPECT_EQ (o.applicationName, "Halvessa_Globals");
    EXPECT_EQ (o.filenameSuffix, "settings");
    EXPECT_EQ (o.folderName, "Corvath/Halvessa/Settings");
    EXPECT_EQ (o.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (o.commonToAllUsers);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.doNotSave);
    EXPECT_EQ (o.millisecondsBeforeSaving, 200);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (o.processLock, nullptr);

    // The full path is the user config folder, then folderName, then applicationName with the
    // suffix.
    EXPECT_EQ (getGlobalSettingsFile(),
               Platform::getUserConfigFolder().getChildFile ("Corvath/Halvessa/Settings/Halvessa_Globals.settings"));
}

TEST_F (GlobalSettingsTest, ValuesWrittenByOneUserAreReadByTheNext)
{
    {
        auto settings = openGlobalSettings();
        settings->setValue ("labels_on", 1);
    } // saved when closed
    EXPECT_TRUE (getGlobalSettingsFile().existsAsFile());
    // A second open has to read the value back from the file on disk, since the first object is
    // already closed.
    EXPECT_EQ (openGlobalSettings()->getIntValue ("labels_on"), 1);
    EXPECT_EQ (openGlobalSettings()->getIntValue ("LABELS_ON", 7), 7) << "keys are case-sensitive";
}

class TooltipModeReading : public GlobalSettingsTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P (TooltipModeReading, OnlyOneAndTwoAreModes)
{
    // A null text means the key is never written, which covers a settings file that has no tooltip
    // entry.
    if (GetParam().first != nullptr)
    {
        auto settings = openGlobalSettings();
        settings->setValue ("tooltipOn", GetParam().first);
    }
    // The mode is set to 2 before loading, so a result of 1 shows that the load replaced it; "0",
    // "3" and "x" all load as 1, so any text other than "1" or "2" falls back to 1.
    setTooltipMode (2);
    loadTooltipModeFromSettings();
    EXPECT_EQ (getTooltipMode(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P (Stored, TooltipModeReading, ::testing::Values (
    std::pair<const char*, int> { nullptr, 1 }, std::pair<const char*, int> { "1", 1 }, std::pair<const char*, int> { "2", 2 },
    std::pair<const char*, int> { "0", 1 }, std::pair<const char*, int> { "3", 1 }, std::pair<const char*, int> { "x", 1 }));

class ThemeFileReading : public GlobalSettingsTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P (ThemeFileReading, KeepsOnlyZeroToTwo)
{
    writeBytes (getThemeSettingsFile(), GetParam().first);
    EXPECT_EQ (getGlobalTheme(), GetParam().second) << GetParam().first;
}

// Whitespace around the digit is accepted, so " 2 " and "2\n" read 2; out-of-range, negative,
// non-numeric and empty texts all read 0.
INSTANTIATE_TEST_SUITE_P (Texts, ThemeFileReading, ::testing::Values (
    std::pair<const char*, int> { "0", 0 }, std::pair<const char*, int> { "1", 1 }, std::pair<const char*, int> { " 2 ", 2 },
    std::pair<const char*, int> { "2\n", 2 }, std::pair<const char*, int> { "7", 0 }, std::pair<const char*, int> { "-1", 0 },
    std::pair<const char*, int> { "abc", 0 }, std::pair<const char*, int> { "", 0 }));

TEST_F (GlobalSettingsTest, MissingThemeFileOrAFolderReadsZero)
{
    EXPECT_EQ (getThemeSettingsFile(), Platform::getDocumentsFolder().getChildFile ("Corvath/Halvessa/theme.settings"));
    // A missing file and a folder standing at the file's path both read as theme 0; the cache is
    // reset between the two reads so that the second one reaches the disk.
    EXPECT_EQ (getGlobalTheme(), 0);
    resetGlobalThemeCacheForTests();
    getThemeSettingsFile().createDirectory();
    EXPECT_EQ (getGlobalTheme(), 0);
}

TEST_F (GlobalSettingsTest, AThemePathWithoutAFolderReadsZeroAndWritesNothing)
{
    // An empty juce::File has no folder. Counting the files in the working directory before and
    // after shows that the refused write left nothing there.
    const auto before = juce::File::getCurrentWorkingDirectory().findChildFiles (juce::File::findFiles, false, "*").size();
    EXPECT_EQ (readThemeFile ({}), 0);
    EXPECT_FALSE (writeThemeFile ({}, 1));
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory().findChildFiles (juce::File::findFiles, false, "*").size(), before);
}

TEST_F (GlobalSettingsTest, SetThemeLimitsCachesAndWrites)
{
    // Out-of-range themes are clamped before they are stored: 5 is written as "2", and -3 as "0".
    setGlobalTheme (5);
    EXPECT_EQ (readBytes (getThemeSettingsFile()), "2");
    EXPECT_EQ (getGlobalTheme(), 2);

    setGlobalTheme (-3);
    EXPECT_EQ (readBytes (getThemeSettingsFile()), "0");

    // After setGlobalTheme (1), a change made to the file by another process stays unseen until
    // the cache is reset.
    setGlobalTheme (1);
    writeBytes (getThemeSettingsFile(), "2"); // another process
    EXPECT_EQ (getGlobalTheme(), 1) << "the cache answers without reading the file";

    resetGlobalThemeCacheForTests();
    EXPECT_EQ (getGlobalTheme(), 2);
}

TEST_F (GlobalSettingsTest, AnUnwritableThemeFileKeepsItsContentButTheProcessUsesTheNewTheme)
{
    writeBytes (getThemeSettingsFile(), "0");
    // Locking the file makes the write fail. The cache still answers 1 for this process, the file
    // keeps "0", and no file matching .theme_temp* is left in its folder.
    Platform::setLocked (getThemeSettingsFile(), true);
    setGlobalTheme (1);
    EXPECT_EQ (getGlobalTheme(), 1);
    EXPECT_EQ (readBytes (getThemeSettingsFile()), "0");
    const auto hiddenLeftovers = getThemeSettingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, ".theme_temp*");
    EXPECT_TRUE (hiddenLeftovers.isEmpty());
}
}

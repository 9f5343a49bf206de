// A global settings file or theme file that cannot be read: what is still readable in it is
// read, the damaged file is kept beside it before anything saves over it, and the user hears
// of it once.
#include "support/StorageTestSupport.h"

#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/StorageNotices.h"
#include "platform/FileIdentity.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace storage;

namespace
{
using namespace StorageTest;

/** The settings file as the product writes it: two stars, value labels on, tooltips off. */
std::string healthySettings()
{
    // Writes three settings through the normal edit path and returns the raw bytes, so each damage
    // case starts from a file the product itself wrote.
    editGlobalSettings ([] (juce::PropertiesFile& settings)
    {
        settings.setValue ("favourites", "A/x.HalvessaPreset\nB/y.HalvessaPreset");
        settings.setValue ("labels_on", 1);
        settings.setValue ("tooltipOn", 2);
    });
    return readBytes (getGlobalSettingsFile());
}

// Returns text up to the start of mark plus extra bytes, or an empty string when mark is absent;
// with "tooltipOn" and extra 4 the result ends in "tool", cutting through the last entry's key.
std::string cutBefore (const std::string& text, const std::string& mark, int extra = 0)
{
    const auto at = text.find (mark);
    return at == std::string::npos ? std::string() : text.substr (0, at + (size_t) extra);
}

/** The text with one byte inside the first occurrence of mark replaced. */
std::string withByteIn (std::string text, const std::string& mark, char byte)
{
    // Overwrites the byte halfway into the first occurrence of mark (index 4 of "labels_on"), so
    // only that one entry is broken; a missing mark leaves the text as it was.
    const auto at = text.find (mark);
    if (at != std::string::npos)
        text[at + mark.size() / 2] = byte;
    return text;
}

// Opening the settings reads the file, which is what sets off the damage handling; nullopt tells a
// missing key apart from an empty value.
std::optional<juce::String> valueOf (const juce::String& key)
{
    const auto settings = openGlobalSettings();
    if (! settings->containsKey (key))
        return std::nullopt;
    return settings->getValue (key);
}

// One kind of damage, the values that must survive it, and the wording of the notice.
struct DamageCase
{
    // Also serves as the instance's test name.
    const char* title;
    // Turns the healthy file's bytes into damaged ones.
    std::function<std::string (const std::string& healthy)> damage;
    /** What reads back afterwards; nullopt for a setting lost with the damage. */
    std::optional<juce::String> favourites, labels, tooltip;
    /** The readable part the message names. */
    const char* kept;
};

class DamagedSettings : public CleanStorage, public ::testing::WithParamInterface<DamageCase> {};

TEST_P (DamagedSettings, ReadWhatIsWholeKeepTheFileAndSayItOnce)
{
    const auto& c = GetParam();
    const auto damaged = c.damage (healthySettings());
    const auto file = getGlobalSettingsFile();
    // The damaged bytes replace the settings file before anything reads it.
    writeBytes (file, damaged);

    EXPECT_EQ (valueOf ("favourites"), c.favourites);
    EXPECT_EQ (valueOf ("labels_on"), c.labels);
    EXPECT_EQ (valueOf ("tooltipOn"), c.tooltip);
    // Setting mode 1 first means a result of 2 can only come from the file; if the tooltip entry
    // was lost the mode stays 1.
    setTooltipMode (1);
    loadTooltipModeFromSettings();
    EXPECT_EQ (getTooltipMode(), c.tooltip.has_value() ? 2 : 1) << "the processor reads what is readable too";

    // By now the file has been opened at least four times, yet exactly one copy must exist.
    const auto kept = keptCopiesOf (file);
    ASSERT_EQ (kept.size(), 1) << "one copy, however often the file is read";
    EXPECT_EQ (readBytes (kept[0]), damaged) << "the damaged file is kept as it was";
    EXPECT_EQ (readBytes (file), damaged) << "reading it saves nothing over it";

    // The notice lists the settings still readable and ends with the suffix that tells the kept
    // copy from the settings file.
    EXPECT_EQ (Notices::take(), juce::String ("The settings file could not be read and was reset") + c.kept
                                    + " A copy of the damaged file is beside it, its name ending in " + endingOf (kept[0], file) + ".");
    EXPECT_EQ (Notices::take(), "") << "said once, not once per reader";
}

// Cutting four bytes into the tooltip key loses only tooltips; cutting before the closing tag
// keeps all three but still counts as damage; a zero byte loses only the labels entry; a quote
// inside the favourites value loses only that entry; bytes that are no settings file lose
// everything.
INSTANTIATE_TEST_SUITE_P (Damages, DamagedSettings, ::testing::Values (
    DamageCase { "CutOffInTheLastEntry", [] (const std::string& healthy) { return cutBefore (healthy, "tooltipOn", 4); },
                 "A/x.HalvessaPreset\nB/y.HalvessaPreset", "1", std::nullopt,
                 ", keeping favorites and value labels." },
    DamageCase { "CutOffAfterTheLastEntry", [] (const std::string& healthy) { return cutBefore (healthy, "</PROPERTIES"); },
                 "A/x.HalvessaPreset\nB/y.HalvessaPreset", "1", "2",
                 ", keeping favorites, value labels and tooltips." },
    DamageCase { "AZeroByteInOneEntry", [] (const std::string& healthy) { return withByteIn (healthy, "labels_on", '\0'); },
                 "A/x.HalvessaPreset\nB/y.HalvessaPreset", std::nullopt, "2",
                 ", keeping favorites and tooltips." },
    DamageCase { "BrokenMarkupInOneEntry", [] (const std::string& healthy) { return withByteIn (healthy, "A/x.HalvessaPreset", '"'); },
                 std::nullopt, "1", "2",
                 ", keeping value labels and tooltips." },
    DamageCase { "NotASettingsFileAtAll", [] (const std::string&) { return std::string ("\x89PNG\r\n\x1a\n\x01\x02 garbage", 17); },
                 std::nullopt, std::nullopt, std::nullopt, " to the defaults." }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });

class DamagedSettingsFile : public CleanStorage {};

// The first star saved after the damage rewrites the file whole, keeps every readable setting,
// appends the new star and keeps the damaged copy before writing.
TEST_F (DamagedSettingsFile, TheFirstStarKeepsEverySettingThatWasStillReadable)
{
    const auto damaged = cutBefore (healthySettings(), "tooltipOn", 4);
    writeBytes (getGlobalSettingsFile(), damaged);

    const auto preset = getBankRoot().getChildFile ("C/z.HalvessaPreset");
    writeBytes (preset, "x");
    StatusMessage error;
    ASSERT_TRUE (toggleFavourite (preset, error)) << error;

    // The rewritten file must now be valid, not merely hold the new star.
    EXPECT_TRUE (openGlobalSettings()->isValidFile()) << "rewritten whole";
    EXPECT_EQ (valueOf ("favourites"), juce::String ("A/x.HalvessaPreset\nB/y.HalvessaPreset\nC/z.HalvessaPreset"));
    EXPECT_EQ (valueOf ("labels_on"), juce::String ("1"));
    const auto kept = keptCopiesOf (getGlobalSettingsFile());
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (readBytes (kept[0]), damaged) << "kept before the star saved over it";
}

// Two different damages, the first met again afterwards: each distinct damage is kept once and
// told once.
TEST_F (DamagedSettingsFile, AnotherDamageIsKeptBesideTheFirstWhichIsNeverOverwritten)
{
    const auto healthy = healthySettings();
    const auto file = getGlobalSettingsFile();
    // first is cut before the labels entry and second before the tooltip entry, so the two damaged
    // texts differ.
    const auto first = cutBefore (healthy, "labels_on"), second = cutBefore (healthy, "tooltipOn");
    writeBytes (file, first);
    openGlobalSettings();
    writeBytes (file, second);
    openGlobalSettings();
    writeBytes (file, first);
    openGlobalSettings();

    std::vector<std::string> kept;
    for (const auto& copy : keptCopiesOf (file))
        kept.push_back (readBytes (copy));
    // Sorted because the test does not rely on the order of the kept copies.
    std::sort (kept.begin(), kept.end());
    EXPECT_EQ (kept, (std::vector<std::string> { first, second }));
    EXPECT_TRUE (Notices::take().isNotEmpty());
    EXPECT_TRUE (Notices::take().isNotEmpty()) << "each damage is told";
    EXPECT_EQ (Notices::take(), "") << "the first damage met again is not told again";
}

// A file of only white space loses no settings, so it is not copied and nothing is told.
TEST_F (DamagedSettingsFile, AnEmptyFileHasNothingToLoseAndIsNoDamage)
{
    writeBytes (getGlobalSettingsFile(), " \n");
    EXPECT_EQ (valueOf ("favourites"), std::nullopt);
    EXPECT_TRUE (keptCopiesOf (getGlobalSettingsFile()).isEmpty());
    EXPECT_FALSE (Notices::isPending());
}

// When no copy of the damaged file can be kept, nothing may save over it: the star fails and the
// file stays as it was.
TEST_F (DamagedSettingsFile, WithoutAKeptCopyNothingIsSavedOverIt)
{
    const auto damaged = cutBefore (healthySettings(), "tooltipOn");
    const auto file = getGlobalSettingsFile();
    writeBytes (file, damaged);
    ASSERT_TRUE (Platform::setFolderLocked (file.getParentDirectory(), true)); // no copy fits beside it

    const auto preset = getBankRoot().getChildFile ("C/z.HalvessaPreset");
    writeBytes (preset, "x");
    StatusMessage error;
    EXPECT_FALSE (toggleFavourite (preset, error));
    // The error names the locked folder as the reason, because the copy could not be written
    // beside the file.
    EXPECT_EQ (error, getFavouritesSaveErrorText ("its folder is locked (read-only)"));
    EXPECT_EQ (readBytes (file), damaged);
    // The notice names what is still in use and warns that changes made now are not saved.
    EXPECT_EQ (Notices::take(), "The settings file could not be read; what was still readable (favorites and value labels) is in use. "
                                "No copy of it could be kept, so settings changed now are not saved.");
    // Unlocks the folder again before the test ends.
    Platform::setFolderLocked (file.getParentDirectory(), false);
}

// Bytes written as the theme file, the theme index reading it must give, and the theme name the
// notice must use.
struct ThemeCase
{
    const char* title;
    std::string bytes;
    int theme;
    /** The theme the message names; none when the file is not damaged. */
    const char* named;
};

class ThemeFileDamage : public CleanStorage, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P (ThemeFileDamage, WhatTheProductNeverWritesIsKeptAndTold)
{
    const auto& c = GetParam();
    const auto file = getThemeSettingsFile();
    writeBytes (file, c.bytes);
    // Reading the theme is what reads the file, and a copy and notice appear only then.
    EXPECT_EQ (getGlobalTheme(), c.theme);

    const auto kept = keptCopiesOf (file);
    // An undamaged file leaves no copy and no notice.
    if (c.named == nullptr)
    {
        EXPECT_TRUE (kept.isEmpty());
        EXPECT_FALSE (Notices::isPending());
        return;
    }
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (readBytes (kept[0]), c.bytes);
    EXPECT_EQ (Notices::take(), juce::String ("The theme file could not be read; ") + c.named
                                    + " is used until you pick a theme. A copy of the damaged file is beside it, its name ending in "
                                    + endingOf (kept[0], file) + ".");
}

// Letters and the out-of-range "7" fall back to theme 0; "1" followed by zero bytes still reads as
// 1 but counts as damage; white space around a digit and an empty file are not damage.
INSTANTIATE_TEST_SUITE_P (Texts, ThemeFileDamage, ::testing::Values (
    ThemeCase { "Letters", "abc", 0, "Black Sand" },
    ThemeCase { "NoTheme", "7", 0, "Black Sand" },
    ThemeCase { "CutByAZeroByte", std::string ("1\0\0\0", 4), 1, "Sand Dune" },
    ThemeCase { "WrittenByTheProduct", "2", 2, nullptr },
    ThemeCase { "WithWhiteSpace", " 1\n", 1, nullptr },
    ThemeCase { "Empty", "", 0, nullptr }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });

/** Runs read on a thread of its own: true when it answers within a deadline a loaded machine
    meets. A read stuck opening the pipe for want of a writer is let go (a writer opens and
    closes it, as often as it takes), so the test ends either way. */
bool answersWithoutAWriter (const juce::File& pipe, std::function<void()> read)
{
    // std::launch::async forces a separate thread, so a read that blocks cannot stall the test
    // thread past the deadline.
    auto reading = std::async (std::launch::async, std::move (read));
    if (reading.wait_for (std::chrono::seconds (10)) == std::future_status::ready)
        return true;
    // The future from std::async waits for its thread when destroyed, so the stuck open must be
    // released before returning; opening the pipe for writing without blocking lets a waiting
    // reader go, and with no reader yet the open fails and the loop tries again every 50 ms.
    while (reading.wait_for (std::chrono::milliseconds (50)) != std::future_status::ready)
        ::close (::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK));
    return false;
}

bool makeNamedPipe (const juce::File& file)
{
    // Creates the parent folder first, then the named pipe at the file's path; false if either
    // step fails.
    return file.getParentDirectory().createDirectory() && ::mkfifo (file.getFullPathName().toRawUTF8(), 0644) == 0;
}

// Opening a named pipe for reading waits for a writer: at the settings file's place it would
// hang the host in the processor's constructor, at the theme file's in the editor's.
TEST_F (DamagedSettingsFile, ANamedPipeInPlaceOfTheSettingsFileIsNotWaitedOnAndStarsSayTheyWereNotSaved)
{
    const auto file = getGlobalSettingsFile();
    ASSERT_TRUE (makeNamedPipe (file));

    // Starting from "unread" proves the read ran and found no value at all.
    std::optional<juce::String> favourites { "unread" };
    ASSERT_TRUE (answersWithoutAWriter (file, [&] { favourites = valueOf ("favourites"); }));
    EXPECT_EQ (favourites, std::nullopt);

    const auto preset = getBankRoot().getChildFile ("C/z.HalvessaPreset");
    writeBytes (preset, "x");
    StatusMessage error;
    bool starred = true;
    // Starring must not wait on the pipe either, and must report that it did not save.
    ASSERT_TRUE (answersWithoutAWriter (file, [&] { starred = toggleFavourite (preset, error); }));
    EXPECT_FALSE (starred);
    EXPECT_EQ (error, getFavouritesSaveErrorText ("something not a file has its name"));
    // The pipe must not be replaced by a regular file.
    EXPECT_FALSE (Platform::isRegularFile (file)) << "the pipe is left as it is";
    // A pipe is not treated as damage: it is not copied and nothing is told.
    EXPECT_TRUE (keptCopiesOf (file).isEmpty());
    EXPECT_FALSE (Notices::isPending());
}

TEST_F (DamagedSettingsFile, ANamedPipeInPlaceOfTheThemeFileIsNotWaitedOnAndReadsAsTheFirstTheme)
{
    const auto file = getThemeSettingsFile();
    ASSERT_TRUE (makeNamedPipe (file));

    int theme = -1;
    ASSERT_TRUE (answersWithoutAWriter (file, [&] { theme = getGlobalTheme(); }));
    // A pipe at the theme file's path reads as theme 0 without waiting.
    EXPECT_EQ (theme, 0);
    EXPECT_TRUE (keptCopiesOf (file).isEmpty());
    EXPECT_FALSE (Notices::isPending());
}

// Choosing a theme before the damaged file was ever read copies the damaged bytes aside before
// writing the new choice.
TEST_F (DamagedSettingsFile, AThemeChosenBeforeTheFileWasReadKeepsTheDamagedOneFirst)
{
    const auto file = getThemeSettingsFile();
    writeBytes (file, "x9");
    setGlobalTheme (1);
    EXPECT_EQ (readBytes (file), "1");
    const auto kept = keptCopiesOf (file);
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (readBytes (kept[0]), "x9");
}
}

// A user whose home or Documents folder is named in bytes that are not UTF-8 (Latin-1, from an
// older system): what the product does from its first start there, in a process of its own
// started on such a home. What it keeps works where the folder's path is UTF-8; where it is
// not, nothing is written at all (at the path's own bytes or at any other spelling of them),
// and what the user reads names the path and says why.
#include <gtest/gtest.h>

#include "bank/BankListing.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/StorageNotices.h"
#include "core/storage/WriteFailures.h"
#include "platform/DiskNames.h"
#include "standalone/StandaloneSettings.h"
#include "support/ChildTestRun.h"
#include "support/ScratchFolder.h"
#include "support/StorageTestSupport.h"
#include "support/TestHelpers.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace
{
constexpr const char* childStep = "ProductOnAGivenHome.DISABLED_StartsSavesAndLists";

// What a user does on a home from the first start: an instance starts (it writes the Default),
// the browser opens, tooltips are switched off, a theme is picked, the standalone app keeps its
// settings. Run only as the child process of the tests below.
TEST (ProductOnAGivenHome, DISABLED_StartsSavesAndLists)
{
    ASSERT_TRUE (ChildTestRun::isChild()) << "it changes the home's settings: run it through ChildTestRun";
    {
        const auto processor = TestHelpers::makeProcessor();
        ChildTestRun::report ("start-up", processor->pendingMessage);
        ChildTestRun::report ("start-up name", processor->pendingMessage.getName());
    }

    ChildTestRun::report ("browser", storage::describeBankRootProblem());
    const auto listing = BankListing::read (storage::getBankRoot());
    size_t listed = 0;
    for (const auto& [folder, names] : listing.presetNames)
        listed += names.size();
    ChildTestRun::report ("listed", juce::String ((int) listed));

    const auto tooltips = storage::editGlobalSettings ([] (juce::PropertiesFile& settings)
    {
        settings.setValue (storage::GlobalSettingsKeys::tooltipOn, storage::tooltipsOff);
    });
    ChildTestRun::report ("tooltips", tooltips.wasOk() ? juce::String ("saved")
        : storage::describeNotSaved ("Show Tooltips: OFF", storage::getGlobalSettingsFile(), tooltips.getErrorMessage()).getText());

    const auto theme = storage::setGlobalTheme (1);
    ChildTestRun::report ("theme", theme.wasOk() ? juce::String ("saved")
        : storage::describeNotSaved ("The theme", storage::getThemeSettingsFile(), theme.getErrorMessage()).getText());

    {
        const auto settings = StandaloneSettings::open ("Halvessa");
        settings->setValue ("shouldMuteInput", true);
        ChildTestRun::report ("standalone app", settings->saveIfNeeded() ? "saved" : "not saved");
    }

    for (int n = 1; storage::Notices::isPending(); ++n)
        ChildTestRun::report ("notice " + std::to_string (n), storage::Notices::take());
}

enum class DocumentsPlace { juceDefault, namedInUserDirs, outsideTheHome };

struct HomeCase
{
    const char* title;
    std::string homeName;      // bytes
    std::string documentsName; // bytes: below the home, or beside it (outsideTheHome)
    DocumentsPlace place;
    /** What the child leaves that was not there before, paths below the scratch folder. */
    std::vector<std::string> created;
};

void PrintTo (const HomeCase& c, std::ostream* out)
{
    *out << c.title;
}

bool isUtf8 (const std::string& bytes)
{
    return juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size());
}

/** The text a path of these bytes shows: every byte that is not UTF-8 as U+FFFD. */
juce::String shown (const std::string& bytes)
{
    return Platform::toShownText (Platform::nameFromDisk (bytes.c_str()));
}

/** Every entry below the folder by its bytes, a folder's with a trailing '/'. */
std::set<std::string> listBytes (const std::string& folder)
{
    namespace fs = std::filesystem;
    std::set<std::string> entries;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator (folder, ignored); it != fs::recursive_directory_iterator(); it.increment (ignored))
        entries.insert (fs::relative (it->path(), folder, ignored).string() + (it->is_directory (ignored) ? "/" : ""));
    return entries;
}

class HomeNotUtf8 : public ::testing::TestWithParam<HomeCase> {};

TEST_P (HomeNotUtf8, WhatTheUserMeetsFromTheFirstStart)
{
    const auto& c = GetParam();
    const ScratchFolder scratch;
    const auto base = Platform::pathForDisk (scratch.get());
    const auto home = base + "/" + c.homeName;
    const auto documents = c.place == DocumentsPlace::outsideTheHome ? base + "/" + c.documentsName : home + "/" + c.documentsName;
    const auto bank = documents + "/Corvath/Halvessa/Presets";
    std::filesystem::create_directories (home + "/.config");
    if (c.place != DocumentsPlace::juceDefault)
        std::ofstream (home + "/.config/user-dirs.dirs", std::ios::binary)
            << "XDG_DOCUMENTS_DIR=\"" << (c.place == DocumentsPlace::outsideTheHome ? documents : "$HOME/" + c.documentsName) << "\"\n";
    // A bank the user made by hand, with one preset in it.
    std::filesystem::create_directories (bank);
    StorageTest::writePreset (juce::File (Platform::nameFromDisk ((base + "/Warm.HalvessaPreset").c_str())), {});
    std::filesystem::rename (base + "/Warm.HalvessaPreset", bank + "/Warm.HalvessaPreset");
    const auto before = listBytes (base);

    const auto outcome = ChildTestRun::run (childStep, home);
    ASSERT_TRUE (outcome.passed) << outcome.output;

    const bool homeNotUtf8 = ! isUtf8 (home);
    const bool documentsNotUtf8 = ! isUtf8 (documents);
    const juce::String notUtf8 (storage::WriteFailureTexts::pathNotUtf8);
    const auto bankProblem = "The preset bank cannot be kept at \"" + shown (bank) + "\": " + notUtf8
                           + ". No preset is listed or saved until that is fixed.";
    const auto settingsFile = shown (home + "/.config/Corvath/Halvessa/Settings/Halvessa_Globals.settings");
    const auto themeFile = shown (documents + "/Corvath/Halvessa/theme.settings");
    const auto appSettingsFile = shown (home + "/.config/Halvessa.settings");

    const auto& r = outcome.reports;
    const auto reported = [&r] (const std::string& key) { return r.count (key) > 0 ? juce::String (juce::CharPointer_UTF8 (r.at (key).c_str())) : juce::String ("(none)"); };
    EXPECT_EQ (reported ("start-up"), documentsNotUtf8 ? bankProblem : "") << "the first message of the first editor";
    EXPECT_EQ (reported ("start-up name"), documentsNotUtf8 ? shown (bank) : "") << "the part a narrow box shortens";
    EXPECT_EQ (reported ("browser"), documentsNotUtf8 ? bankProblem : "");
    EXPECT_EQ (reported ("listed"), documentsNotUtf8 ? "0" : "2") << "the hand-made preset and the Default, or none";
    EXPECT_EQ (reported ("tooltips"), homeNotUtf8 ? "Show Tooltips: OFF could not be saved in \"" + settingsFile + "\": " + notUtf8 + "." : "saved");
    EXPECT_EQ (reported ("theme"), documentsNotUtf8 ? "The theme could not be saved in \"" + themeFile + "\": " + notUtf8 + "." : "saved");
    EXPECT_EQ (reported ("standalone app"), homeNotUtf8 ? "not saved" : "saved");

    std::multiset<juce::String> notices, expectedNotices;
    for (const auto& [key, text] : r)
        if (key.rfind ("notice", 0) == 0)
            notices.insert (juce::String (juce::CharPointer_UTF8 (text.c_str())));
    const auto notKept = [&notUtf8] (const juce::String& title, const juce::String& path, const juce::String& consequence)
    {
        return title + " cannot be kept at \"" + path + "\": " + notUtf8 + "; " + consequence;
    };
    if (homeNotUtf8)
    {
        expectedNotices.insert (notKept ("The settings file", settingsFile, "settings changed now are not saved."));
        expectedNotices.insert (notKept ("The standalone app's settings file", appSettingsFile, "settings changed now are not saved."));
    }
    if (documentsNotUtf8)
        expectedNotices.insert (notKept ("The theme file", themeFile, "a theme picked now is not kept."));
    EXPECT_EQ (notices, expectedNotices);

    // Nothing is written where a path is not UTF-8, neither at its own bytes nor at another
    // spelling of them (a sibling of the home or of Documents named in UTF-8).
    std::set<std::string> created;
    for (const auto& entry : listBytes (base))
        if (before.count (entry) == 0)
            created.insert (entry);
    EXPECT_EQ (created, std::set<std::string> (c.created.begin(), c.created.end()));
}

const std::vector<std::string> settingsCreated (const std::string& home)
{
    return { home + "/.config/Corvath/", home + "/.config/Corvath/Halvessa/", home + "/.config/Corvath/Halvessa/Settings/",
             home + "/.config/Corvath/Halvessa/Settings/Halvessa_Globals.settings", home + "/.config/Halvessa.settings" };
}

std::vector<std::string> operator+ (std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::string> bankCreated (const std::string& documents)
{
    return { documents + "/Corvath/Halvessa/Presets/Default.HalvessaPreset", documents + "/Corvath/Halvessa/theme.settings" };
}

INSTANTIATE_TEST_SUITE_P (Homes, HomeNotUtf8, ::testing::Values (
    HomeCase { "HomeInUtf8", "Jos\xc3\xa9 M\xc3\xbcller", "Documents", DocumentsPlace::juceDefault,
               settingsCreated ("Jos\xc3\xa9 M\xc3\xbcller") + bankCreated ("Jos\xc3\xa9 M\xc3\xbcller/Documents") },
    HomeCase { "HomeInLatin1", "Jos\xe9 M\xfcller", "Documents", DocumentsPlace::juceDefault, {} },
    HomeCase { "DocumentsInLatin1", "Jos\xc3\xa9", "Dokumente M\xfcller", DocumentsPlace::namedInUserDirs, settingsCreated ("Jos\xc3\xa9") },
    HomeCase { "HomeInLatin1DocumentsElsewhereInUtf8", "Jos\xe9", "Dokumente", DocumentsPlace::outsideTheHome, bankCreated ("Dokumente") }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });
}

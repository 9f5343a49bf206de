// Settings files whose bytes JUCE's reader must never be given: a processing instruction inside
// the root, on which JUCE's XML parser loops for ever; JUCE's binary form, or XML, with tens of
// thousands of entries, each of which JUCE looks up among all read before it (seconds per read,
// and every star reads the file again); a value that JUCE parses again when it saves the file or
// hands out the audio device. What a host, the editor, the standalone app and a star do with
// such a file ends at once; the file is kept beside itself and the user told once. Each case
// runs in a process of its own on a home the test made, so a reader that loops ends with it.
#include <gtest/gtest.h>

#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/StorageNotices.h"
#include "standalone/StandaloneSettings.h"
#include "support/ChildTestRun.h"
#include "support/HangBound.h"
#include "support/ScratchFolder.h"
#include "support/StorageTestSupport.h"
#include "support/TestHelpers.h"

#include <functional>
#include <set>

// Named, not anonymous: the suite's sources are compiled in batches, and these names stay here.
namespace UnsafeSettingsFiles
{
using namespace std::string_literals;

constexpr const char* childStep = "SettingsReadersOnAGivenHome.DISABLED_StartOpenAndStar";

// What meets the settings files from a start: a host makes an instance (it reads the global
// settings), its editor reads the theme, the standalone app opens its own settings file as
// JUCE's standalone uses it (the audio device read as XML, a save at quit), and the user stars
// every preset kept in the bank. Each step reports how long it took. Run only as the child
// process of the tests below.
TEST (SettingsReadersOnAGivenHome, DISABLED_StartOpenAndStar)
{
    ASSERT_TRUE (ChildTestRun::isChild()) << "it changes the home's settings: run it through ChildTestRun";
    const auto timed = [] (const std::string& step, const std::function<void()>& work)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        ChildTestRun::report (step + " ms", juce::String (juce::Time::getMillisecondCounterHiRes() - start, 0));
    };

    timed ("processor", [] { TestHelpers::makeProcessor(); });
    timed ("theme", [] { storage::getGlobalTheme(); });
    bool appSaved = false;
    timed ("standalone app", [&]
    {
        const auto settings = StandaloneSettings::open ("Halvessa");
        settings->getXmlValue ("audioSetup");
        settings->setValue ("shouldMuteInput", true);
        appSaved = settings->saveIfNeeded();
    });
    ChildTestRun::report ("standalone app", appSaved ? "saved" : "not saved");

    for (const auto& preset : storage::getBankRoot().findChildFiles (juce::File::findFiles, true, "*.HalvessaPreset"))
    {
        if (preset.getParentDirectory() == storage::getBankRoot())
            continue; // the Default
        StatusMessage error;
        timed ("star", [&] { storage::toggleFavourite (preset, error); });
        ChildTestRun::report ("star", error.isEmpty() ? juce::String ("saved") : error.getText());
    }

    for (int n = 1; storage::Notices::isPending(); ++n)
        ChildTestRun::report ("notice " + std::to_string (n), storage::Notices::take());
}

/** Where each settings file lies below a home (Documents as JUCE finds it without user-dirs). */
enum class Place { globalSettings, theme, standaloneApp };

juce::File fileAt (const juce::File& home, Place place)
{
    switch (place)
    {
        case Place::globalSettings: return TestHelpers::below (home, ".config/Corvath/Halvessa/Settings/Halvessa_Globals.settings");
        case Place::theme:          return TestHelpers::below (home, "Documents/Corvath/Halvessa/theme.settings");
        case Place::standaloneApp:  return TestHelpers::below (home, ".config/Halvessa.settings");
    }
    return {};
}

/** A home with the bank's one preset to star and the bytes at the place given. */
struct GivenHome
{
    explicit GivenHome (const juce::String& presetFolder)
    {
        TestHelpers::writeBytes (TestHelpers::below (home, "Documents/Corvath/Halvessa/Presets/" + presetFolder + "/z.HalvessaPreset"), "x");
    }

    ChildTestRun::Outcome run() const { return ChildTestRun::run (childStep, home.getFullPathName().toStdString()); }

    ScratchFolder scratch;
    juce::File home { scratch / "home" };
};

/** Every step of the child ended within the bound, which a loaded machine meets by far: they
    take milliseconds, and what the bound catches took seconds or never ended. */
void expectEveryStepAtOnce (const ChildTestRun::Outcome& outcome)
{
    constexpr double boundMs = 2000.0;
    for (const auto* step : { "processor ms", "theme ms", "standalone app ms", "star ms" })
    {
        ASSERT_EQ (outcome.reports.count (step), 1) << step << "\n" << outcome.output;
        EXPECT_LT (std::stod (outcome.reports.at (step)), HangBound::ms (boundMs)) << step;
    }
}

std::set<juce::String> noticesOf (const ChildTestRun::Outcome& outcome)
{
    std::set<juce::String> notices;
    for (const auto& [key, text] : outcome.reports)
        if (key.rfind ("notice", 0) == 0)
            notices.insert (juce::String (juce::CharPointer_UTF8 (text.c_str())));
    return notices;
}

/** JUCE's plain binary form (PropertiesFile::writeToStream): the mark, the number of entries,
    then each key and value as text closed by a zero byte. */
std::string binaryFormWithManyKeys()
{
    constexpr int keys = 60000;
    juce::MemoryOutputStream out;
    out.write ("PROP", 4);
    out.writeInt (keys);
    for (int i = 0; i < keys; ++i)
    {
        out.writeString ("key" + juce::String (i));
        out.writeString ("1");
    }
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

/** The same entries in the XML form JUCE's property file writes. */
std::string xmlWithManyKeys()
{
    constexpr int keys = 60000;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n";
    for (int i = 0; i < keys; ++i)
        text += "  <VALUE name=\"key" + std::to_string (i) + "\" val=\"1\"/>\n";
    return text + "</PROPERTIES>\n";
}

const std::string instructionInside = "<PROPERTIES><?x?>a</PROPERTIES>";

struct UnsafeFile
{
    const char* title;
    Place place;
    std::function<std::string()> bytes;
    /** What the user is told, up to where the kept copy is named. */
    const char* told;
};

void PrintTo (const UnsafeFile& c, std::ostream* os) { *os << c.title; }

class SettingsJuceMustNotRead : public ::testing::TestWithParam<UnsafeFile> {};

TEST_P (SettingsJuceMustNotRead, EveryReaderAnswersAtOnceKeepsTheFileAndSaysSo)
{
    const auto& c = GetParam();
    const GivenHome given ("C");
    const auto damaged = c.bytes();
    const auto file = TestHelpers::writeBytes (fileAt (given.home, c.place), damaged);

    const auto outcome = given.run();
    ASSERT_TRUE (outcome.passed) << outcome.output;
    expectEveryStepAtOnce (outcome);

    const auto kept = StorageTest::keptCopiesOf (file);
    ASSERT_EQ (kept.size(), 1) << "kept once beside itself";
    EXPECT_TRUE (TestHelpers::readBytes (kept[0]) == damaged) << "the file is kept as it was";
    EXPECT_EQ (noticesOf (outcome), (std::set<juce::String> { juce::String (c.told) + " A copy of the damaged file is beside it, its name ending in "
                                                              + StorageTest::endingOf (kept[0], file) + "." }))
        << "the user is told once";

    EXPECT_EQ (outcome.reports.at ("star"), "saved");
    EXPECT_EQ (outcome.reports.at ("standalone app"), "saved") << "the app's settings are saved at quit";
    // Looked for in the bytes: JUCE's reader would hang this test on a file still damaged.
    if (c.place == Place::globalSettings)
    {
        EXPECT_NE (TestHelpers::readBytes (file).find ("<VALUE name=\"favourites\" val=\"C/z.HalvessaPreset\"/>"), std::string::npos)
            << "the star is saved over the damage";
    }
}

constexpr const char* globalReset = "The settings file could not be read and was reset to the defaults.";
constexpr const char* themeReset = "The theme file could not be read; Black Sand is used until you pick a theme.";
constexpr const char* appReset = "The standalone app's settings file could not be read and was reset to the defaults.";

INSTANTIATE_TEST_SUITE_P (Files, SettingsJuceMustNotRead, ::testing::Values (
    UnsafeFile { "GlobalSettingsWithAnInstructionInside", Place::globalSettings, [] { return instructionInside; }, globalReset },
    UnsafeFile { "GlobalSettingsInBinaryFormWithManyKeys", Place::globalSettings, binaryFormWithManyKeys, globalReset },
    UnsafeFile { "GlobalSettingsInXmlWithManyKeys", Place::globalSettings, xmlWithManyKeys, globalReset },
    UnsafeFile { "GlobalSettingsWithAStarJuceParsesAsMarkup", Place::globalSettings, []
    {
        return "<PROPERTIES><VALUE name=\"favourites\" val=\"&lt;a&gt;&lt;?x?&gt;b&lt;/a&gt;\"/><VALUE name=\"labels_on\" val=\"1\"/></PROPERTIES>"s;
    }, "The settings file could not be read and was reset, keeping value labels." },
    UnsafeFile { "ThemeWithAnInstructionInside", Place::theme, [] { return instructionInside; }, themeReset },
    UnsafeFile { "ThemeInBinaryFormWithManyKeys", Place::theme, binaryFormWithManyKeys, themeReset },
    UnsafeFile { "AppSettingsWithAnInstructionInside", Place::standaloneApp, [] { return instructionInside; }, appReset },
    UnsafeFile { "AppSettingsInBinaryFormWithManyKeys", Place::standaloneApp, binaryFormWithManyKeys, appReset },
    UnsafeFile { "AppSettingsInXmlWithManyKeys", Place::standaloneApp, xmlWithManyKeys, appReset },
    UnsafeFile { "AppSettingsWithAnAudioDeviceJuceParsesAsMarkup", Place::standaloneApp, []
    {
        return "<PROPERTIES><VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP&gt;&lt;?x?&gt;a&lt;/DEVICESETUP&gt;\"/>"
               "<VALUE name=\"shouldMuteInput\" val=\"0\"/></PROPERTIES>"s;
    }, "The standalone app's settings file could not be read and was reset, keeping input muting." }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });

// A folder of the bank made outside Halvessa, whose name JUCE's parser reads as the start of
// markup when the favourites list begins with it: saving the list must not give it to JUCE.
TEST (SettingsJuceMustNotReadStar, AStarInAFolderNamedLikeMarkupAnswersAtOnceAndSaysWhyItWasNotSaved)
{
    const GivenHome given ("<a><?x?>b");

    const auto outcome = given.run();
    ASSERT_TRUE (outcome.passed) << outcome.output;
    expectEveryStepAtOnce (outcome);

    const auto settings = fileAt (given.home, Place::globalSettings);
    EXPECT_EQ (outcome.reports.at ("star"), "The favorites list could not be saved in \"" + settings.getFullPathName().toStdString()
                                                + "\": a name in it reads as markup, which the settings file cannot keep.");
    EXPECT_TRUE (noticesOf (outcome).empty());
}
}

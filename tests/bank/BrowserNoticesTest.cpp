// What the storage layer finds wrong on its own (a damaged settings file met while starring)
// reaches the open browser's strip once, after the answer of the click that met it.
#include "BrowserTestSupport.h"

#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "support/ScratchFolder.h"
#include "support/TestHelpers.h"

namespace
{
// The fake clock lets the browser's timer run forward without real waiting.
class BrowserNotices : public BrowserTest::Fixture
{
protected:
    void tickPastAStatus (VXBankBrowser& b)
    {
        // Each loop advances one poll interval and calls the timer. It stops once the total passes
        // statusHoldMs, so any status set before the call has run out.
        for (juce::uint32 waited = 0; waited <= VXBankBrowser::statusHoldMs; waited += VXBankBrowser::pollIntervalMs)
        {
            TestHelpers::FakeClock::advance (VXBankBrowser::pollIntervalMs);
            b.timerCallback();
        }
    }

    TestHelpers::FakeClock clock;
};

TEST_F (BrowserNotices, ASettingsFileFoundDamagedByAStarIsToldOnceAfterTheStarsOwnAnswer)
{
    const auto spaced = BrowserTest::writePreset ("Spaced.HalvessaPreset");
    auto& b = makeShownBrowser();
    b.rebuildFolderList (0);
    const auto settings = storage::getGlobalSettingsFile();
    // The file stops mid-attribute, so it cannot be parsed as settings.
    TestHelpers::writeBytes (settings, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                       "  <VALUE name=\"labels_on\" val=\"1\"/>\n  <VALUE name=\"favou");

    b.toggleStarAtRow (b.presetPaths.indexOf (spaced));
    EXPECT_EQ (b.getStripText(), "\"Spaced\" starred.") << "the click's own answer first";

    // The star's own status runs out, and then the storage layer's notice gets its turn in the
    // strip.
    tickPastAStatus (b);
    const auto kept = settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.damaged-*");
    ASSERT_EQ (kept.size(), 1);
    // The suffix is whatever the kept copy adds after the settings file's own name.
    const auto notice = "The settings file could not be read and was reset, keeping value labels. A copy of the damaged file is "
                        "beside it, its name ending in " + kept[0].getFileName().substring (settings.getFileName().length()) + ".";
    EXPECT_EQ (b.getStripText(), notice);
    EXPECT_TRUE (storage::isFavourite (spaced));

    tickPastAStatus (b);
    EXPECT_NE (b.getStripText(), notice) << "told once";
    // The copy sits beside the settings file, not in the bank, so it is removed here.
    kept[0].deleteFile();
}
}

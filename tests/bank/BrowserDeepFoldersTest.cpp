// Folders nested one in another thousands deep (a script gone wrong, an archive tool): the editor
// lists the bank when it opens and again when the browser shows, on the message thread, and
// the index pass walks it after. Sorting the folders once split both paths into parts at every
// comparison, and every folder was opened by its whole path several times: 1 500 levels held
// the browser's opening for seconds, and the standalone app's window stayed blank as long.
#include "BrowserTestSupport.h"

#include "support/DeepFolderChain.h"
#include "support/HangBound.h"

#include <climits>

namespace
{
constexpr int chainDepth = 3000;

class BrowserDeepFolders : public BrowserTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_TRUE (DeepFolderChain::make (BrowserTest::bankRoot(), chainDepth));
    }

    void TearDown() override
    {
        EXPECT_TRUE (DeepFolderChain::remove (chainTop()));
        Fixture::TearDown();
    }

    static juce::File chainTop() { return BrowserTest::bankRoot().getChildFile (DeepFolderChain::folderName); }

    /** The levels the lists hold: every folder the system can open by its path (shorter than
        PATH_MAX), and the folder listed in the deepest of them. */
    static int listedLevels()
    {
        const auto rootLength = (int) BrowserTest::bankRoot().getFullPathName().getNumBytesAsUTF8();
        const auto levelBytes = 1 + (int) std::strlen (DeepFolderChain::folderName);
        return juce::jmin (chainDepth, (PATH_MAX - 1 - rootLength) / levelBytes + 1);
    }
};

TEST_F (BrowserDeepFolders, AChainThousandsDeepIsListedInItsOrderAtOnce)
{
    const auto levels = listedLevels();
    ASSERT_GT (levels, 1500) << "the chain the lists must hold";
    // As deep as a preset file (and the temporary file of its writing) can be named by path.
    constexpr int levelsLeftForTheFile = 60;
    const auto deepest = BrowserTest::writePreset (juce::String::repeatedString ("d/", levels - levelsLeftForTheFile)
                                                   + "Deep.HalvessaPreset");

    // Made, listed on opening and on showing, and indexed once.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto& b = makeShownBrowser();
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_LT (elapsedMs, HangBound::ms (3000.0)) << "it took seconds";

    ASSERT_EQ (b.folderPaths.size(), levels + 1) << "the root, then every level of the chain";
    for (int i = 1; i < b.folderPaths.size(); ++i)
        ASSERT_EQ (b.folderPaths[i].getParentDirectory(), b.folderPaths[i - 1]) << "level " << i << " follows its parent";
    EXPECT_EQ (b.getFolderDepth (levels), levels);

    ASSERT_NE (b.index, nullptr);
    EXPECT_NE (b.index->find (deepest.getFullPathName()), nullptr) << "the deepest preset is searchable";
}
}

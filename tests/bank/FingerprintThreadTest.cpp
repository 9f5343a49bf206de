#include <gtest/gtest.h>

#include "BankTestTree.h"
#include "bank/FingerprintThread.h"
#include "support/GuiHarness.h"

#include <juce_events/juce_events.h>
#include <pthread.h>

namespace
{
using namespace BankTest;

struct Delivery
{
    juce::int64 fingerprint;
    std::shared_ptr<const BankIndex> index;
    int generation;
};

/** Records into lists that outlive it, so a test can see what a dead receiver got. */
class RecordingReceiver final : public BankIndexReceiver
{
public:
    RecordingReceiver (std::vector<Delivery>& deliveriesToUse, int& refreshesToUse)
        : deliveries (deliveriesToUse), refreshes (refreshesToUse) {}

    void installIndex (juce::int64 fingerprint, std::shared_ptr<const BankIndex> index, int generation) override
    {
        deliveries.push_back ({ fingerprint, std::move (index), generation });
    }

    void refreshView() override { ++refreshes; }

private:
    std::vector<Delivery>& deliveries;
    int& refreshes;
};

/** Runs the message loop until every message posted before this call has been delivered. */
void deliverPostedMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    for (int i = 0; i < 1000 && ! reached; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    ASSERT_TRUE (reached);
}

/** Lets the running pass end on its own, then delivers what it posted. */
void finishPass (FingerprintThread& thread)
{
    ASSERT_TRUE (GuiHarness::waitFor ([&thread] { return ! thread.isRunning(); })) << "the pass ends";
    deliverPostedMessages();
}

class FingerprintThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BankTest::writePreset (bank / "Warm.HalvessaPreset", "glue", { "warm" });
        BankTest::writePreset (bank / "Drums/Punch.HalvessaPreset");
    }

    FingerprintThread::Seams seams()
    {
        FingerprintThread::Seams seams;
        seams.bankRoot = [root = bank.get()] { return root; };
        seams.readPreset = counter.reader();
        return seams;
    }

    ScratchFolder bank;
    ReadCounter counter;
    std::vector<Delivery> deliveries;
    int refreshes = 0;
    RecordingReceiver receiver { deliveries, refreshes };
};

TEST_F (FingerprintThreadTest, EachStartPostsOneIndexBuiltOnItsOwnNamedThread)
{
    juce::String threadName;
    auto seamsWithName = seams();
    seamsWithName.readPreset = [&threadName, read = counter.reader()] (const juce::File& file, PresetSnapshot& out)
    {
        char name[16] {};
        pthread_getname_np (pthread_self(), name, sizeof (name));
        threadName = name;
        return read (file, out);
    };
    FingerprintThread thread (receiver, seamsWithName);

    ASSERT_TRUE (thread.start (nullptr, 7));
    finishPass (thread);

    ASSERT_EQ (deliveries.size(), 1u);
    EXPECT_EQ (deliveries[0].generation, 7);
    EXPECT_EQ (deliveries[0].fingerprint, computeBankFingerprint (bank.get()));
    ASSERT_NE (deliveries[0].index, nullptr);
    EXPECT_EQ (BankTest::relativePaths (*deliveries[0].index, bank.get()), juce::StringArray ({ "Drums/Punch.HalvessaPreset", "Warm.HalvessaPreset" }));
    EXPECT_EQ (deliveries[0].index->fingerprint, deliveries[0].fingerprint);
    EXPECT_EQ (threadName, juce::String (FingerprintThread::threadName).substring (0, 15)) << "Linux keeps 15 bytes";

    // The next pass is handed the installed index and reads nothing that did not change.
    counter.reset();
    ASSERT_TRUE (thread.start (deliveries[0].index, 8));
    finishPass (thread);
    ASSERT_EQ (deliveries.size(), 2u);
    EXPECT_EQ (deliveries[1].generation, 8);
    EXPECT_EQ (counter.reads(), 0);
    EXPECT_EQ (deliveries[1].fingerprint, deliveries[0].fingerprint);
}

TEST_F (FingerprintThreadTest, AMissingRootPostsFingerprintZeroAndNoIndex)
{
    auto missing = seams();
    missing.bankRoot = [root = bank / "missing"] { return root; };
    FingerprintThread thread (receiver, missing);
    ASSERT_TRUE (thread.start (nullptr, 3));
    finishPass (thread);

    ASSERT_EQ (deliveries.size(), 1u);
    EXPECT_EQ (deliveries[0].fingerprint, 0);
    EXPECT_EQ (deliveries[0].index, nullptr);
    EXPECT_EQ (deliveries[0].generation, 3);
}

TEST_F (FingerprintThreadTest, APassThatOverrunsItsStopIsLeftToFinishAndPostsNothing)
{
    // Reads block until the test lets them go, like a stalled network disk.
    juce::WaitableEvent reading, release { true };
    auto stalled = seams();
    stalled.readPreset = [&reading, &release, read = counter.reader()] (const juce::File& file, PresetSnapshot& out)
    {
        reading.signal();
        release.wait();
        return read (file, out);
    };
    FingerprintThread thread (receiver, stalled);
    const juce::ScopeGuard letGoOnFailure { [&release] { release.signal(); } };
    ASSERT_TRUE (thread.start (nullptr, 1));
    ASSERT_TRUE (reading.wait (WaitDeadline::defaultMs));

    EXPECT_FALSE (thread.stop (0)) << "the stalled pass is not waited for past the timeout";
    EXPECT_TRUE (thread.isRunning()) << "nor killed";
    EXPECT_FALSE (thread.start (nullptr, 2)) << "one pass at a time";

    release.signal();
    finishPass (thread);
    EXPECT_TRUE (deliveries.empty()) << "an abandoned pass posts nothing";
    EXPECT_EQ (counter.reads(), 1) << "and reads nothing after it was asked to stop";

    EXPECT_TRUE (thread.start (nullptr, 4)) << "a new pass can start once it ended";
    finishPass (thread);
}

double elapsedMsSince (double startMs)
{
    return juce::Time::getMillisecondCounterHiRes() - startMs;
}

TEST_F (FingerprintThreadTest, AStalledPassIsWaitedForOnceAndItsLibraryOutlivesIt)
{
    StalledReads stalled;
    auto stalledSeams = seams();
    stalledSeams.readPreset = stalled.reader();
    int keptLoaded = 0;
    stalledSeams.keepCodeLoaded = [&keptLoaded] { ++keptLoaded; };
    constexpr int firstWaitMs = 100;
    // A second wait, or the destructor's, would take the whole timeout; what is left of a stop is
    // far less, and everything short of a wait is room for a loaded machine.
    constexpr double noSecondWaitMs = FingerprintThread::stopTimeoutMs - 500.0;
    auto thread = std::make_unique<FingerprintThread> (receiver, std::move (stalledSeams));
    ASSERT_TRUE (thread->start (nullptr, 1));
    ASSERT_TRUE (stalled.waitForARead());

    EXPECT_FALSE (thread->stop (firstWaitMs));
    EXPECT_EQ (keptLoaded, 1) << "abandoned to finish alone: the code it runs stays loaded";
    EXPECT_TRUE (thread->isRunning()) << "nor killed";
    EXPECT_FALSE (thread->start (nullptr, 2)) << "one pass at a time";

    auto startMs = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (thread->stop (FingerprintThread::stopTimeoutMs)) << "still stalled";
    EXPECT_LT (elapsedMsSince (startMs), noSecondWaitMs) << "a pass asked to stop is waited for once";

    startMs = juce::Time::getMillisecondCounterHiRes();
    thread.reset();
    EXPECT_LT (elapsedMsSince (startMs), noSecondWaitMs) << "nor waited for again by the destructor";
    EXPECT_EQ (keptLoaded, 1);

    stalled.release();
    EXPECT_TRUE (stalled.waitUntilReadersAreGone()) << "the released pass ends";
    deliverPostedMessages();
    EXPECT_TRUE (deliveries.empty()) << "and posts nothing";
}

TEST_F (FingerprintThreadTest, PassesThatEndInTimeKeepNothingLoaded)
{
    auto counted = seams();
    int keptLoaded = 0;
    counted.keepCodeLoaded = [&keptLoaded] { ++keptLoaded; };
    {
        FingerprintThread thread (receiver, counted);
        ASSERT_TRUE (thread.start (nullptr, 1));
        finishPass (thread);
        ASSERT_TRUE (thread.start (nullptr, 2)) << "the ended pass's thread is joined, a new one starts";
        EXPECT_TRUE (thread.stop (FingerprintThread::stopTimeoutMs));
        ASSERT_TRUE (thread.start (nullptr, 3));
    }
    EXPECT_EQ (keptLoaded, 0) << "the library goes when its host unloads it, unless a pass runs late";
}

TEST_F (FingerprintThreadTest, AReceiverDestroyedBeforeDeliveryGetsNothing)
{
    // The pass runs on the calling thread, so its message is queued before the receiver dies.
    auto synchronous = seams();
    synchronous.launch = [] (std::function<void()> pass) { pass(); return true; };
    {
        RecordingReceiver shortLived (deliveries, refreshes);
        FingerprintThread thread (shortLived, synchronous);
        ASSERT_TRUE (thread.start (nullptr, 1));
        postViewRefresh (&shortLived);
    }
    deliverPostedMessages();
    EXPECT_TRUE (deliveries.empty());
    EXPECT_EQ (refreshes, 0);

    postViewRefresh (&receiver);
    deliverPostedMessages();
    EXPECT_EQ (refreshes, 1) << "a live receiver is refreshed";
}
}

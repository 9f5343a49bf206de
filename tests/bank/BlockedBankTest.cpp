// A Documents folder that cannot hold the bank: the browser says so, with the path and why, when
// it opens, and every write that fails for that reason says the same instead of a bare failure.
#include "BrowserWritesFixture.h"

#include "core/storage/BankFolder.h"
#include "support/BlockedBank.h"

#include <functional>

namespace
{
using namespace BankWritesTest;

struct BlockedWrite
{
    const char* title;
    std::function<BankWrites::Outcome()> write;
};

class WritesIntoABankThatCannotBeCreated : public CleanBank, public ::testing::WithParamInterface<BlockedWrite> {};

TEST_P (WritesIntoABankThatCannotBeCreated, SayWhyAndWriteNothing)
{
    const BlockedBank blocked;
    const auto outcome = GetParam().write();
    EXPECT_FALSE (outcome.done);
    EXPECT_EQ (outcome.status, BlockedBank::expectedProblem());
    EXPECT_EQ (blocked.getBlocker().loadFileAsString(), "not a folder");
}

INSTANTIATE_TEST_SUITE_P (BankWrites, WritesIntoABankThatCannotBeCreated, ::testing::Values (
    BlockedWrite { "SaveAsIntoTheTopOfTheBank", [] {
        return BankWrites::savePreset ({ {}, 0, root(), true, makeSnapshot ("Punch", 2.0f) }); } },
    BlockedWrite { "NewFolder", [] { return BankWrites::createFolder (root(), "Drums"); } },
    BlockedWrite { "StartupDefault", [] { return BankWrites::saveStartupDefault (makeSnapshot ("Default", 2.0f), nullptr, {}); } }),
    titleOf<BlockedWrite>);

TEST_F (BrowserWrites, ABankThatCannotBeCreatedIsExplainedWhenTheBrowserOpensAndAtEverySave)
{
    const BlockedBank blocked;
    auto& b = shown();
    EXPECT_EQ (status(), BlockedBank::expectedProblem()) << "said at once, before any save fails";
    EXPECT_EQ (b.getStripText(), BlockedBank::expectedProblem());

    b.openSavePanel (true);
    type (b.savePanel.nameEditor, "Punch");
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (b.savePanel.isVisible()) << "the panel stays open with the name typed";
    EXPECT_EQ (status(), BlockedBank::expectedProblem());
}

TEST_F (BrowserWrites, ABankThatCanBeCreatedOpensWithoutAProblem)
{
    root().deleteRecursively(); // removed while the app ran: the browser makes it again
    shown();
    EXPECT_TRUE (root().isDirectory());
    EXPECT_EQ (status(), "");
}
}

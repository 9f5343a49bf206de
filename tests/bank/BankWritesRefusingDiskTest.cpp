// Saves into a folder on a disk that refuses them, made for real: the user is told which preset
// and what the disk said, and nothing on that disk changes.
#include "BankWritesTestSupport.h"

#include "platform/FileTimes.h"
#include "support/SmallDisk.h"

#include <functional>

namespace
{
using namespace BankWritesTest;

// One scenario: how the disk refuses, what is done with the folder, and the exact status expected.
struct DiskCase
{
    const char* title;
    bool readOnly; // else full
    /** What the user does with the folder on that disk, which already holds Kick. */
    std::function<BankWrites::Outcome (const juce::File& folder)> act;
    const char* status;
};

class RefusingDisk : public CleanBank, public ::testing::WithParamInterface<DiskCase> {};

TEST_P (RefusingDisk, SaysWhichPresetAndWhatTheDiskSaidAndChangesNothing)
{
    const auto folder = makeFolder ("Drums");
    // Mounts a small disk over the folder. Where mounting is not possible, the case is skipped
    // rather than failed.
    const SmallDisk disk (folder);
    if (! disk.isMounted())
        GTEST_SKIP() << "mounting a disk needs root";
    // Kick is written before the disk refuses writes, so SAVE over and description edits have an
    // existing file to target.
    writePreset ("Drums/Kick.HalvessaPreset", 4.0f, "Old words.");
    if (GetParam().readOnly)
        ASSERT_TRUE (disk.makeReadOnly());
    else
        disk.fill();
    // Taken after the disk is made to refuse, so the comparison covers only what the action did.
    const auto before = TestHelpers::describeTreeBytes (folder);

    const auto outcome = GetParam().act (folder);

    EXPECT_FALSE (outcome.done);
    EXPECT_EQ (outcome.status, GetParam().status);
    EXPECT_EQ (TestHelpers::describeTreeBytes (folder), before) << "nothing written, and no temporary file left";
}

BankWrites::Outcome saveAsPunch (const juce::File& folder)
{
    // SAVE AS into folder, with no loaded file and a write time of 0.
    return BankWrites::savePreset ({ {}, 0, folder, true, makeSnapshot ("Punch", 2.0f) });
}

BankWrites::Outcome saveKick (const juce::File& folder)
{
    const auto kick = folder.getChildFile ("Kick.HalvessaPreset");
    // Kick's current write time is recorded as if it had just been loaded, so this save can be
    // refused only by the disk.
    return BankWrites::savePreset ({ kick, Platform::getLastWriteTimeMs (kick), {}, false, makeSnapshot ("Kick", 2.0f) });
}

BankWrites::Outcome describeKick (const juce::File& folder)
{
    return BankWrites::applyDetails (folder.getChildFile ("Kick.HalvessaPreset"), "New words.", "punchy", {});
}

// Each status names the preset and reports the disk's refusal as either full or read-only.
INSTANTIATE_TEST_SUITE_P (BankWrites, RefusingDisk, ::testing::Values (
    DiskCase { "SaveAsOntoAFullDisk", false, saveAsPunch, "Could not write \"Punch\": the disk is full." },
    DiskCase { "SaveOverAPresetOnAFullDisk", false, saveKick, "Could not write \"Kick\": the disk is full." },
    DiskCase { "DescriptionOfAPresetOnAFullDisk", false, describeKick,
               "Could not update the description and tags of \"Kick\": the disk is full." },
    DiskCase { "SaveAsOntoAReadOnlyDisk", true, saveAsPunch, "Could not write \"Punch\": the disk is read-only." },
    DiskCase { "SaveOverAPresetOnAReadOnlyDisk", true, saveKick, "Could not write \"Kick\": the disk is read-only." }),
    titleOf<DiskCase>);
}

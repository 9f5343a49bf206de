// A walk opens each folder inside the one it listed before when it lies there: whichever way a
// folder is reached, the walk lists what the folder itself holds.
#include <gtest/gtest.h>

#include "platform/FileIdentity.h"
#include "platform/FolderWalk.h"
#include "support/ScratchFolder.h"

#include <set>

namespace
{
using namespace TestHelpers;

std::set<juce::String> namesIn (const std::vector<Platform::FolderEntry>& entries)
{
    std::set<juce::String> names;
    for (const auto& e : entries)
        names.insert (e.name);
    return names;
}

TEST (FolderWalk, ListsWhatEachFolderHoldsWhicheverFolderItListedBefore)
{
    ScratchFolder scratch;
    for (const auto* file : { "a/in-a", "a/b/in-b", "a/b/c/in-c", "ab/in-ab", "a/bc/in-bc", "a/b c/in-b c" })
        writeBytes (scratch / file, "x");
    ASSERT_TRUE ((scratch / "a/b/empty").createDirectory());

    // Inside the last one, beside it, a name the last one's name begins, back up, and missing.
    Platform::FolderWalk walk;
    std::vector<Platform::FolderEntry> walked, alone;
    for (const auto* folder : { "", "a", "a/b", "a/b/c", "a/b/empty", "a/bc", "ab", "a/b c", "a", "a/b/missing", "a/b" })
    {
        const auto path = juce::String (folder).isEmpty() ? scratch.get() : scratch / folder;
        const auto listed = walk.list (path, walked);
        EXPECT_EQ (listed, Platform::listFolderEntries (path, alone)) << folder;
        EXPECT_EQ (namesIn (walked), namesIn (alone)) << folder;
    }
    EXPECT_EQ (namesIn (walked), (std::set<juce::String> { "in-b", "c", "empty" }));
}

TEST (FolderWalk, AFolderNobodyMayReadInsideTheLastOneListsNothingEvenForRoot)
{
    ScratchFolder scratch;
    writeBytes (scratch / "Bank/Closed/Warm.HalvessaPreset", "x");
    ASSERT_TRUE (Platform::setReadProtected (scratch / "Bank/Closed", true));

    Platform::FolderWalk walk;
    std::vector<Platform::FolderEntry> entries;
    ASSERT_TRUE (walk.list (scratch / "Bank", entries));
    EXPECT_FALSE (walk.list (scratch / "Bank/Closed", entries));
    EXPECT_TRUE (entries.empty());
    Platform::setReadProtected (scratch / "Bank/Closed", false);
}
}

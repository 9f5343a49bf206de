/*
 * Tests that listFolderEntries reports each entry except . and .. with its own type, size and
 * millisecond time, without following links. A folder that is missing, is a file, is empty or is
 * read-protected gives false and an emptied list.
 */
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "platform/FileIdentity.h"
#include "platform/FolderEntries.h"

#include <fcntl.h>
#include <map>
#include <sys/stat.h>

namespace
{
using namespace TestHelpers;

TEST (FolderEntries, ReportsLinksAsLinksWithMillisecondTimes)
{
    ScratchFolder folder, elsewhere;
    const auto file = writeBytes (folder / "Warm.HalvessaPreset", "abc");
    const timespec stamp[2] { { 1609459200, 987000000 }, { 1609459200, 987000000 } };
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), stamp, 0), 0);
    ASSERT_TRUE ((folder / "Sub").createDirectory());
    ASSERT_TRUE ((elsewhere / "Target").createDirectory());
    // One link points to a real folder and one to a missing path. The checks below show that
    // neither is reported as its target's type.
    ASSERT_EQ (::symlink (elsewhere.get().getFullPathName().toRawUTF8(), (folder / "ToFolder").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("/nonexistent/halvessa", (folder / "Dangling").getFullPathName().toRawUTF8()), 0);
    // A FIFO is neither a folder, a regular file nor a link, so all three flags stay false.
    ASSERT_EQ (::mkfifo ((folder / "Pipe").getFullPathName().toRawUTF8(), 0600), 0);
    writeBytes (folder / ".hidden", "x");

    std::vector<Platform::FolderEntry> entries;
    ASSERT_TRUE (Platform::listFolderEntries (folder.get(), entries));
    std::map<juce::String, Platform::FolderEntry> byName;
    for (const auto& e : entries)
        byName[e.name] = e;

    // The six entries are the preset, Sub, ToFolder, Dangling, Pipe and .hidden, so hidden names
    // are listed too.
    ASSERT_EQ (byName.size(), 6u) << "everything but . and ..";
    EXPECT_TRUE (byName["Warm.HalvessaPreset"].isRegularFile);
    // 987000000 ns gives 987 ms on top of 1609459200 × 1000. The size is 3 for the three bytes
    // "abc".
    EXPECT_EQ (byName["Warm.HalvessaPreset"].lastWriteMs, 1609459200987LL);
    EXPECT_EQ (byName["Warm.HalvessaPreset"].sizeBytes, 3);
    EXPECT_TRUE (byName["Sub"].isFolder);
    for (const auto* name : { "ToFolder", "Dangling" })
    {
        EXPECT_TRUE (byName[name].isLink) << name;
        EXPECT_FALSE (byName[name].isFolder || byName[name].isRegularFile) << name << " is never taken for its target";
    }
    EXPECT_FALSE (byName["Pipe"].isFolder || byName["Pipe"].isRegularFile || byName["Pipe"].isLink);
}

TEST (FolderEntries, AFolderThatCannotBeOpenedListsNothing)
{
    ScratchFolder folder;
    // The list starts with one entry so that the test shows a failed listing clears it.
    std::vector<Platform::FolderEntry> entries { {} };
    EXPECT_FALSE (Platform::listFolderEntries (folder / "missing", entries));
    EXPECT_TRUE (entries.empty());
    EXPECT_FALSE (Platform::listFolderEntries (writeBytes (folder / "file", "x"), entries));
    EXPECT_FALSE (Platform::listFolderEntries ({}, entries));
}

TEST (FolderEntries, AFolderNobodyMayReadListsNothingEvenForRoot)
{
    ScratchFolder folder;
    writeBytes (folder / "Closed/Warm.HalvessaPreset", "x");
    // Read protection removes the read bits, so the listing must fail even for root, which could
    // otherwise open the folder.
    ASSERT_TRUE (Platform::setReadProtected (folder / "Closed", true));

    std::vector<Platform::FolderEntry> entries { {} };
    EXPECT_FALSE (Platform::listFolderEntries (folder / "Closed", entries));
    EXPECT_TRUE (entries.empty());

    ASSERT_TRUE (Platform::setReadProtected (folder / "Closed", false));
    // After the bits are restored, the same folder lists its one file.
    EXPECT_TRUE (Platform::listFolderEntries (folder / "Closed", entries));
    EXPECT_EQ (entries.size(), 1u);
}
}

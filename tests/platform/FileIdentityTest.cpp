/*
 * Tests the platform calls that compare entries by identity, set and read lock and read-protection
 * bits, resolve links through each part of a path, and rename without replacing an existing entry.
 * Each test works in its own ScratchFolder.
 */
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "platform/FileIdentity.h"
#include "platform/NoReplaceRename.h"

namespace
{
using namespace TestHelpers;

TEST (FileIdentity, SameEntryMeansSameInodeNotSameSpelling)
{
    ScratchFolder folder;
    const auto warm = writeBytes (folder / "Warm", "1");
    // "Warm" and "warm" are two files here, so isSameEntry must not fold case.
    const auto lower = writeBytes (folder / "warm", "2");
    EXPECT_TRUE (Platform::isSameEntry (warm, folder / "sub/../Warm"));
    EXPECT_FALSE (Platform::isSameEntry (warm, lower));
    EXPECT_FALSE (Platform::isSameEntry (warm, folder / "missing"));
    EXPECT_FALSE (Platform::isSameEntry ({}, warm));

    // A hard link shares the file's inode, so it counts as the same entry even though its name
    // differs.
    ASSERT_EQ (::link (warm.getFullPathName().toRawUTF8(), (folder / "hard").getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (Platform::isSameEntry (warm, folder / "hard"));
}

TEST (FileIdentity, LockedMeansNoWriteBitsWhoeverAsks)
{
    ScratchFolder folder;
    const auto file = writeBytes (folder / "f", "x");
    EXPECT_FALSE (Platform::isLocked (file));
    ASSERT_TRUE (Platform::setLocked (file, true));
    // Root can write regardless of mode bits, so the lock must be read from the permission bits
    // themselves rather than from whether a write would succeed.
    EXPECT_TRUE (Platform::isLocked (file)) << "also when the tests run as root";
    ASSERT_TRUE (Platform::setLocked (file, false));
    EXPECT_FALSE (Platform::isLocked (file));

    EXPECT_FALSE (Platform::isLocked (folder / "missing"));
    // Files and folders have separate lock calls. Each call answers false for the other kind, and
    // setFolderLocked refuses a file.
    EXPECT_FALSE (Platform::isLocked (folder.get())) << "folders are not locked files";
    EXPECT_FALSE (Platform::setLocked (folder / "missing", true));
}

TEST (FileIdentity, AFolderWithoutWriteBitsIsLockedWhoeverAsks)
{
    ScratchFolder folder;
    const auto inner = folder / "inner";
    ASSERT_TRUE (inner.createDirectory());
    const auto file = writeBytes (folder / "f", "x");

    EXPECT_FALSE (Platform::isLockedFolder (inner));
    ASSERT_TRUE (Platform::setFolderLocked (inner, true));
    EXPECT_TRUE (Platform::isLockedFolder (inner)) << "also when the tests run as root";
    ASSERT_TRUE (Platform::setFolderLocked (inner, false));
    EXPECT_FALSE (Platform::isLockedFolder (inner));

    EXPECT_FALSE (Platform::isLockedFolder (folder / "missing"));
    EXPECT_FALSE (Platform::setFolderLocked (file, true)) << "files are locked with setLocked";
    EXPECT_FALSE (Platform::isLockedFolder (file));
}

TEST (FileIdentity, AnEntryWithoutReadBitsIsReadProtectedWhoeverAsks)
{
    ScratchFolder folder;
    const auto inner = folder / "inner";
    ASSERT_TRUE (inner.createDirectory());
    const auto file = writeBytes (folder / "f", "x");

    // The same set, check, clear sequence runs for a folder and for a file, because read
    // protection applies to both kinds.
    for (const auto& entry : { inner, file })
    {
        EXPECT_FALSE (Platform::isReadProtected (entry)) << entry.getFileName();
        ASSERT_TRUE (Platform::setReadProtected (entry, true));
        EXPECT_TRUE (Platform::isReadProtected (entry)) << entry.getFileName() << ": also when the tests run as root";
        ASSERT_TRUE (Platform::setReadProtected (entry, false));
        EXPECT_FALSE (Platform::isReadProtected (entry)) << entry.getFileName();
    }

    EXPECT_FALSE (Platform::isReadProtected (folder / "missing"));
    EXPECT_FALSE (Platform::setReadProtected (folder / "missing", true));
}

TEST (FileIdentity, ResolveLinksFollowsEveryComponent)
{
    ScratchFolder folder;
    (folder / "real/inner").createDirectory();
    ASSERT_TRUE ((folder / "real").createSymbolicLink (folder / "link", true));
    // The expected paths are built from the resolved scratch folder, so links above it do not
    // affect the comparison.
    const auto resolvedFolder = Platform::resolveLinks (folder.get());
    EXPECT_EQ (Platform::resolveLinks (folder / "link/inner"), resolvedFolder.getChildFile ("real/inner"));
    // Parts of the path that do not exist yet are kept and appended after the resolved link
    // target.
    EXPECT_EQ (Platform::resolveLinks (folder / "link/not/yet"), resolvedFolder.getChildFile ("real/not/yet"));
    // Names starting with a tilde stay literal names inside the resolved folder and are not
    // expanded to home folders.
    for (const juce::String name : { "~Cold", "~", "~root" })
        EXPECT_EQ (Platform::resolveLinks (folder / ("link/" + name)), below (resolvedFolder, "real/" + name))
            << name << ": a name that is not there yet stays a name in the resolved folder";
}

TEST (NoReplaceRename, RenamesFilesAndFoldersButNeverReplaces)
{
    ScratchFolder folder;
    const auto a = writeBytes (folder / "a", "A");
    const auto capitalA = writeBytes (folder / "A", "capital");

    // The names differ only in case. The target exists, so the rename fails and both files keep
    // their contents.
    EXPECT_FALSE (Platform::renameNoReplace (a, capitalA));
    EXPECT_EQ (a.loadFileAsString(), "A");
    EXPECT_EQ (capitalA.loadFileAsString(), "capital");

    EXPECT_TRUE (Platform::renameNoReplace (a, folder / "b"));
    EXPECT_FALSE (a.exists());
    EXPECT_EQ ((folder / "b").loadFileAsString(), "A");

    (folder / "dir").createDirectory();
    // An existing folder as the target is refused too, and so are a missing source and a rename
    // onto itself.
    EXPECT_FALSE (Platform::renameNoReplace (folder / "b", folder / "dir")) << "nor a folder";
    EXPECT_TRUE (Platform::renameNoReplace (folder / "dir", folder / "dir2"));
    EXPECT_FALSE (Platform::renameNoReplace (folder / "missing", folder / "x"));
    EXPECT_FALSE (Platform::renameNoReplace (folder / "b", folder / "b"));
}
}

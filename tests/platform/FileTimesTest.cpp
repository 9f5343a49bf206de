/*
 * Tests that getLastWriteTimeMs keeps the sub-second part of a modification time and gives 0 when
 * there is no file to read.
 */
#include <gtest/gtest.h>

#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
TEST (FileTimes, LastWriteTimeHasMilliseconds)
{
    const auto file = juce::File::createTempFile ("times");
    file.replaceWithText ("x");

    // 2021-01-01 00:00:00.123456789 UTC
    const timespec stamp { 1609459200, 123456789 };
    const timespec times[2] { stamp, stamp };
    // Both the access time and the modification time are set to the stamp. The expected result is
    // 1609459200 × 1000 plus the 123 whole milliseconds in 123456789 ns, giving 1609459200123.
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
    EXPECT_EQ (Platform::getLastWriteTimeMs (file), 1609459200123LL);

    const timespec later[2] { { 1609459200, 987000000 }, { 1609459200, 987000000 } };
    ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), later, 0);
    // The two stamps share the same seconds and differ only below a second, so second resolution
    // would make them equal.
    EXPECT_EQ (Platform::getLastWriteTimeMs (file), 1609459200987LL) << "two saves in one second differ";
    file.deleteFile();
}

TEST (FileTimes, UnreadableTimesAreZero)
{
    EXPECT_EQ (Platform::getLastWriteTimeMs ({}), 0);
    EXPECT_EQ (Platform::getLastWriteTimeMs (juce::File ("/nonexistent/halvessa/file")), 0);
}
}

/*
 * Tests a lock taken on a folder. While one holder has it, other threads of the same process and
 * other processes get busy after their short wait. A writer that waits with the long wait goes on
 * once the holder is destroyed. A forked child that holds the lock and is then killed leaves the
 * lock free again. The lock leaves no entry in the folder or beside it, and a missing path, a
 * regular file or an empty juce::File each give unavailable.
 */
#include <gtest/gtest.h>

#include "platform/FolderLock.h"
#include "support/ScratchFolder.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Platform::FolderLock;
using TestHelpers::writeBytes;

// Long enough for no real writer, short enough for a test that expects to be turned away.
constexpr int shortWaitMs = 50;
// Long enough that a waiting writer only ends by getting the lock once the holder lets go, never
// by timing out in a passing run.
constexpr int longWaitMs = 30000;

TEST (FolderLock, ASecondThreadOfTheSameProcessIsKeptOutUntilItIsReleased)
{
    ScratchFolder folder;
    // Held through a unique_ptr so that reset() below releases it while the waiting thread is
    // already trying.
    auto first = std::make_unique<FolderLock> (folder.get(), shortWaitMs);
    ASSERT_EQ (first->getState(), FolderLock::State::held);

    FolderLock::State second = FolderLock::State::unavailable;
    // The lock is made and destroyed inside the thread, so the attempt comes from a thread other
    // than the holder's, and join() makes the result readable here.
    std::thread ([&] { second = FolderLock (folder.get(), shortWaitMs).getState(); }).join();
    EXPECT_EQ (second, FolderLock::State::busy) << "a lock of the process does not let its other threads through";

    // A writer waiting when the holder lets go goes on at once.
    std::thread waiting ([&] { second = FolderLock (folder.get(), longWaitMs).getState(); });
    first.reset();
    waiting.join();
    EXPECT_EQ (second, FolderLock::State::held);
}

TEST (FolderLock, AnotherProcessIsKeptOutAndAWriterThatDiesLeavesNoLockBehind)
{
    ScratchFolder folder;
    int ready[2];
    // The pipe lets the parent wait until the child holds the lock, so the busy check below never
    // runs before the child has locked.
    ASSERT_EQ (::pipe (ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        FolderLock held (folder.get(), longWaitMs);
        const char state = held.getState() == FolderLock::State::held ? 'h' : 'x';
        [[maybe_unused]] const auto written = ::write (ready[1], &state, 1);
        // The child never returns into the test runner, so its lock ends only with its death by
        // the SIGKILL below.
        for (;;)
            ::pause();
    }
    ::close (ready[1]);
    char state = 0;
    ASSERT_EQ (::read (ready[0], &state, 1), 1);
    ::close (ready[0]);
    ASSERT_EQ (state, 'h');

    EXPECT_EQ (FolderLock (folder.get(), shortWaitMs).getState(), FolderLock::State::busy);
    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    EXPECT_EQ (FolderLock (folder.get(), shortWaitMs).getState(), FolderLock::State::held)
        << "the kernel drops a dead writer's lock";
}

TEST (FolderLock, LeavesNothingInTheFolderAndNeedsAFolder)
{
    ScratchFolder folder;
    {
        const FolderLock lock (folder.get(), shortWaitMs);
        EXPECT_EQ (lock.getState(), FolderLock::State::held);
        EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    }
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    EXPECT_EQ (folder.get().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, folder.get().getFileName() + "*"), 0)
        << "nor beside it";

    // A missing folder, a plain file and an empty File each give unavailable rather than busy.
    EXPECT_EQ (FolderLock (folder / "missing", shortWaitMs).getState(), FolderLock::State::unavailable);
    EXPECT_EQ (FolderLock (writeBytes (folder / "file", "x"), shortWaitMs).getState(), FolderLock::State::unavailable);
    EXPECT_EQ (FolderLock ({}, shortWaitMs).getState(), FolderLock::State::unavailable);
}
}

/*
 * Checks the storage writers writePresetXmlAtomically, writeFileAtomically and
 * writeNewFileAtomically. Every refused or failed write must leave the old file as it was and no
 * file whose name contains "_temp". A successful save must replace the target whole with the
 * encoded preset container and move its file time forward. Cases that need a file-size limit or a
 * kill run the writer in a forked child, so the limit or the signal reaches only that child and
 * the parent inspects the folder afterwards. Locks, file times and raw disk names go through the
 * Platform helpers.
 */
#include "support/StorageTestSupport.h"

#include "core/storage/AtomicFileWriter.h"
#include "core/storage/TextRules.h"
#include "core/storage/WriteFailures.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileTimes.h"

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace storage;

namespace
{
using namespace StorageTest;

// Lists only the folder's own files, not files in subfolders; an empty result means no temporary
// is left.
juce::StringArray listTemporaryFiles (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (f.getFileName().contains ("_temp"))
            names.add (f.getFileName());
    return names;
}

// Builds the smallest document the preset writer takes; the note lets two documents differ in
// their bytes.
std::unique_ptr<juce::XmlElement> makeDocument (const juce::String& note)
{
    auto xml = std::make_unique<juce::XmlElement> ("HLVS");
    xml->setAttribute ("fmt", "1");
    xml->createNewChildElement ("EXTRA")->setAttribute ("value", note);
    return xml;
}

// A folder sitting at the target path must be refused with folderInPlace and left as a folder,
// with nothing written beside it.
TEST (AtomicWrite, AFolderInTheTargetsPlaceIsNamedWithItsExtensionAndRefused)
{
    ScratchFolder scratch;
    const auto target = scratch / "Bass.HalvessaPreset";
    target.createDirectory();
    const auto written = writePresetXmlAtomically (target, *makeDocument ("x"));
    EXPECT_FALSE (written.wasOk());
    EXPECT_EQ (written.getErrorMessage(), WriteFailureTexts::folderInPlace);
    EXPECT_TRUE (target.isDirectory());
    EXPECT_TRUE (listTemporaryFiles (scratch.get()).isEmpty());
}

// Root can write through missing write bits, so the refusal here comes from the writer checking
// the bits itself; the old bytes must stay.
TEST (AtomicWrite, AFileWithoutWriteBitsIsLockedEvenForRoot)
{
    ScratchFolder scratch;
    const auto target = scratch / "Bass.HalvessaPreset";
    writeBytes (target, "old");
    ASSERT_TRUE (Platform::setLocked (target, true));

    const auto written = writePresetXmlAtomically (target, *makeDocument ("x"));
    EXPECT_FALSE (written.wasOk());
    EXPECT_EQ (written.getErrorMessage(), WriteFailureTexts::lockedFile);
    EXPECT_EQ (readBytes (target), "old");
    EXPECT_TRUE (listTemporaryFiles (scratch.get()).isEmpty());
}

// A locked folder refuses both a new file and a save over an existing one, because replacing a
// file also creates a temporary in that folder.
TEST (AtomicWrite, AFolderWithoutWriteBitsTakesNoNewFileEvenFromRoot)
{
    ScratchFolder scratch;
    const auto folder = scratch / "Drums";
    ASSERT_TRUE (folder.createDirectory());
    const auto kept = writeBytes (folder.getChildFile ("Kick.HalvessaPreset"), "old");
    const auto fresh = folder.getChildFile ("Punch.HalvessaPreset");
    ASSERT_TRUE (Platform::setFolderLocked (folder, true));

    EXPECT_FALSE (writePresetXmlAtomically (fresh, *makeDocument ("x")));
    EXPECT_FALSE (writePresetXmlAtomically (kept, *makeDocument ("x"))) << "a save over a file in it would need a new file too";
    EXPECT_FALSE (fresh.exists());
    EXPECT_EQ (readBytes (kept), "old");
    EXPECT_TRUE (listTemporaryFiles (folder).isEmpty());

    // Once the folder is unlocked, the same save succeeds, which shows that the lock alone caused
    // the refusals above.
    ASSERT_TRUE (Platform::setFolderLocked (folder, false));
    EXPECT_TRUE (writePresetXmlAtomically (fresh, *makeDocument ("x")));
}

TEST (AtomicWrite, ASuccessfulSaveReplacesTheFileWholeAndLeavesItWritable)
{
    ScratchFolder scratch;
    const auto target = scratch / "Bass.HalvessaPreset";
    writeBytes (target, "old");
    const auto document = makeDocument ("new");
    ASSERT_TRUE (writePresetXmlAtomically (target, *document));

    // The bytes on disk must equal encodePresetContainer of the same document exactly, not just
    // parse to it.
    const auto block = encodePresetContainer (*document);
    EXPECT_EQ (readBytes (target), std::string ((const char*) block.getData(), block.getSize()));
    EXPECT_FALSE (Platform::isLocked (target));
    EXPECT_TRUE (writePresetXmlAtomically (target, *document)) << "and a save over it works again";
    EXPECT_TRUE (listTemporaryFiles (scratch.get()).isEmpty());
}

/** While it lives, the process's working folder is one that no longer exists, as a host's may
    be: nothing can be created at a path read relative to it. */
class RemovedWorkingFolder
{
public:
    // Enters the scratch folder and removes it while it is the working folder; rmdir succeeds
    // because the folder is still empty.
    RemovedWorkingFolder() : previous (juce::File::getCurrentWorkingDirectory())
    {
        folder.get().setAsCurrentWorkingDirectory();
        ::rmdir (folder.get().getFullPathName().toRawUTF8());
    }

    // Restores the previous working folder so later tests do not run inside a removed one.
    ~RemovedWorkingFolder() { previous.setAsCurrentWorkingDirectory(); }

private:
    ScratchFolder folder;
    juce::File previous;
};

class TildeNameWrite : public ::testing::TestWithParam<const char*> {};

// Names beginning with "~" are written while the working folder is gone; a temporary placed
// anywhere but beside the target could not be created, so success together with an empty listing
// shows where it went.
TEST_P (TildeNameWrite, GoesThroughATemporaryBesideTheTarget)
{
    ScratchFolder scratch;
    const RemovedWorkingFolder working;
    const auto target = scratch / (juce::String (GetParam()) + ".HalvessaPreset");
    const auto document = makeDocument ("new");
    ASSERT_TRUE (writePresetXmlAtomically (target, *document)) << "its temporary file was made elsewhere";

    const auto block = encodePresetContainer (*document);
    EXPECT_EQ (readBytes (target), std::string ((const char*) block.getData(), block.getSize()));
    EXPECT_TRUE (listTemporaryFiles (scratch.get()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Names, TildeNameWrite, ::testing::Values ("~Warm", "~", "~root"));

TEST (AtomicWrite, EverySaveChangesTheFileTimeTheChangeCheckReads)
{
    // File times advance in ticks of a few milliseconds: saves that follow each other at once
    // land in one tick, and an instance that loaded the first would take the second for it.
    ScratchFolder scratch;
    const auto target = scratch / "Bass.HalvessaPreset";
    writeBytes (target, "old");
    // Fifty back-to-back saves, each of which must strictly raise the time; saves that only took
    // the clock's time would tie within one tick.
    constexpr int saves = 50;
    for (int i = 0; i < saves; ++i)
    {
        const auto before = Platform::getLastWriteTimeMs (target);
        const std::string content = "save " + std::to_string (i);
        ASSERT_TRUE (writeFileAtomically (target, content.data(), content.size()));
        EXPECT_GT (Platform::getLastWriteTimeMs (target), before) << "save " << i;
    }

    // A file dated far ahead (a clock set wrong on another machine) is not followed there.
    const auto now = Platform::getLastWriteTimeMs (target);
    constexpr juce::int64 anHourMs = 3600 * 1000;
    // Dates the file an hour ahead; the next save must end below that time, so the writer does not
    // simply step past whatever time the file had.
    ASSERT_TRUE (target.setLastModificationTime (juce::Time (now + anHourMs)));
    ASSERT_TRUE (writeFileAtomically (target, "new", 3));
    EXPECT_LT (Platform::getLastWriteTimeMs (target), now + anHourMs);
}

TEST (AtomicWrite, ANewFileNeverTakesANameThatIsTaken)
{
    ScratchFolder scratch;
    const auto target = scratch / "kept.damaged-1";
    // The second write must fail on the taken name and leave the first bytes in place.
    ASSERT_TRUE (writeNewFileAtomically (target, "first", 5));
    EXPECT_FALSE (writeNewFileAtomically (target, "second", 6));
    EXPECT_EQ (readBytes (target), "first");
    EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // Counting again with hidden files included catches a dot-named temporary that the first count
    // skips; both counts must be 1.
    EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file left";
}

// The writer names its files with JUCE's bytes: for a name that is not UTF-8 those are other
// bytes, another entry, and in a root JUCE took unchecked from the environment its steps through
// the path go wrong. Such a target is refused, touching nothing, and the writer says why.
struct NotUtf8Target
{
    // Used as the instantiated test's name.
    const char* title;
    /** Makes what the case needs below the scratch folder; returns the target. */
    std::function<juce::File (const ScratchFolder&)> make;
};

class AtomicWriteNotUtf8 : public ::testing::TestWithParam<NotUtf8Target> {};

TEST_P (AtomicWriteNotUtf8, IsRefusedWithItsReasonAndNothingIsWritten)
{
    const ScratchFolder scratch;
    const auto target = GetParam().make (scratch);
    // Snapshots the whole scratch tree's bytes so the check at the end catches any file created or
    // changed, not just the target.
    const auto before = TestHelpers::describeTreeBytes (scratch.get());

    // All three writers run on the same target, and each must fail with pathNotUtf8.
    for (const auto& written : { writeFileAtomically (target, "new", 3), writeNewFileAtomically (target, "new", 3),
                                 writePresetXmlAtomically (target, *makeDocument ("new")) })
    {
        EXPECT_FALSE (written.wasOk());
        EXPECT_EQ (written.getErrorMessage(), WriteFailureTexts::pathNotUtf8);
    }
    EXPECT_EQ (TestHelpers::describeTreeBytes (scratch.get()), before) << "nothing created or changed";
}

INSTANTIATE_TEST_SUITE_P (Names, AtomicWriteNotUtf8, ::testing::Values (
    NotUtf8Target { "ANewNameInLatin1", [] (const ScratchFolder& s) {
                        // A target that does not exist yet, whose name is made from bytes that are
                        // not UTF-8.
                        return s.get().getChildFile (Platform::nameFromDisk ("Caf\xe9.HalvessaPreset")); } },
    NotUtf8Target { "AFileNamedInLatin1", [] (const ScratchFolder& s) {
                        // An existing file moved to a name whose bytes are not UTF-8.
                        return TestHelpers::moveToNameInBytes (writeBytes (s / "x", "old"), s.get(), "Caf\xe9.HalvessaPreset"); } },
    NotUtf8Target { "AFolderNamedInLatin1", [] (const ScratchFolder& s) {
                        // A folder named in bytes that are not UTF-8, with an ordinary target name
                        // inside it.
                        return TestHelpers::makeFolderNamedInBytes (s.get(), "Fold\xff" "er").getChildFile ("Warm.HalvessaPreset"); } },
    NotUtf8Target { "ARootJuceTookAsItsBytesStand", [] (const ScratchFolder& s) {
                        // The folder is made with raw bytes and then handed to juce::File as if
                        // those bytes were UTF-8, as a root taken from the environment would be.
                        const auto root = Platform::pathForDisk (s.get()) + "/Jos\xe9 M\xfcller";
                        ::mkdir (root.c_str(), 0755);
                        return juce::File (juce::CharPointer_UTF8 ((root + "/Warm.HalvessaPreset").c_str())); } }),
    [] (const auto& testCase) { return std::string (testCase.param.title); });

TEST (AtomicWrite, DefaultProblemTexts)
{
    ScratchFolder scratch;
    const auto folder = scratch / "Default.HalvessaPreset";
    folder.createDirectory();
    const juce::String reason ("the disk is full");
    // For a folder or a locked file the text is fixed and the reason is dropped; otherwise the
    // path and the reason appear, e.g. "Could not write the Default preset "<path>": the disk is
    // full.".
    EXPECT_EQ (describeDefaultWriteProblem (folder, reason), "The Default is a folder. Remove it.");

    const auto locked = scratch / "Locked.HalvessaPreset";
    writeBytes (locked, "x");
    Platform::setLocked (locked, true);
    EXPECT_EQ (describeDefaultWriteProblem (locked, reason), "The Default is locked. Unlock it.");
    const auto missing = scratch / "missing/Default.HalvessaPreset";
    EXPECT_EQ (describeDefaultWriteProblem (missing, reason),
               "Could not write the Default preset \"" + missing.getFullPathName() + "\": the disk is full.");
}

TEST (AtomicWrite, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporary)
{
    // A file-size limit makes the write fail part-way, as a full disk would.
    ScratchFolder scratch;
    const auto target = scratch / "Big.HalvessaPreset";
    writeBytes (target, "old");

    // The size limit must not reach the test process, so the write runs in a forked child that
    // reports through its exit status.
    const pid_t child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        // With SIGXFSZ ignored, passing the limit makes the write fail with an error instead of
        // ending the child, so the writer's own failure path runs.
        std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit { 4096, 4096 };
        setrlimit (RLIMIT_FSIZE, &limit);
        const std::string big (100000, 'x');
        // Exit 0 means the writer reported failure and 1 means it claimed success; _exit leaves
        // without running the test framework's exit code in the child.
        _exit (writeFileAtomically (target, big.data(), big.size()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "the write must report failure";
    EXPECT_EQ (readBytes (target), "old");
    EXPECT_TRUE (listTemporaryFiles (scratch.get()).isEmpty());
}

TEST (AtomicWrite, AWriterKilledAtRandomLeavesTheOldOrTheNewFileWhole)
{
    ScratchFolder scratch;
    const auto target = scratch / "Kill.HalvessaPreset";
    constexpr size_t contentBytes = 256 * 1024;
    // The second content is one byte longer, so the sizes alone tell which content a round left.
    const std::string first (contentBytes, 'A'), second (contentBytes + 1, 'B');
    writeBytes (target, first);

    juce::Random random (12345);
    int sawFirst = 0, sawSecond = 0;
    constexpr int rounds = 60;
    for (int round = 0; round < rounds; ++round)
    {
        // The writer reports every finished write through a pipe, so each kill lands among real
        // writes however slow the machine is, after one or two of them (which decides the
        // content a kill between writes leaves).
        int reports[2];
        ASSERT_EQ (::pipe (reports), 0);
        const pid_t child = fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            ::close (reports[0]);
            for (int i = 0;; ++i)
            {
                // Writes alternate, second first: after one report the last finished write left
                // the second content, and after two reports the first.
                const auto& content = (i % 2 == 0) ? second : first;
                writeFileAtomically (target, content.data(), content.size());
                const char done = 1;
                // A failed report ends the child.
                if (::write (reports[1], &done, 1) != 1)
                    _exit (0);
            }
        }

        ::close (reports[1]);
        // One or two reports, then up to 5 ms more, so each kill lands at varied points inside or
        // between writes; the fixed seed makes the rounds repeat run to run.
        const int writesBeforeKill = 1 + random.nextInt (2);
        for (int i = 0; i < writesBeforeKill; ++i)
        {
            char done = 0;
            ASSERT_EQ (::read (reports[0], &done, 1), 1);
        }
        ::usleep ((useconds_t) random.nextInt (5000));
        ::kill (child, SIGKILL);
        ::close (reports[0]);
        ::waitpid (child, nullptr, 0);

        const auto now = readBytes (target);
        // Any other byte string means a kill left a partly written file in the target's place.
        ASSERT_TRUE (now == first || now == second) << "round " << round << ": a mix of " << now.size() << " bytes";
        (now == first ? sawFirst : sawSecond)++;

        // A killed writer may leave its temporary file, under a name the bank skips. Clear
        // them so every round starts alike.
        for (const auto& name : listTemporaryFiles (scratch.get()))
        {
            // Each leftover temporary must be a name the bank skips when it lists presets.
            EXPECT_TRUE (isTemporarySaveName (getPresetNameFromFile (scratch / name))) << name;
            (scratch / name).deleteFile();
        }
    }
    // Both contents turn up, so the kills did land in the middle of real writes.
    EXPECT_GT (sawFirst, 0);
    EXPECT_GT (sawSecond, 0);
    // Prints how often each content was left, to show how the kills fell across the rounds.
    std::cout << "killed writers left the first content " << sawFirst << " times, the second " << sawSecond << " times\n";
}
}

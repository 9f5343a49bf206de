// libFuzzer target for the bank's writing operations: random names, relative paths and drop
// descriptions go to the name rules, the bank path resolver and the save, rename, new folder,
// move, delete and details operations, on a small bank that holds case variants, links to places
// outside it and a dangling link. After every operation it checks what the bank promises:
// nothing outside the bank is created, changed, renamed or trashed; no file of the bank is lost
// (it is still in the bank or in the Trash, with restore information pointing into the bank);
// every preset file still reads; no half-written temporary file is left behind.
//
// Every path an input names is kept inside the temporary home the target made for itself
// (lexically and after resolving links), so a broken guard could never reach a real file.
#include "bank/BankEntryCheck.h"
#include "bank/BankWrites.h"
#include "core/ParameterIds.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "core/storage/TextRules.h"
#include "platform/FileIdentity.h"
#include "platform/FileTimes.h"
#include "tests/support/TemporaryHome.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <juce_events/juce_events.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr int maxOperations = 8;
    constexpr size_t maxTextLength = 48;
    constexpr const char* folderPrefix = "HalvessaFOLDER:";

    void check (bool condition, const char* what, const juce::String& detail = {})
    {
        if (! condition)
        {
            std::fprintf (stderr, "broken promise: %s %s\n", what, detail.toRawUTF8());
            std::abort();
        }
    }

    juce::File home() { static const juce::File h { juce::CharPointer_UTF8 (std::getenv ("HOME")) }; return h; }
    juce::File outside() { return home().getChildFile ("Outside"); }
    juce::File trash() { return juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Trash"); }
    juce::File root() { return storage::getBankRoot(); }

    void writePreset (const juce::String& relative, const juce::String& description = {})
    {
        PresetSnapshot snapshot;
        snapshot.description = description;
        snapshot.values[ParameterIds::ratio] = 4.0f;
        check (storage::writePresetFile (root().getChildFile (relative), snapshot, nullptr), "fixture written", relative);
    }

    void link (const juce::File& target, const juce::String& relative)
    {
        ::symlink (target.getFullPathName().toRawUTF8(), root().getChildFile (relative).getFullPathName().toRawUTF8());
    }

    void emptyFolder (const juce::File& folder)
    {
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            entry.isDirectory() && ! entry.isSymbolicLink() ? (void) entry.deleteRecursively() : (void) entry.deleteFile();
    }

    /** The bank every input starts from. */
    void resetBank()
    {
        emptyFolder (root());
        emptyFolder (trash().getChildFile ("files"));
        emptyFolder (trash().getChildFile ("info"));
        for (auto* name : { "Default", "Warm", "warm", "Keys/Lead", "Keys/Deep/Pad", "DrumsAB/Kick", "Odd\\Name/Tone" })
            writePreset (juce::String (name) + ProductInfo::presetExtension, "fixture");
        root().getChildFile ("Drums").createDirectory();
        root().getChildFile ("notes.txt").replaceWithText ("not a preset");
        link (outside(), "LinkOut");
        link (outside().getChildFile ("Secret.HalvessaPreset"), "Keys/Linked.HalvessaPreset");
        link (home().getChildFile ("nowhere"), "Dangling");
        storage::saveFavourites ({ "Warm.HalvessaPreset", "Keys/Lead.HalvessaPreset" });
    }

    /** What is outside the bank, the Trash and the settings folder: kind, size, time, link. */
    std::map<juce::String, juce::String> describeOutside()
    {
        std::map<juce::String, juce::String> entries;
        const auto settings = storage::getGlobalSettingsFile().getParentDirectory();
        for (const auto& e : juce::RangedDirectoryIterator (home(), true, "*", juce::File::findFilesAndDirectories,
                                                             juce::File::FollowSymlinks::no))
        {
            const auto f = e.getFile();
            if (f == root() || f.isAChildOf (root()) || f == trash() || f.isAChildOf (trash()) || f == settings || f.isAChildOf (settings))
                continue;
            struct stat info {};
            ::lstat (f.getFullPathName().toRawUTF8(), &info);
            entries[f.getFullPathName()] = juce::String ((int) info.st_mode) + " " + juce::String ((juce::int64) info.st_size) + " "
                                         + juce::String (Platform::getLastWriteTimeMs (f)) + " " + f.getLinkedTarget().getFullPathName();
        }
        return entries;
    }

    /** Regular files in the bank and in the Trash (a trashed folder's contents counted). */
    int countFiles()
    {
        int n = 0;
        for (const auto& place : { root(), trash().getChildFile ("files") })
            for (const auto& e : juce::RangedDirectoryIterator (place, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
                n += e.getFile().isSymbolicLink() ? 0 : 1;
        return n;
    }

    void checkBank (const std::map<juce::String, juce::String>& outsideBefore, int filesBefore)
    {
        const auto outsideNow = describeOutside();
        juce::String changed;
        for (const auto& [path, state] : outsideNow)
            if (outsideBefore.count (path) == 0 || outsideBefore.at (path) != state)
                changed << "\n  now: " << path << " " << state;
        for (const auto& [path, state] : outsideBefore)
            if (outsideNow.count (path) == 0)
                changed << "\n  gone: " << path;
        check (changed.isEmpty(), "nothing outside the bank changes", changed);
        check (countFiles() >= filesBefore, "no file of the bank is lost");

        for (const auto& info : trash().getChildFile ("info").findChildFiles (juce::File::findFiles, false, "*.trashinfo"))
        {
            const auto path = juce::URL::removeEscapeChars (info.loadFileAsString().fromFirstOccurrenceOf ("Path=", false, false)
                                                                                   .upToFirstOccurrenceOf ("\n", false, false));
            check (juce::File (path).isAChildOf (root()), "only the bank's entries go to the Trash", path);
        }

        for (const auto& e : juce::RangedDirectoryIterator (root(), true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
        {
            const auto f = e.getFile();
            const auto name = storage::getPresetNameFromFile (f);
            check (! storage::isTemporarySaveName (name), "no temporary file is left", f.getFullPathName());
            PresetSnapshot snapshot;
            if (f.getFileName().endsWith (ProductInfo::presetExtension) && ! f.isSymbolicLink())
                check (storage::readPresetFile (f, snapshot), "every preset still reads", f.getFullPathName());
        }
    }

    /** Input bytes as text: UTF-8 when they are valid UTF-8, else one character per byte (JUCE
        reads past the end of invalid UTF-8, and the browser's text fields never hold any). */
    juce::String text (FuzzedDataProvider& in)
    {
        const auto bytes = in.ConsumeRandomLengthString (maxTextLength);
        if (juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size()))
            return juce::String::fromUTF8 (bytes.c_str(), (int) bytes.size());
        juce::String latin;
        for (const auto c : bytes)
            latin << juce::String::charToString ((juce::juce_wchar) (unsigned char) c);
        return latin;
    }

    /** The file when it lies inside the temporary home, lexically and after resolving links;
        else nothing. */
    juce::File sandboxed (const juce::File& f)
    {
        const bool insideHome = BankEntryCheck::isRootedPath (f.getFullPathName()) && f.isAChildOf (home())
                             && Platform::resolveLinks (f).isAChildOf (Platform::resolveLinks (home()));
        return insideHome ? f : juce::File();
    }

    /** A place an input names, kept inside the temporary home whatever the input says. */
    juce::File place (FuzzedDataProvider& in)
    {
        const auto named = text (in);
        juce::File f;
        switch (in.ConsumeIntegralInRange (0, 3))
        {
            case 0:
            {
                const auto all = root().findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no);
                f = all.isEmpty() ? root() : all[(int) ((unsigned) named.hashCode() % (unsigned) all.size())];
                break;
            }
            case 1: f = root().getChildFile (named); break;
            case 2: f = home().getChildFile (named); break;
            default: f = BankEntryCheck::isRootedPath (named) ? juce::File (named) : juce::File(); break;
        }

        return sandboxed (f);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Memory-backed where possible: every save fsyncs, and each input rebuilds the bank.
    if (juce::File ("/dev/shm").isDirectory())
        ::setenv ("TMPDIR", "/dev/shm", 1);
    static const auto sandbox = TemporaryHome::use ("halvessa-fuzz-bank");
    std::atexit ([] { std::error_code ignored; std::filesystem::remove_all (sandbox, ignored); });
    static auto* juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);

    outside().getChildFile ("Sub").createDirectory();
    outside().getChildFile ("Secret.HalvessaPreset").replaceWithText ("outside the bank");
    outside().getChildFile ("Sub/x.txt").replaceWithText ("outside the bank");
    trash().getChildFile ("files").createDirectory();
    trash().getChildFile ("info").createDirectory();
    root().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    resetBank();
    static const auto outsideBefore = describeOutside();
    FuzzedDataProvider in (data, size);
    juce::File loaded = root().getChildFile ("Warm.HalvessaPreset");

    for (int op = 0; op < maxOperations && in.remaining_bytes() > 0; ++op)
    {
        const auto filesBefore = countFiles();
        BankWrites::Outcome outcome;

        switch (in.ConsumeIntegralInRange (0, 9))
        {
            case 0: outcome = BankWrites::createFolder (place (in), text (in)); break;
            case 1: outcome = BankWrites::renameFolder (place (in), text (in), loaded); break;
            case 2:
            {
                BankWrites::RenameRecord record;
                const auto file = place (in);
                if (BankWrites::readRenameRecord (file, record))
                    outcome = BankWrites::renamePreset (record, text (in), text (in), text (in), loaded);
                break;
            }
            case 3:
            {
                // A drop description as the folder list hands it on: a folder's path behind the
                // prefix, or a preset's path; the text after the prefix may be anything.
                const auto source = place (in);
                const auto destination = place (in);
                const auto kind = in.ConsumeIntegralInRange (0, 2);
                const auto description = kind == 0 ? folderPrefix + source.getFullPathName()
                                       : kind == 1 ? source.getFullPathName()
                                                   : text (in);
                const auto path = description.startsWith (folderPrefix) ? description.fromFirstOccurrenceOf (folderPrefix, false, false)
                                                                        : description;
                const auto file = BankEntryCheck::isRootedPath (path) ? sandboxed (juce::File (path)) : juce::File();
                outcome = description.startsWith (folderPrefix) ? BankWrites::moveFolder (file, destination, text (in), loaded)
                                                                : BankWrites::movePreset (file, destination, loaded);
                break;
            }
            case 4: outcome = BankWrites::deletePreset (place (in), loaded); break;
            case 5: outcome = BankWrites::deleteFolder (place (in), loaded); break;
            case 6:
            {
                BankWrites::SaveRequest request;
                request.folder = place (in);
                request.saveAs = in.ConsumeBool();
                request.snapshot.name = text (in);
                request.snapshot.values[ParameterIds::ratio] = 2.0f;
                request.loadedPath = loaded;
                request.loadedFileTimeMs = Platform::getLastWriteTimeMs (loaded);
                outcome = BankWrites::savePreset (request);
                break;
            }
            case 7: outcome = BankWrites::applyDetails (place (in), text (in), text (in), loaded); break;
            case 8:
            {
                bool confirm = false;
                outcome = BankWrites::askToDeleteFolder (place (in), confirm);
                break;
            }
            default:
            {
                const auto name = text (in);
                if (storage::validatePresetName (name).isEmpty())
                    check (! name.trim().containsAnyOf ("/\\") && name.trim() != ".." && name.trim().isNotEmpty(), "an accepted name stays one entry", name);
                const auto resolved = storage::getBankFileFromRelativePath (text (in));
                check (resolved == juce::File() || (resolved.isAChildOf (root())
                                                    && Platform::resolveLinks (resolved).isAChildOf (Platform::resolveLinks (root()))),
                       "a relative path never leads out of the bank", resolved.getFullPathName());
                break;
            }
        }

        if (outcome.loadedNowAt != juce::File())
            loaded = outcome.loadedNowAt;
        checkBank (outsideBefore, filesBefore);
    }
    return 0;
}

// libFuzzer target for the bank's writing operations: random names, relative paths and drop
// descriptions go to the name rules, the bank path resolver and the save, rename, new folder,
// move, delete and details operations, on a small bank that holds case variants, links to places
// outside it, a dangling link, a folder and a preset named in bytes that are not UTF-8, and
// names that begin with '~' ("~" alone and "~root" among them, which a home-folder reading of
// the name would take for a home).
// After every operation it checks what the bank promises: nothing outside the bank is created,
// changed, renamed or trashed; no file of the bank is lost (it is still in the bank or in the
// Trash, with restore information pointing into the bank); every preset file still reads; no
// half-written temporary file is left behind; no entry named in bytes that are not UTF-8 is
// made, changed, moved or removed (juce::File would name other bytes for one).
//
// The walks here go by bytes (std::filesystem, and the product's own listing): juce::File's
// own walk misreads a name that is not UTF-8.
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
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileTimes.h"
#include "platform/FolderEntries.h"
#include "platform/PathJoin.h"
#include "tests/support/TemporaryHome.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <juce_events/juce_events.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <set>
#include <map>
#include <optional>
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
    juce::File working() { return home().getChildFile ("Working"); }

    /** While it lives, the working folder is one in the temporary home, so that a path read
        against it lands where describeOutside sees it. Only around the bank's operations:
        libFuzzer reads the corpus folders it was given, relative ones too, against the
        folder it was started in. */
    class InWorkingFolder
    {
    public:
        InWorkingFolder() { working().setAsCurrentWorkingDirectory(); }
        ~InWorkingFolder() { started.setAsCurrentWorkingDirectory(); }

    private:
        const juce::File started { juce::File::getCurrentWorkingDirectory() };
    };

    void writePreset (const juce::String& relative, const juce::String& description = {})
    {
        PresetSnapshot snapshot;
        snapshot.description = description;
        snapshot.values[ParameterIds::ratio] = 4.0f;
        check (storage::writePresetFile (Platform::joinRelativePath (root(), relative), snapshot, nullptr), "fixture written", relative);
    }

    void link (const juce::File& target, const juce::String& relative)
    {
        ::symlink (target.getFullPathName().toRawUTF8(), root().getChildFile (relative).getFullPathName().toRawUTF8());
    }

    namespace fs = std::filesystem;

    fs::path bytesOf (const juce::File& f) { return fs::path (Platform::pathForDisk (f)); }

    void emptyFolder (const juce::File& folder)
    {
        std::error_code ignored;
        for (auto it = fs::directory_iterator (bytesOf (folder), ignored); it != fs::directory_iterator(); it.increment (ignored))
            fs::remove_all (it->path(), ignored);
    }

    /** A preset written outside under a name in bytes (folder may be named so too). */
    void writePresetInBytes (const std::string& relativeBytes)
    {
        writePreset ("incoming.HalvessaPreset");
        const auto from = bytesOf (root().getChildFile ("incoming.HalvessaPreset"));
        check (::rename (from.c_str(), (bytesOf (root()) / relativeBytes).c_str()) == 0, "fixture named in bytes");
    }

    bool isUtf8 (const fs::path& relative)
    {
        return ! Platform::hasNonUtf8Bytes (Platform::nameFromDisk (relative.c_str()));
    }

    std::string contentsOf (const fs::path& file)
    {
        std::ifstream in (file, std::ios::binary);
        return std::string (std::istreambuf_iterator<char> (in), {});
    }

    std::string percentDecoded (const std::string& escaped)
    {
        std::string bytes;
        for (size_t i = 0; i < escaped.size(); ++i)
        {
            const auto hex = i + 2 < escaped.size() ? escaped.substr (i + 1, 2) : std::string();
            if (escaped[i] == '%' && hex.size() == 2 && std::isxdigit ((unsigned char) hex[0]) && std::isxdigit ((unsigned char) hex[1]))
            {
                bytes += (char) std::stoi (hex, nullptr, 16);
                i += 2;
            }
            else
                bytes += escaped[i];
        }
        return bytes;
    }

    /** Every entry below the root whose path is not UTF-8: its path, kind and contents, one
        line each. */
    std::set<std::string> describeEntriesNotUtf8()
    {
        std::set<std::string> lines;
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator (bytesOf (root()), ignored); it != fs::recursive_directory_iterator();
             it.increment (ignored))
        {
            const auto relative = fs::relative (it->path(), bytesOf (root()), ignored);
            if (isUtf8 (relative))
                continue;
            lines.insert (relative.string() + (it->is_symlink (ignored) ? " link" : it->is_directory (ignored) ? " folder"
                                                                                                                : " file " + contentsOf (it->path())));
        }
        return lines;
    }

    /** The entries named in bytes that are not UTF-8 are all still there as they were, and
        nothing came into the folders named so. A name the fuzzer made may add entries of its
        own elsewhere: renames and saves act on the text they are given. */
    void checkEntriesNotUtf8 (const std::set<std::string>& before)
    {
        const auto now = describeEntriesNotUtf8();
        for (const auto& line : before)
            check (now.count (line) != 0, "no entry named in bytes that are not UTF-8 changes or goes", Platform::nameFromDisk (line.c_str()));
        for (const auto& line : now)
            for (const auto* folder : { "Fold\xff" "er/", "Fold\xed\xb3\xbf" "er/" })
                check (before.count (line) != 0 || line.rfind (folder, 0) != 0, "nothing comes into a folder named so",
                       Platform::nameFromDisk (line.c_str()));
    }

    /** The bank every input starts from. */
    void resetBank()
    {
        emptyFolder (root());
        emptyFolder (trash().getChildFile ("files"));
        emptyFolder (trash().getChildFile ("info"));
        for (auto* name : { "Default", "Warm", "warm", "Keys/Lead", "Keys/Deep/Pad", "DrumsAB/Kick", "Odd\\Name/Tone",
                            "~Warm", "~Drums/Kick", "~/Tone", "~root/Tone", "Keys/~root" })
            writePreset (juce::String (name) + ProductInfo::presetExtension, "fixture");
        root().getChildFile ("Drums").createDirectory();
        root().getChildFile ("notes.txt").replaceWithText ("not a preset");
        link (outside(), "LinkOut");
        link (outside().getChildFile ("Secret.HalvessaPreset"), "Keys/Linked.HalvessaPreset");
        link (home().getChildFile ("nowhere"), "Dangling");
        storage::saveFavourites ({ "Warm.HalvessaPreset", "Keys/Lead.HalvessaPreset" });

        // Named in Latin-1 by another system, and beside it what juce::File would name instead.
        check (::mkdir ((bytesOf (root()) / "Fold\xff" "er").c_str(), 0755) == 0, "fixture folder named in bytes");
        writePresetInBytes ("Fold\xff" "er/Good.HalvessaPreset");
        writePresetInBytes ("bad\xff\xfe.HalvessaPreset");
        writePresetInBytes ("bad\xed\xb3\xbf\xed\xb3\xbe.HalvessaPreset");
        check (::mkdir ((bytesOf (root()) / "Fold\xed\xb3\xbf" "er").c_str(), 0755) == 0, "fixture folder named in bytes");
        writePresetInBytes ("Fold\xed\xb3\xbf" "er/Good.HalvessaPreset");
    }

    /** What is outside the bank, the Trash and the settings folder: kind, size, time, link. */
    std::map<juce::String, juce::String> describeOutside()
    {
        std::map<juce::String, juce::String> entries;
        const std::set<fs::path> skipped { bytesOf (root()), bytesOf (trash()), bytesOf (storage::getGlobalSettingsFile().getParentDirectory()) };
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator (bytesOf (home()), ignored); it != fs::recursive_directory_iterator();
             it.increment (ignored))
        {
            if (skipped.count (it->path()) != 0)
            {
                it.disable_recursion_pending();
                continue;
            }
            struct stat info {};
            ::lstat (it->path().c_str(), &info);
            const auto text = [] (const fs::path& p) { return Platform::nameFromDisk (p.c_str()); };
            entries[text (it->path())] = juce::String ((int) info.st_mode) + " " + juce::String ((juce::int64) info.st_size) + " "
                                       + juce::String ((juce::int64) info.st_mtim.tv_sec) + "." + juce::String ((juce::int64) info.st_mtim.tv_nsec)
                                       + " " + text (fs::read_symlink (it->path(), ignored));
        }
        return entries;
    }

    /** Regular files in the bank and in the Trash (a trashed folder's contents counted). */
    int countFiles()
    {
        int n = 0;
        std::error_code ignored;
        for (const auto& place : { root(), trash().getChildFile ("files") })
            for (auto it = fs::recursive_directory_iterator (bytesOf (place), ignored); it != fs::recursive_directory_iterator();
                 it.increment (ignored))
                n += it->is_regular_file (ignored) && ! it->is_symlink (ignored) ? 1 : 0;
        return n;
    }

    void checkBank (const std::map<juce::String, juce::String>& outsideBefore, int filesBefore, const std::set<std::string>& notUtf8Before)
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
        checkEntriesNotUtf8 (notUtf8Before);

        std::error_code ignored;
        for (auto it = fs::directory_iterator (bytesOf (trash().getChildFile ("info")), ignored); it != fs::directory_iterator();
             it.increment (ignored))
        {
            // Percent-escaped bytes: compared as bytes, whatever they spell.
            const auto info = contentsOf (it->path());
            const auto start = info.find ("Path=");
            const auto escaped = start == std::string::npos ? std::string() : info.substr (start + 5, info.find ('\n', start) - start - 5);
            const auto path = percentDecoded (escaped);
            check (path.rfind (Platform::pathForDisk (root()) + "/", 0) == 0, "only the bank's entries go to the Trash", Platform::nameFromDisk (path.c_str()));
        }

        for (auto it = fs::recursive_directory_iterator (bytesOf (root()), ignored); it != fs::recursive_directory_iterator();
             it.increment (ignored))
        {
            if (! it->is_regular_file (ignored) || it->is_symlink (ignored) || ! isUtf8 (fs::relative (it->path(), bytesOf (root()), ignored)))
                continue;
            const juce::File f (Platform::nameFromDisk (it->path().c_str()));
            const auto name = storage::getPresetNameFromFile (f);
            check (! storage::isTemporarySaveName (name), "no temporary file is left", f.getFullPathName());
            PresetSnapshot snapshot;
            if (f.getFileName().endsWith (ProductInfo::presetExtension))
                check (storage::readPresetFile (f, snapshot), "every preset still reads", f.getFullPathName());
        }
    }

    /** Every entry below the root as the bank's own listing names it, links not followed. */
    juce::Array<juce::File> listBank()
    {
        juce::Array<juce::File> all;
        std::vector<juce::File> pending { root() };
        std::vector<Platform::FolderEntry> listing;
        while (! pending.empty())
        {
            const auto folder = pending.back();
            pending.pop_back();
            if (! Platform::listFolderEntries (folder, listing))
                continue;
            for (const auto& entry : listing)
            {
                all.add (Platform::joinName (folder, entry.name));
                if (entry.isFolder)
                    pending.push_back (all.getLast());
            }
        }
        return all;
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
        switch (in.ConsumeIntegralInRange (0, 4))
        {
            case 0:
            {
                const auto all = listBank();
                f = all.isEmpty() ? root() : all[(int) ((unsigned) named.hashCode() % (unsigned) all.size())];
                break;
            }
            case 1: f = root().getChildFile (named); break;
            case 2: f = home().getChildFile (named); break;
            case 3: f = Platform::joinRelativePath (root(), named); break; // as the lists and stored paths name it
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
    working().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    resetBank();
    static const auto outsideBefore = describeOutside();
    const auto notUtf8Before = describeEntriesNotUtf8();
    FuzzedDataProvider in (data, size);
    juce::File loaded = root().getChildFile ("Warm.HalvessaPreset");

    for (int op = 0; op < maxOperations && in.remaining_bytes() > 0; ++op)
    {
        const auto filesBefore = countFiles();
        BankWrites::Outcome outcome;
        std::optional<InWorkingFolder> inWorkingFolder (std::in_place);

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
        inWorkingFolder.reset();

        if (outcome.loadedNowAt != juce::File())
            loaded = outcome.loadedNowAt;
        checkBank (outsideBefore, filesBefore, notUtf8Before);
    }
    return 0;
}

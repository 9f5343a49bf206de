#include "core/storage/DamagedFiles.h"

#include "core/storage/AtomicFileWriter.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/SettingsGuard.h"
#include "core/storage/StorageNotices.h"
#include "core/storage/StoreLock.h"
#include "core/storage/TextRules.h"
#include "core/storage/WriteFailures.h"
#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileLinks.h"
#include "platform/PathJoin.h"

#include <optional>
#include <string_view>

namespace storage
{
namespace
{
    // Several readers of one damaged file in one second, each with other bytes, is already
    // far-fetched; beyond this many the damage is not kept again.
    constexpr int maxCopiesPerSecond = 20;

    // What JUCE's property file writes for each value (PropertiesFile::saveAsXml).
    constexpr std::string_view entryStart = "<VALUE", entryEnd = "/>";
    constexpr const char* rootTag = "PROPERTIES";
    constexpr const char* entryTag = "VALUE";
    constexpr const char* nameAttribute = "name";
    constexpr const char* valueAttribute = "val";

    constexpr char highestTheme = '2'; // themes are 0, 1 and 2

    using Entries = std::vector<std::pair<juce::String, juce::String>>;

    std::string_view viewOf (const juce::MemoryBlock& bytes)
    {
        return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
    }

    bool holdsSameBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        juce::MemoryBlock kept;
        return file.getSize() == (juce::int64) bytes.getSize() && file.loadFileAsData (kept) && kept == bytes;
    }

    /** Keeps the bytes of a damaged file beside it as "<its name>.damaged-<date>_<time>" and
        returns that copy. A kept copy that already holds the same bytes (the same damage met
        before, in this or another process) is returned instead of a second one; an earlier
        copy is never overwritten ("-2", "-3" follow a name already taken). An empty File when
        no copy could be written. */
    juce::File keepDamagedCopy (const juce::File& damaged, const juce::MemoryBlock& bytes)
    {
        // Two readers meeting the same damage at once, in one host or two, look for a copy and
        // keep one in turn, so the second finds the first's. A writer that keeps the turn for
        // the whole wait is stuck on its disk: a second copy is then better than none.
        const StoreLock turn (StoreLock::Store::settings);

        const auto folder = damaged.getParentDirectory();
        const auto prefix = damaged.getFileName() + ".damaged-";

        for (const auto& earlier : folder.findChildFiles (juce::File::findFiles, false, prefix + "*"))
            if (holdsSameBytes (earlier, bytes))
                return earlier;

        const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S");
        for (int n = 1; n <= maxCopiesPerSecond; ++n)
        {
            const auto copy = Platform::joinName (folder, prefix + stamp + (n == 1 ? juce::String() : "-" + juce::String (n)));
            if (copy.exists())
                continue;
            if (writeNewFileAtomically (copy, bytes.getData(), bytes.getSize()))
                return copy;
            if (! copy.exists())
                return {}; // not a name taken meanwhile: the folder takes no file
        }
        return {};
    }

    /** The name and value of every entry of a settings file that stands whole on its own: a
        file cut off keeps the entries before the cut, a bad byte loses only the entry it falls
        in. Entries that are not plain name-value pairs are left out, as is a value JUCE would
        parse and loop on when it saves the file (SettingsGuard::mayBeParsedByJuce). */
    Entries readWholeSettingsEntries (const juce::MemoryBlock& bytes)
    {
        const auto text = viewOf (bytes);
        Entries entries;

        for (auto start = text.find (entryStart); start != std::string_view::npos; start = text.find (entryStart, start + 1))
        {
            const auto end = text.find (entryEnd, start);
            if (end == std::string_view::npos)
                break;

            const auto entry = text.substr (start, end + entryEnd.size() - start);
            // Another entry begun before this one closed: this one was cut off or has a bad byte
            // in its markup. A zero byte or broken UTF-8 inside is damage too.
            if (entry.find ('<', 1) != std::string_view::npos || entry.find ('\0') != std::string_view::npos
                || ! juce::CharPointer_UTF8::isValidString (entry.data(), (int) entry.size()))
                continue;

            const auto xml = juce::parseXML (juce::String::fromUTF8 (entry.data(), (int) entry.size()));
            if (xml == nullptr || ! xml->hasTagName (entryTag))
                continue;
            const auto name = xml->getStringAttribute (nameAttribute);
            const auto value = xml->getStringAttribute (valueAttribute);
            if (name.isNotEmpty() && SettingsGuard::mayBeParsedByJuce (value))
                entries.emplace_back (name, value);
        }
        return entries;
    }

    /** Nothing but white space: such a file has nothing to lose. */
    bool holdsNothing (const juce::MemoryBlock& bytes)
    {
        for (const auto c : viewOf (bytes))
            if (! juce::CharacterFunctions::isWhitespace (c))
                return false;
        return true;
    }

    /** What the user calls the setting an entry holds. */
    juce::String describeEntry (const juce::String& key)
    {
        if (key == GlobalSettingsKeys::favourites)
            return "favorites";
        if (key == GlobalSettingsKeys::tooltipOn)
            return "tooltips";
        if (key == GlobalSettingsKeys::labelsOn)
            return "value labels";
        // The keys of JUCE's standalone app, whose settings file is opened here too.
        if (key == "audioSetup")
            return "the audio device";
        if (key == "shouldMuteInput")
            return "input muting";
        if (key == "filterState")
            return "the plug-in's state";
        if (key == "lastStateFile")
            return "the last state file";
        return quoted (key);
    }

    /** "a", "a and b", "a, b and c". */
    juce::String listInWords (const juce::StringArray& words)
    {
        if (words.size() < 2)
            return words.joinIntoString ({});
        juce::StringArray allButLast (words);
        allButLast.remove (words.size() - 1);
        return allButLast.joinIntoString (", ") + " and " + words[words.size() - 1];
    }

    /** Where the kept copy is, without its whole name: one long word the help bar could not
        wrap. */
    juce::String describeKeptCopy (const juce::File& damaged, const juce::File& copy)
    {
        return " A copy of the damaged file is beside it, its name ending in "
             + copy.getFileName().fromFirstOccurrenceOf (damaged.getFileName(), false, false) + ".";
    }

    juce::String describeSettingsReset (const juce::String& title, const juce::StringArray& readableKeys, const juce::File& file,
                                        const juce::File& copy)
    {
        juce::StringArray readable;
        for (const auto& key : readableKeys)
            readable.add (describeEntry (key));

        const auto opening = title + " could not be read";
        if (copy == juce::File())
            return opening + (readable.isEmpty() ? "; the defaults are in use" : "; what was still readable (" + listInWords (readable) + ") is in use")
                 + ". No copy of it could be kept, so settings changed now are not saved.";
        return opening + (readable.isEmpty() ? " and was reset to the defaults." : " and was reset, keeping " + listInWords (readable) + ".")
             + describeKeptCopy (file, copy);
    }

    /** The file a save to the path replaces (Platform::findFileBehindLinks); nothing when its
        links lead nowhere a save could replace, or to a name that is not UTF-8, which JUCE's
        own file calls would write as other bytes. */
    std::optional<juce::File> findSavedFile (const juce::File& path)
    {
        const auto behindLinks = Platform::findFileBehindLinks (path);
        if (! behindLinks.has_value() || Platform::hasNonUtf8Bytes (behindLinks->getFullPathName()))
            return std::nullopt;
        return behindLinks;
    }

    /** Why a file kept as a link is not saved: the link leads nowhere a save could replace. */
    juce::String describeLinkNotFollowed (const juce::String& title, const juce::String& consequence)
    {
        return title + " is a link that leads round in a circle, to a folder, into a folder that does not exist, or to a "
                       "name that is not valid UTF-8; " + consequence;
    }

    /** Why a settings or theme file whose path is not UTF-8 (a home folder named in Latin-1) is
        neither read nor saved, naming the path as the user sees it. */
    StatusMessage describePathNotUtf8 (const juce::String& title, const juce::File& path, const juce::String& consequence)
    {
        return title + " cannot be kept at " + StatusMessage::ofQuotedName (Platform::toShownText (path.getFullPathName())) + ": "
             + WriteFailureTexts::pathNotUtf8 + "; " + consequence;
    }

    /** Replaces the damaged file, whose copy is kept, with the entries in the XML JUCE's
        property file reads (each value in its entry's "val"). */
    bool replaceWithEntries (const juce::File& file, const Entries& entries, bool ignoreCaseOfKeyNames)
    {
        juce::StringPairArray values (ignoreCaseOfKeyNames);
        for (const auto& [key, value] : entries)
            values.set (key, value);

        juce::XmlElement document (rootTag);
        for (int i = 0; i < values.size(); ++i)
        {
            auto* entry = document.createNewChildElement (entryTag);
            entry->setAttribute (nameAttribute, values.getAllKeys()[i]);
            entry->setAttribute (valueAttribute, values.getAllValues()[i]);
        }
        const auto text = document.toString();
        return writeFileAtomically (file, text.toRawUTF8(), text.getNumBytesAsUTF8(), true).wasOk();
    }

    /** The damage path for a file JUCE must not read (SettingsGuard::mayBeReadByJuce): the
        entries still whole in it, the file kept beside itself, the user told. JUCE's object
        reads its file as it is made, so one made for reading holds those entries in memory
        and never saves. One made to save changes first replaces the file with those entries
        (after the copy is kept, and only while the file still holds the damage) and reads
        that; without a kept copy nothing is saved over the file. */
    std::unique_ptr<juce::PropertiesFile> openUnreadDamage (const juce::File& file, const juce::MemoryBlock& bytes,
                                                            juce::PropertiesFile::Options options, const juce::String& title,
                                                            SettingsUse use)
    {
        // In the settings file's turn: no writer of this product saves between the look at the
        // file and its replacement.
        const StoreLock turn (StoreLock::Store::settings);
        // A file of more entries than JUCE reads in good time is no file this product wrote:
        // none of them is a setting of the user's.
        const auto entries = SettingsGuard::holdsTooManyEntries (bytes) ? Entries() : readWholeSettingsEntries (bytes);
        const auto copy = keepDamagedCopy (file, bytes);

        std::unique_ptr<juce::PropertiesFile> settings;
        if (use == SettingsUse::changing && copy != juce::File() && ! turn.isBusy() && holdsSameBytes (file, bytes)
            && replaceWithEntries (file, entries, options.ignoreCaseOfKeyNames))
        {
            settings = std::make_unique<juce::PropertiesFile> (file, options);
        }
        else
        {
            options.doNotSave = true;
            settings = std::make_unique<juce::PropertiesFile> (juce::File(), options);
            for (const auto& [key, value] : entries)
                settings->getAllProperties().set (key, value);
        }

        juce::StringArray readable;
        for (const auto& [key, value] : entries)
            readable.addIfNotAlreadyThere (key);
        Notices::post (copy != juce::File() ? copy.getFullPathName() : file.getFullPathName(),
                       describeSettingsReset (title, readable, file, copy));
        return settings;
    }

    juce::String getThemeName (int theme)
    {
        return theme == 1 ? "Sand Dune" : (theme == 2 ? "the preset's own theme" : "Black Sand");
    }

    /** True for the texts setGlobalTheme writes, with white space around them. */
    bool isThemeText (const juce::MemoryBlock& bytes)
    {
        auto text = std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize());
        const auto isBlank = [] (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (! text.empty() && isBlank (text.front()))
            text.remove_prefix (1);
        while (! text.empty() && isBlank (text.back()))
            text.remove_suffix (1);
        return text.size() == 1 && text[0] >= '0' && text[0] <= highestTheme;
    }
}

std::unique_ptr<juce::PropertiesFile> openSettingsRecovering (const juce::File& path, juce::PropertiesFile::Options options,
                                                              const juce::String& title, SettingsUse use)
{
    // juce::File would read and save a path that is not UTF-8 at another spelling of it: the
    // file there is no file of the user's, and a save would make folders where none belong.
    if (Platform::hasNonUtf8Bytes (path.getFullPathName()))
    {
        options.doNotSave = true;
        Notices::post (path.getFullPathName() + " (not UTF-8)", describePathNotUtf8 (title, path, "settings changed now are not saved."));
        return std::make_unique<juce::PropertiesFile> (juce::File(), options);
    }

    // A settings file kept as a link (a dotfile in a repository) is read and saved where the
    // link leads: JUCE saves by renaming a new file over the path it was given, and over the
    // link's own path that would leave a plain file in the link's place.
    const auto saved = findSavedFile (path);
    if (! saved.has_value())
    {
        options.doNotSave = true;
        Notices::post (path.getFullPathName() + " (link)", describeLinkNotFollowed (title, "settings changed now are not saved."));
    }
    const auto file = saved.value_or (path);

    // A named pipe (or a device) at the path would hold the read until something writes to it,
    // and the first read is in the processor's constructor, on the host's thread. It is not
    // read, and nothing is saved in its place: each change says it was not saved.
    if (file.exists() && ! Platform::isRegularFile (file))
    {
        options.doNotSave = true;
        return std::make_unique<juce::PropertiesFile> (juce::File(), options);
    }

    // JUCE reads the whole file as its object is made, on the caller's thread (the host's, in
    // the processor's constructor): bytes it would loop on for ever, or take seconds over, are
    // damage it never sees.
    juce::MemoryBlock bytes;
    const bool loaded = file.loadFileAsData (bytes);
    if (loaded && ! SettingsGuard::mayBeReadByJuce (bytes))
        return openUnreadDamage (file, bytes, options, title, use);

    auto settings = std::make_unique<juce::PropertiesFile> (file, options);
    if (! loaded || holdsNothing (bytes) || (settings->isValidFile() && SettingsGuard::mayAllBeParsedByJuce (settings->getAllProperties())))
        return settings; // readable, missing, unreadable for this user, or empty

    const auto copy = keepDamagedCopy (file, bytes);
    if (copy == juce::File())
    {
        options.doNotSave = true;
        settings = std::make_unique<juce::PropertiesFile> (file, options);
    }

    // Set as a load sets them: nothing to save until the caller changes something.
    settings->getAllProperties().clear();
    juce::StringArray readable;
    for (const auto& [key, value] : readWholeSettingsEntries (bytes))
    {
        settings->getAllProperties().set (key, value);
        readable.addIfNotAlreadyThere (key);
    }

    Notices::post (copy != juce::File() ? copy.getFullPathName() : file.getFullPathName(),
                   describeSettingsReset (title, readable, file, copy));
    return settings;
}

void noteDamagedThemeFile (const juce::File& path, int themeInUse)
{
    const juce::String title ("The theme file");
    if (Platform::hasNonUtf8Bytes (path.getFullPathName()))
    {
        Notices::post (path.getFullPathName() + " (not UTF-8)", describePathNotUtf8 (title, path, "a theme picked now is not kept."));
        return;
    }
    const auto saved = findSavedFile (path);
    if (! saved.has_value())
    {
        Notices::post (path.getFullPathName() + " (link)", describeLinkNotFollowed (title, "a theme picked now is not kept."));
        return;
    }

    const auto& file = *saved;
    juce::MemoryBlock bytes;
    if (! Platform::isRegularFile (file) || ! file.loadFileAsData (bytes) || holdsNothing (bytes) || isThemeText (bytes))
        return;

    const auto copy = keepDamagedCopy (file, bytes);
    Notices::post (copy != juce::File() ? copy.getFullPathName() : file.getFullPathName(),
                   title + " could not be read; " + getThemeName (themeInUse) + " is used until you pick a theme."
                       + (copy != juce::File() ? describeKeptCopy (file, copy) : juce::String()));
}
}

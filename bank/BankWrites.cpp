/*
 * Holds the pieces that every write operation uses: the description and tag rules, the refusal for
 * entry names that are not UTF-8, and the test hook run before a rename. The Shared helpers build
 * Outcome values for the delete, move, rename and details code. Every refusal comes from refused,
 * which leaves done false. renameUnlessTaken and trashEntry do the file work that must never
 * replace or lose an entry. The only state here is the process-wide hook, which stays empty unless
 * a test sets it.
 */
#include "bank/BankWritesShared.h"

#include "bank/BankEntryCheck.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "core/storage/SavePlanning.h"
#include "core/storage/TextRules.h"
#include "platform/PathJoin.h"
#include "platform/Trash.h"

namespace BankWrites
{
juce::String checkDescriptionAndTags (const juce::String& description, const juce::String& tagsText)
{
    // The first failing rule wins, and the description is checked before the tags, so only one
    // problem is reported at a time.
    if (const auto problem = storage::validateDescription (description); problem.isNotEmpty())
        return storage::capitaliseFirst (problem);
    if (const auto problem = storage::validateTagList (tagsText); problem.isNotEmpty())
        return storage::capitaliseFirst (problem);
    return {};
}

namespace
{
    const char* describeNotDone (NotDone notDone)
    {
        switch (notDone)
        {
            case NotDone::saved:   return "Nothing was saved.";
            case NotDone::created: return "Nothing was created.";
            case NotDone::renamed: return "Nothing was renamed.";
            case NotDone::deleted: return "Nothing was deleted.";
            case NotDone::moved:   return "Nothing was moved.";
            case NotDone::written: return "Nothing was written.";
        }
        // Reached only for a value outside the listed enumerators, such as a cast integer.
        return "Nothing was changed.";
    }
}

StatusMessage describeNamesNotUtf8 (std::initializer_list<juce::File> entries, NotDone notDone)
{
    // The first entry whose name is not UTF-8 decides the message; the entries after it are not
    // checked.
    for (const auto& entry : entries)
        if (const auto problem = storage::describeNameNotUtf8 (entry); problem.isNotEmpty())
            return problem + " " + describeNotDone (notDone);
    return {};
}

bool isStartupDefault (const juce::File& file)
{
    return Shared::isSamePreset (file, storage::getDefaultPresetFile());
}

std::function<void (const juce::File&, const juce::File&)>& beforeRenameHook()
{
    // A function-local static, so there is one hook per process, created on first use and empty
    // until a test assigns it.
    static std::function<void (const juce::File&, const juce::File&)> hook;
    return hook;
}

namespace Shared
{
StatusMessage renameUnlessTaken (const juce::File& from, const juce::File& to, const StatusMessage& taken, const StatusMessage& failed)
{
    // A move onto the entry itself, as isSameEntry judges it, does not count as taken. The lambda
    // is called again after a failed rename, so both checks use the same rule.
    const auto somethingAtTarget = [&] { return ! BankEntryCheck::isSameEntry (from, to) && BankEntryCheck::entryExists (to); };
    if (somethingAtTarget())
        return taken;

    if (auto& hook = beforeRenameHook())
        hook (from, to);

    // Success is reported as an empty message. On failure the target is checked again: if
    // something now stands there, the user gets the taken message rather than the general failure.
    if (storage::renamePresetFile (from, to))
        return {};

    // The rename refuses to replace: what stands at the target now appeared after the check.
    return somethingAtTarget() ? taken : failed;
}

Outcome trashEntry (const juce::File& entry, const StatusMessage& failed, const StatusMessage& done, const juce::String& starLost)
{
    // If the entry cannot be moved to the Trash, its stars are left untouched.
    if (! Platform::moveToTrash (entry))
        return refused (failed);

    StatusMessage starError;
    // Stars are cleared only after the entry is in the Trash. A failure here does not undo the
    // delete; it only appends starLost to the status.
    storage::removeFavouritesUnder (entry, starError);

    Outcome outcome;
    outcome.done = true;
    outcome.rescan = true;
    outcome.status = done + (starError.isEmpty() ? juce::String() : starLost);
    return outcome;
}

// A default Outcome has done false, so any outcome built here reports that nothing was done.
Outcome refused (const StatusMessage& status)
{
    Outcome outcome;
    outcome.status = status;
    return outcome;
}

Outcome bankBusy()
{
    return refused (storage::getBankBusyText());
}

Outcome writeFailed (const StatusMessage& status)
{
    const auto bankProblem = storage::describeBankRootProblem();
    // A problem with the bank root itself, when there is one, replaces the caller's message
    // because it explains the failure better.
    return refused (bankProblem.isNotEmpty() ? bankProblem : StatusMessage (status));
}

StatusMessage describeWriteFailure (const juce::String& name, const juce::Result& written)
{
    return "Could not write " + StatusMessage::ofQuotedName (name) + ": " + written.getErrorMessage() + ".";
}

Outcome notInBank (const juce::String& name)
{
    return refused (quoted (name) + " is not a plain preset or folder inside the bank (a link, or a place outside it). "
                                    "Nothing was changed.");
}

bool isWritablePresetPlace (const juce::File& target)
{
    const auto root = storage::getBankRoot();
    const auto kind = BankEntryCheck::getKind (target);
    // The target must lie below the root and be reached without links. Only link and other kinds
    // are excluded, so a target that does not exist yet passes and can be created.
    return BankEntryCheck::liesBelow (target, root) && BankEntryCheck::isReachedWithoutLinks (target, root)
        && kind != BankEntryCheck::Kind::link && kind != BankEntryCheck::Kind::other;
}

juce::String nameOf (const juce::File& file)
{
    return storage::getPresetNameFromFile (file);
}

bool isSamePreset (const juce::File& a, const juce::File& b)
{
    // An empty file never counts as the same preset, not even as another empty file.
    return a != juce::File() && BankEntryCheck::isSameEntry (a, b);
}

juce::File followIntoMovedFolder (const juce::File& loadedPath, const juce::File& oldFolder, const juce::File& newFolder)
{
    // Nothing is loaded, or the loaded preset lies outside the moved folder: the empty result
    // leaves the loaded record alone. For example, /bank/A/x with A moved to /bank/B/A gives
    // /bank/B/A/x.
    if (loadedPath == juce::File() || ! loadedPath.isAChildOf (oldFolder))
        return {};
    return Platform::joinRelativePath (newFolder, loadedPath.getRelativePathFrom (oldFolder));
}
}
}

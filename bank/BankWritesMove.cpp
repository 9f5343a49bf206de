/*
 * Moves a preset or a folder by drag. Both movers check in the same order: non-UTF-8 names, the
 * bank turn, whether the source still exists, the destination, the source lying in the bank, and
 * whether the source is already in that folder. They then call moveWithStars, which renames
 * without replacing and carries the favourites along. On success the outcome names the removed
 * source and the new entry, tells the loaded record where to follow, and adds star problems to the
 * status.
 */
#include "bank/BankWritesShared.h"

#include "bank/BankEntryCheck.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"
#include "platform/PathJoin.h"

namespace BankWrites
{
namespace
{
    using namespace Shared;

    constexpr const char* topOfBank = "the top of the bank";
    constexpr const char* nothingMoved = "Nothing was moved.";

    /** The refusal for a drop row whose folder is gone, or a place that is not the bank's;
        empty when the destination can take entries. */
    juce::String checkDestination (const juce::File& destination, Outcome& refusal)
    {
        const auto root = storage::getBankRoot();
        // An empty destination (the drop row left the bank) and a missing one get the same
        // refusal.
        if (destination == juce::File() || BankEntryCheck::getKind (destination) == BankEntryCheck::Kind::missing)
        {
            refusal = refused (juce::String ("That folder is no longer in the bank. ") + nothingMoved);
            // The status is returned so that callers can test emptiness; refusal is filled only on
            // these paths.
            return refusal.status;
        }
        if (! BankEntryCheck::isPlaceInBank (destination, root))
        {
            refusal = notInBank (destination.getFileName());
            return refusal.status;
        }
        return {};
    }
}

namespace
{
    /** Moves source into destination under its own name, never over anything, and its stars
        along; starsMoved and starError say how the stars fared. */
    Outcome moveWithStars (const juce::File& source, const juce::File& destination, const StatusMessage& taken,
                           const StatusMessage& failed, int& starsMoved, StatusMessage& starError)
    {
        // The moved entry keeps its own file name inside the destination.
        const auto target = Platform::joinName (destination, source.getFileName());
        // A taken or failed rename is refused before any star is touched.
        if (const auto problem = renameUnlessTaken (source, target, taken, failed); problem.isNotEmpty())
            return refused (problem);

        // The callers read a negative count as stars that could not follow, and a non-empty
        // starError as a favourites list that could not be saved.
        starsMoved = storage::moveFavourites (source, target, starError);
        Outcome outcome;
        outcome.done = true;
        outcome.entry = target;
        return outcome;
    }
}

Outcome movePreset (const juce::File& source, const juce::File& destination, const juce::File& loadedPath)
{
    if (const auto problem = describeNamesNotUtf8 ({ source, destination }, NotDone::moved); problem.isNotEmpty())
        return refused (problem);

    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    const auto name = nameOf (source);
    // A gone source is reported in removedFile with a rescan, like a gone preset in delete.
    if (source == juce::File() || ! source.existsAsFile())
    {
        auto outcome = refused (quoted (name) + " is gone (deleted or moved outside Halvessa). " + nothingMoved);
        outcome.removedFile = source;
        outcome.rescan = true;
        return outcome;
    }
    // The Default must stay in the bank root, so it cannot be dragged elsewhere.
    if (isStartupDefault (source))
        return refused (quoted ("Default") + " is the startup preset and stays in the bank root. " + nothingMoved);

    Outcome refusal;
    // The destination is checked before the source's place in the bank, so a vanished drop row is
    // reported first.
    if (checkDestination (destination, refusal).isNotEmpty())
        return refusal;
    if (! BankEntryCheck::isPresetFileInBank (source, storage::getBankRoot()))
        return notInBank (name);

    // The bank root reads as "the top of the bank"; any other folder is named by its file name
    // here, while moveFolder uses the list label instead.
    const auto place = destination == storage::getBankRoot() ? StatusMessage (topOfBank) : quoted (destination.getFileName());
    // A drop into the folder that already holds the preset is refused, not turned into a rename
    // onto itself.
    if (source.getParentDirectory() == destination)
        return refused (quoted (name) + " is already in " + place + ".");

    int starsMoved = 0;
    StatusMessage starError;
    // The first message is for a name already taken in the destination. The second is for a rename
    // that failed for another reason.
    auto outcome = moveWithStars (source, destination,
                                  place + " already has a " + quoted (name) + ". Rename one of them first; nothing was moved.",
                                  "Could not move " + quoted (name) + " to " + place + ". Something took that name just now, "
                                  "or the folder refused the write. " + nothingMoved,
                                  starsMoved, starError);
    if (! outcome.done)
        return outcome;

    const auto& target = outcome.entry;
    outcome.removedFile = source;
    // The loaded record follows the preset to its new path under the same name.
    if (loadedPath == source)
    {
        outcome.loadedNowAt = target;
        outcome.loadedName = name;
    }
    // The two star notes are independent: starError means the list could not be saved, and a
    // negative count means the destination's name cannot be stored. Both notes may appear
    // together.
    outcome.status = "Moved " + quoted (name) + " to " + place + "."
                   + (starError.isEmpty() ? "" : " ITS STAR DID NOT FOLLOW: the favorites list could not be saved.")
                   + (starsMoved >= 0 ? "" : " ITS STAR DID NOT FOLLOW: that folder's name holds a character the favorites "
                                             "list cannot store. Rename the folder and star it again.");
    return outcome;
}

Outcome moveFolder (const juce::File& source, const juce::File& destination, const juce::String& destinationLabel,
                    const juce::File& loadedPath)
{
    if (const auto problem = describeNamesNotUtf8 ({ source, destination }, NotDone::moved); problem.isNotEmpty())
        return refused (problem);

    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    const auto name = source.getFileName();
    // A source that is no longer a directory is reported in removedFolder with a rescan.
    if (! source.isDirectory())
    {
        auto outcome = refused ("The folder " + quoted (name) + " is gone (renamed, moved or deleted outside Halvessa). "
                                + nothingMoved);
        outcome.removedFolder = source;
        outcome.rescan = true;
        return outcome;
    }

    Outcome refusal;
    if (checkDestination (destination, refusal).isNotEmpty())
        return refusal;

    // Path components: "A" may go into "AB", never into "A/B".
    if (destination == source || destination.isAChildOf (source))
        return refused ("Cannot move " + quoted (name) + " inside itself.");
    // The check that the folder is not dropped into itself runs before this check that it lies in
    // the bank.
    if (! BankEntryCheck::isFolderInBank (source, storage::getBankRoot()))
        return notInBank (name);

    // For folders the place is the drop row's label from the folder list, not the destination's
    // bare file name.
    const auto place = destination == storage::getBankRoot() ? StatusMessage (topOfBank) : quoted (destinationLabel);
    if (source.getParentDirectory() == destination)
        return refused (quoted (name) + " is already in " + place + ".");

    int starsMoved = 0;
    StatusMessage starError;
    auto outcome = moveWithStars (source, destination,
                                  place + " already has a folder called " + quoted (name) + ". Rename one of them first; nothing was moved.",
                                  "Could not move folder " + quoted (name) + " to " + place + ". Something took that name just "
                                  "now, or the folder refused the write. " + nothingMoved,
                                  starsMoved, starError);
    if (! outcome.done)
        return outcome;

    outcome.removedFolder = source;
    // followIntoMovedFolder gives an empty path when the loaded preset was not inside the folder,
    // which leaves the loaded record unchanged.
    outcome.loadedNowAt = followIntoMovedFolder (loadedPath, source, outcome.entry);
    // A negative count is shown as its magnitude: -3 reads "3 star(s) inside DID NOT FOLLOW".
    outcome.status = "Moved folder " + quoted (name) + " to " + place + ", with everything in it."
                   + (starError.isEmpty() ? "" : " The stars inside DID NOT FOLLOW: the favorites list could not be saved.")
                   + (starsMoved >= 0 ? juce::String()
                                      : " " + juce::String (-starsMoved) + " star(s) inside DID NOT FOLLOW: the destination "
                                        "folder's name holds a character the favorites list cannot store. Rename it and star "
                                        "them again.");
    return outcome;
}
}

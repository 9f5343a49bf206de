/*
 * Writes preset details in place. applyDetails rewrites the description and tags of an existing
 * preset. saveStartupDefault writes the current sound as the bank root's Default while keeping the
 * Default's own tags and non-blank description. Both run under a bank turn and refuse while it is
 * busy. On success both set loadedNowAt when the changed file is the loaded one, so the preset bar
 * takes up its new file time.
 */
#include "bank/BankWritesShared.h"

#include "bank/BankEntryCheck.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/TextRules.h"

namespace BankWrites
{
using namespace Shared;

Outcome applyDetails (const juce::File& preset, const juce::String& description, const juce::String& tagsText,
                      const juce::File& loadedPath)
{
    if (const auto problem = describeNamesNotUtf8 ({ preset }, NotDone::written); problem.isNotEmpty())
        return refused (problem);

    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    // The text rules are checked before the file is looked at, so invalid text is reported even
    // for a preset that is gone.
    if (const auto problem = checkDescriptionAndTags (description, tagsText); problem.isNotEmpty())
        return refused (problem);

    const auto name = nameOf (preset);
    // Unlike delete and move, a gone preset here sets neither removedFile nor a rescan.
    if (preset == juce::File() || ! preset.existsAsFile())
        return refused (quoted (name) + " is gone (moved or deleted outside Halvessa). Nothing was written.");
    if (! BankEntryCheck::isPresetFileInBank (preset, storage::getBankRoot()))
        return notInBank (name);

    // The tag text is split into separate tags before writing; a failed write is refused with the
    // storage layer's error.
    if (const auto written = storage::updatePresetNoteAndTags (preset, description, storage::splitTags (tagsText)); written.failed())
        return refused ("Could not update the description and tags of " + StatusMessage::ofQuotedName (name) + ": "
                        + written.getErrorMessage() + ".");

    Outcome outcome;
    outcome.done = true;
    outcome.entry = preset;
    if (loadedPath == preset)
        outcome.loadedNowAt = preset; // its new file time, so the bar does not call it changed on disk
    outcome.status = "Description and tags updated for " + quoted (name) + ".";
    return outcome;
}

Outcome saveStartupDefault (PresetSnapshot snapshot, const ParameterRangeLookup* ranges, const juce::File& loadedPath)
{
    const BankTurn turn;
    if (turn.isBusy())
        return bankBusy();

    // This path makes no UTF-8 name check.
    const auto defaultFile = storage::getDefaultPresetFile();

    // The user's own description and tags on the Default survive a new startup sound.
    PresetSnapshot present;
    // When the Default cannot be read, for example because it does not exist yet, the snapshot is
    // written as given. Otherwise the Default's tags always replace the snapshot's, even when they
    // are empty, and its description does so only when it is not blank.
    if (storage::readPresetFile (defaultFile, present))
    {
        snapshot.tags = present.tags;
        if (present.description.trim().isNotEmpty())
            snapshot.description = present.description;
    }

    // writeFailed reports a bank root problem in place of this message when there is one.
    if (! isWritablePresetPlace (defaultFile))
        return writeFailed ("Could not write the startup default.");
    if (const auto written = storage::writePresetFile (defaultFile, snapshot, ranges); written.failed())
        return writeFailed ("Could not write the startup default: " + written.getErrorMessage() + ".");

    Outcome outcome;
    outcome.done = true;
    outcome.entry = defaultFile;
    if (loadedPath == defaultFile)
        outcome.loadedNowAt = defaultFile;
    outcome.status = "Saved as the startup default (in the bank root); every new insert of Halvessa starts here. "
                     "Save over it again to change it.";
    return outcome;
}
}

/*
 * Handles a drop that moves a preset or a folder onto a folder row. The dragged path and the
 * destination index become files, and BankWrites does the move. followUp then passes what changed
 * to the processor and to the browser's own-change record. The lists are re-read before the status
 * is shown. A successful move selects the destination folder; a failed move that asks for it only
 * rescans.
 */
#include "bank/VXBankBrowser.h"

#include "bank/BankEntryCheck.h"
#include "bank/BankWrites.h"

namespace
{
    /** The file a drag description names; anything but a plain absolute path names nothing. */
    juce::File fileFromPath (const juce::String& path)
    {
        return BankEntryCheck::isRootedPath (path) ? juce::File (path) : juce::File();
    }
}

juce::File VXBankBrowser::getFolderAt (int folderIndex) const
{
    // An index outside folderPaths gives an empty File rather than a folder.
    return juce::isPositiveAndBelow (folderIndex, folderPaths.size()) ? folderPaths.getReference (folderIndex) : juce::File();
}

void VXBankBrowser::movePreset (const juce::String& sourcePath, int destinationIndex)
{
    const auto outcome = BankWrites::movePreset (fileFromPath (sourcePath), getFolderAt (destinationIndex), getLoadedPresetPath());
    followUp (outcome);

    if (outcome.done)
    {
        // jmax turns a negative destination index into row 0.
        selectedFolderIndex = juce::jmax (0, destinationIndex);
        rescan();
        selectPresetFile (outcome.entry);
    }
    else if (outcome.rescan)
    {
        rescan();
    }
    setStatus (outcome.status);
}

void VXBankBrowser::moveFolder (const juce::String& sourcePath, int destinationIndex)
{
    const auto outcome = BankWrites::moveFolder (fileFromPath (sourcePath), getFolderAt (destinationIndex),
                                                 getFolderLabel (destinationIndex), getLoadedPresetPath());
    followUp (outcome);

    if (outcome.done)
        selectedFolderIndex = juce::jmax (0, destinationIndex);
    if (outcome.done || outcome.rescan)
        rescan();
    setStatus (outcome.status);
}

/*
 * Loads presets from the browser and steps the loaded preset back and forth. A load reads the file
 * into a snapshot, hands it to the processor, selects its row and records the previous and next
 * presets for the next step. In folder view a step walks every preset in the bank across folders
 * and opens the target's folder. In Favorites and Search it steps within presetPaths. Candidates
 * that cannot be read are passed over and reported after the load.
 */
#include "bank/VXBankBrowser.h"

#include "bank/StepRules.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/TextRules.h"

void VXBankBrowser::loadPresetAtRow (int row, bool closeAfter)
{
    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
        return;

    const auto file = presetPaths.getReference (row);
    PresetSnapshot snapshot;
    if (! storage::readPresetFile (file, snapshot))
    {
        // A failed read leaves the current preset loaded and only sets a status.
        setStatus (describeLoadFailure (file, "nothing loaded"));
        return;
    }

    applyPresetAtRow (row, snapshot, closeAfter);
}

void VXBankBrowser::applyPresetAtRow (int row, const PresetSnapshot& snapshot, bool closeAfter)
{
    // Callers pass a row already in range: loadPresetAtRow checks it, and the steppers take it
    // from firstReadable or from a successful indexOfPath.
    const auto file = presetPaths.getReference (row);
    currentName = file.getFileNameWithoutExtension();
    processor->applyPreset (snapshot, currentName);
    processor->setLoadedPreset (file, currentName);

    if (savePanel.isVisible())
        closeSavePanel();

    selectOnlyRow (presetList, row);
    // The neighbours are recorded for the row just loaded, so the next step starts from it.
    rememberNeighbours (row);

    // A status about an earlier try (a file that could not be read, what a step passed over)
    // is over once a preset has loaded; what this load has to say comes after. The editor's
    // help line lets go of its held message the same way (onPresetLoaded).
    endStatus();

    if (onPresetLoaded)
        onPresetLoaded (currentName);
    if (onMessage && snapshot.description.isNotEmpty())
        onMessage (snapshot.description);

    if (closeAfter)
        closeBrowser();
}

void VXBankBrowser::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
{
    // The first click of the pair already toggled the star.
    if (! isOnStar (row, e))
        loadPresetAtRow (row, true);
}

bool VXBankBrowser::isOnStar (int row, const juce::MouseEvent& e) const
{
    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
        return false;

    // The press position is used, so the hit test follows where the click began. The box comes
    // from the same getStarBox as the painted star.
    const auto press = e.mouseDownPosition.roundToInt();
    const auto box = getStarBox (presetList.getRowHeight());
    return press.x >= box.getX() && press.x < box.getRight() && press.y >= box.getY() && press.y < box.getBottom();
}

juce::String VXBankBrowser::getStepContextKey() const
{
    if (view == favouritesView)
        return StepRules::favouritesKey;
    if (view == searchView)
        return StepRules::searchKey (searchBox.getText());
    return StepRules::walkKey;
}

juce::String VXBankBrowser::getViewName() const
{
    // Only called outside folder view, so any view that is not Favorites is named Search.
    return view == favouritesView ? "Favorites" : "Search";
}

bool VXBankBrowser::isDefaultPresetFile (const juce::String& path)
{
    return path == storage::getDefaultPresetFile().getFullPathName();
}

StatusMessage VXBankBrowser::describeLoadFailure (const juce::File& file, const juce::String& what)
{
    // Example: a file that no longer exists, with what "nothing loaded", gives "Moved or vanished;
    // nothing loaded."
    if (const auto notUtf8 = storage::describeNameNotUtf8 (file); notUtf8.isNotEmpty())
        return notUtf8 + " " + storage::capitaliseFirst (what) + ".";
    if (file != juce::File() && file.existsAsFile())
        return "Could not read that file.";
    return "Moved or vanished; " + what + ".";
}

juce::Array<juce::File> VXBankBrowser::collectAllPresets() const
{
    juce::Array<juce::File> all;
    // Presets are gathered folder by folder in folderPaths order, so the bank walk follows the
    // folder list.
    for (const auto& folder : folderPaths)
        all.addArray (bankListing.getPresets (folder));
    return all;
}

void VXBankBrowser::rememberNeighbours (int row)
{
    if (! juce::isPositiveAndBelow (row, presetPaths.size()))
    {
        previousNeighbour.clear();
        nextNeighbour.clear();
        neighbourKey.clear();
        return;
    }

    if (view == folderView)
    {
        // In folder view the neighbours come from the whole-bank order. walkList, set only during
        // walkBank, saves collecting it again. If the path is not in that order, the neighbours
        // fall back to the shown list.
        const auto all = walkList != nullptr ? *walkList : collectAllPresets();
        const auto position = StepRules::indexOfPath (all, presetPaths.getReference (row).getFullPathName());
        if (position >= 0)
        {
            const auto around = StepRules::neighboursOf (all, position);
            previousNeighbour = around.previous;
            nextNeighbour = around.next;
            neighbourKey = getStepContextKey();
            return;
        }
    }

    const auto around = StepRules::neighboursOf (presetPaths, row);
    previousNeighbour = around.previous;
    nextNeighbour = around.next;
    neighbourKey = getStepContextKey();
}

StepRules::StepState VXBankBrowser::getStepState() const
{
    return { getLoadedPresetPath(), currentName, previousNeighbour, nextNeighbour, neighbourKey, getStepContextKey() };
}

void VXBankBrowser::stepPreset (int delta)
{
    // A hidden browser rescans first, so the step sees what is on disk now.
    if (! isVisible())
        rescan();

    if (view == folderView && ! isVisible())
    {
        const auto loaded = getLoadedPresetPath();
        if (loaded != juce::File() && loaded.existsAsFile() && StepRules::indexOfPath (presetPaths, loaded.getFullPathName()) < 0)
            selectFolderOfFile (loaded);
    }

    if (view == folderView)
    {
        walkBank (delta);
        return;
    }

    if (presetPaths.isEmpty())
    {
        setStatus (getViewName() + " is empty. Pick a folder.");
        return;
    }

    // currentRow is -1 when the loaded preset is not in this list; only a found row refreshes the
    // neighbours.
    const auto step = StepRules::stepInList (presetPaths, getStepState(), delta);
    if (step.currentRow >= 0)
        rememberNeighbours (step.currentRow);

    // A preset that cannot be read is stepped over: landing on it would leave the arrow
    // trying the same file on every press.
    juce::Array<juce::File> skipped;
    PresetSnapshot snapshot;
    const auto row = firstReadable (StepRules::stepCandidates (step.targetRow, delta, presetPaths.size(), step.currentRow),
                                    presetPaths, snapshot, skipped);
    if (row < 0)
    {
        setStatus (StepRules::describeNoneReadable (skipped, step.currentRow >= 0));
        return;
    }

    applyPresetAtRow (row, snapshot, false);
    reportSkipped (skipped);
}

int VXBankBrowser::firstReadable (const std::vector<int>& candidates, const juce::Array<juce::File>& files,
                                  PresetSnapshot& snapshot, juce::Array<juce::File>& skipped)
{
    // Candidates are tried in order; each one that fails to read is added to skipped. Returns -1
    // when none can be read.
    for (const auto candidate : candidates)
    {
        const auto& file = files.getReference (candidate);
        if (storage::readPresetFile (file, snapshot))
            return candidate;
        skipped.add (file);
    }
    return -1;
}

void VXBankBrowser::walkBank (int delta)
{
    const auto all = collectAllPresets();
    const auto step = StepRules::walkBank (all, presetPaths, getStepState(), storage::getDefaultPresetFile(), delta);
    // A non-empty status means there is nothing to step to; it is shown and nothing loads.
    if (step.status.isNotEmpty())
    {
        setStatus (step.status);
        return;
    }

    juce::Array<juce::File> skipped;
    PresetSnapshot snapshot;
    const auto candidate = firstReadable (StepRules::stepCandidates (step.target, delta, all.size(), step.from), all, snapshot, skipped);
    if (candidate < 0)
    {
        setStatus (StepRules::describeNoneReadable (skipped, step.from >= 0));
        return;
    }

    const auto target = all.getReference (candidate);
    // Opening the target's folder may rebuild presetPaths, so the row is looked up only
    // afterwards.
    if (! selectFolderOfFile (target))
        return;

    const auto row = StepRules::indexOfPath (presetPaths, target.getFullPathName());
    if (row < 0)
        return;

    const auto* previous = walkList;
    // walkList points at the local bank list only during applyPresetAtRow, so rememberNeighbours
    // reuses it. It is restored before the list goes out of scope.
    walkList = &all;
    applyPresetAtRow (row, snapshot, false);
    walkList = previous;
    reportSkipped (skipped);
}

void VXBankBrowser::reportSkipped (const juce::Array<juce::File>& skipped)
{
    // After the load, so the help bar keeps this rather than the loaded preset's description.
    if (! skipped.isEmpty())
        setStatus (StepRules::describeSkipped (skipped));
}

bool VXBankBrowser::selectFolderOfFile (const juce::File& file)
{
    const auto folder = findFolderIndex (file.getParentDirectory().getFullPathName());
    if (folder < 0)
        return false;

    // The folder is rebuilt only when it changes, so the current preset rows and their selection
    // are kept.
    if (folder != selectedFolderIndex)
        rebuildFolderList (folder);
    selectOnlyRow (folderList, folder + firstFolderRow);
    return true;
}

bool VXBankBrowser::selectPresetFile (const juce::File& file)
{
    const auto row = StepRules::indexOfPath (presetPaths, file.getFullPathName());
    if (row < 0)
        return false;

    selectOnlyRow (presetList, row);
    // Selecting a preset this way makes the preset list the active one.
    folderListActive = false;
    return true;
}

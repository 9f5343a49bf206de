/*
 * Works out where a previous or next step lands, within a listed view (stepInList) or across the
 * whole bank (walkBank), and the status texts for presets skipped or unreadable on the way. Both
 * look for the loaded preset by path, then by sanitised name. When it is gone, they fall back to
 * the presets recorded beside it, but only if those were recorded under the current context key.
 * Indexes wrap at both ends, and stepCandidates gives the order in which rows are tried from a
 * target onward.
 */
#include "bank/StepRules.h"

#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"
#include "core/storage/TextRules.h"

namespace StepRules
{
    juce::String searchKey (const juce::String& searchText)
    {
        // A search view's context key, which neighboursApply compares with the key the neighbours
        // were recorded under.
        return "?" + searchText;
    }

    int indexOfPath (const juce::Array<juce::File>& list, const juce::String& path)
    {
        // An empty path never matches, whatever the list holds.
        if (path.isEmpty())
            return -1;

        for (int i = 0; i < list.size(); ++i)
            if (list.getReference (i).getFullPathName() == path)
                return i;
        return -1;
    }

    int lastIndexOfPath (const juce::Array<juce::File>& list, const juce::String& path)
    {
        if (path.isEmpty())
            return -1;

        // Searches from the end, so when a path is listed twice the last occurrence wins.
        for (int i = list.size(); --i >= 0;)
            if (list.getReference (i).getFullPathName() == path)
                return i;
        return -1;
    }

    bool presetFileHasName (const juce::String& name, const juce::File& file)
    {
        // name must already be sanitised; only the file's name is sanitised here.
        return storage::sanitisePresetName (file.getFileNameWithoutExtension()) == name;
    }

    Neighbours neighboursOf (const juce::Array<juce::File>& list, int row)
    {
        const auto n = list.size();
        if (row < 0 || row >= n)
            return {};
        // Neighbours wrap: row 0 of three has row 2 before it and row 1 after it; a one-row list
        // gives that row for both.
        return { list.getReference ((row + n - 1) % n).getFullPathName(),
                 list.getReference ((row + 1) % n).getFullPathName() };
    }

    // Wraps by one step only: with size 5, -1 gives 4 and 5 gives 0.
    int wrapIndex (int index, int size) noexcept
    {
        if (index < 0)
            return size - 1;
        if (index >= size)
            return 0;
        return index;
    }

    std::vector<int> stepCandidates (int target, int delta, int size, int from)
    {
        std::vector<int> order;
        // A target outside the list gives no candidates.
        if (! juce::isPositiveAndBelow (target, size))
            return order;

        // A delta of 0 counts as a backward step.
        const auto direction = delta < 1 ? -1 : 1;
        // Tries every row once from the target, skipping from except as the first; target 2, size
        // 4, forward, from 1 gives 2, 3, 0.
        for (int i = 0, at = target; i < size; ++i, at = wrapIndex (at + direction, size))
            if (i == 0 || at != from)
                order.push_back (at);
        return order;
    }

    namespace
    {
        StatusMessage quotedName (const juce::File& file)
        {
            return StatusMessage::ofQuotedName (storage::getShownPresetName (file));
        }
    }

    StatusMessage describeSkipped (const juce::Array<juce::File>& skipped)
    {
        if (skipped.isEmpty())
            return {};
        if (skipped.size() == 1)
        {
            // For a single file a name that is not valid UTF-8 is reported instead of a read
            // failure.
            if (const auto notUtf8 = storage::describeNameNotUtf8 (skipped.getFirst()); notUtf8.isNotEmpty())
                return "Skipped " + notUtf8;
            return "Skipped " + quotedName (skipped.getFirst()) + " - could not read that file.";
        }
        return "Skipped " + juce::String (skipped.size()) + " presets that could not be read.";
    }

    StatusMessage describeNoneReadable (const juce::Array<juce::File>& tried, bool fromAPreset)
    {
        if (tried.size() == 1)
        {
            if (const auto notUtf8 = storage::describeNameNotUtf8 (tried.getFirst()); notUtf8.isNotEmpty())
                return notUtf8 + " Nothing loaded.";
            return "Could not read " + quotedName (tried.getFirst()) + "; nothing loaded.";
        }
        // fromAPreset adds "other", as in "any of the other 5 presets".
        return "Could not read any of the " + juce::String (fromAPreset ? "other " : "") + juce::String (tried.size())
               + " presets; nothing loaded.";
    }

    namespace
    {
        bool neighboursApply (const StepState& state)
        {
            // An empty recorded key never applies, so neighbours without a context are ignored.
            return state.neighbourKey.isNotEmpty() && state.neighbourKey == state.contextKey;
        }
    }

    ListStep stepInList (const juce::Array<juce::File>& rows, const StepState& state, int delta)
    {
        ListStep step;
        const auto n = rows.size();
        if (n == 0)
            return step;

        step.currentRow = lastIndexOfPath (rows, state.loadedPath.getFullPathName());

        const auto name = storage::sanitisePresetName (state.currentName);
        // Without a path match, the last row whose file name sanitises to the current name stands
        // in.
        if (step.currentRow < 0 && name.isNotEmpty())
            for (int i = n; --i >= 0;)
                if (presetFileHasName (name, rows.getReference (i)))
                {
                    step.currentRow = i;
                    break;
                }

        if (step.currentRow >= 0)
        {
            // Found: the step simply wraps from the current row, so the last row steps forward to
            // 0.
            step.targetRow = wrapIndex (step.currentRow + delta, n);
            return step;
        }

        // The loaded preset is not listed (moved, deleted, or never loaded): carry on from the
        // presets that were beside it, when they were recorded in this same list.
        int p = -1, q = -1;
        if (neighboursApply (state))
        {
            p = lastIndexOfPath (rows, state.previousNeighbour);
            q = lastIndexOfPath (rows, state.nextNeighbour);
        }

        int target;
        if (delta < 1)
        {
            if (p >= 0)
            {
                step.targetRow = p;
                return step;
            }
            // Backward with no previous neighbour: the row before the next neighbour, else the
            // last row; q = 0 gives -1, which wraps to n - 1.
            target = q >= 0 ? q - 1 : n - 1;
        }
        else
        {
            if (q >= 0)
            {
                step.targetRow = q;
                return step;
            }
            // Forward with neither neighbour listed starts at the first row.
            if (p < 0)
            {
                step.targetRow = 0;
                return step;
            }
            // The row after the previous neighbour; p = n - 1 wraps to 0.
            target = p + 1;
        }

        step.targetRow = wrapIndex (target, n);
        return step;
    }

    WalkStep walkBank (const juce::Array<juce::File>& all, const juce::Array<juce::File>& listed,
                       const StepState& state, const juce::File& defaultPreset, int delta)
    {
        WalkStep step;
        const auto n = all.size();

        if (n == 0)
        {
            // With no presets, or just one, only a status is set and no step is worked out.
            step.status = "The bank has no presets.";
            return step;
        }
        if (n == 1)
        {
            step.status = all.getReference (0).getFullPathName() == defaultPreset.getFullPathName()
                              ? "Only the Default is in the bank."
                              : "No other preset in the bank.";
            return step;
        }

        const auto loaded = state.loadedPath.getFullPathName();
        // Unlike stepInList, the first occurrence of the path is used.
        int e = loaded.isNotEmpty() ? indexOfPath (all, loaded) : -1;

        const auto name = storage::sanitisePresetName (state.currentName);
        if (e < 0 && name.isNotEmpty())
        {
            // A path was loaded but is not in the bank: only a same-named preset in that same
            // folder stands in.
            if (loaded.isNotEmpty())
            {
                // The loaded file is gone: a preset of that name in its folder stands in for it.
                const auto folder = state.loadedPath.getParentDirectory().getFullPathName();
                for (int i = 0; i < n && e < 0; ++i)
                    if (all.getReference (i).getParentDirectory().getFullPathName() == folder
                        && presetFileHasName (name, all.getReference (i)))
                        e = i;
            }
            else
            {
                // No path at all: a same-named preset that the view lists is preferred, then any
                // in the bank, in bank order.
                for (int i = 0; i < n && e < 0; ++i)
                    if (indexOfPath (listed, all.getReference (i).getFullPathName()) >= 0
                        && presetFileHasName (name, all.getReference (i)))
                        e = i;
                for (int i = 0; i < n && e < 0; ++i)
                    if (presetFileHasName (name, all.getReference (i)))
                        e = i;
            }
        }

        int target;
        if (e >= 0)
        {
            // from records the found preset, so a caller can skip it while trying candidates.
            step.from = e;
            target = e + delta;
        }
        else
        {
            int p = -1, q = -1;
            if (neighboursApply (state))
            {
                p = indexOfPath (all, state.previousNeighbour);
                q = indexOfPath (all, state.nextNeighbour);
            }

            // The same fallback as stepInList: forward to the next neighbour, else 0 or past the
            // previous one; backward to the previous, else before the next or the last preset.
            if (delta >= 1)
                target = q >= 0 ? q : (p < 0 ? 0 : p + 1);
            else
                target = p >= 0 ? p : (q >= 0 ? q - 1 : n - 1);
        }

        step.target = wrapIndex (target, n);
        return step;
    }
}

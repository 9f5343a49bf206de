/*
 * Tests the rules that choose which preset a preset-bar arrow step loads. stepInList steps through
 * a shown list of rows, and walkBank steps through the whole bank in folder-list order. Both start
 * from a StepState made by loaded(): a loaded path, the current name and a context key, plus any
 * remembered previous and next neighbour paths with the key of the view they were recorded in.
 * stepCandidates gives the order in which entries are retried after the target. The name and
 * skip-message helpers are checked at the end. Every file is only a path under a pretend root and
 * need not exist.
 */
#include <gtest/gtest.h>

#include "bank/StepRules.h"

// Files are named by their place in a pretend bank: only the paths matter to the rules.

namespace
{
    // Every test file is a child of this root, so paths made by files() and path() compare equal
    // when they name the same relative file.
    const juce::File root ("/bank");

    // Keeps the given order, and that order is the row order or bank order the rules see. An
    // expected index counts from 0 in this list.
    juce::Array<juce::File> files (std::initializer_list<const char*> relative)
    {
        juce::Array<juce::File> list;
        for (auto* r : relative)
            list.add (root.getChildFile (r));
        return list;
    }

    // Neighbours are stored in StepState as full path strings, so they are built here in that
    // form.
    juce::String path (const char* relative) { return root.getChildFile (relative).getFullPathName(); }

    // A nullptr relative leaves loadedPath unset, meaning nothing is loaded. The default name
    // "INIT" matches no file in these lists, so it stands for "nothing known by name".
    StepRules::StepState loaded (const char* relative, const juce::String& name = "INIT")
    {
        StepRules::StepState state;
        if (relative != nullptr)
            state.loadedPath = root.getChildFile (relative);
        state.currentName = name;
        // Favourites is the context here, so neighbours recorded under favouritesKey count. The
        // walk tests overwrite this with walkKey.
        state.contextKey = StepRules::favouritesKey;
        return state;
    }
}

//==============================================================================
struct ListStepCase
{
    const char* what;
    const char* loadedFile;   // nullptr: nothing loaded
    const char* name;
    // An empty string means no neighbour is remembered; the test turns it into an empty path.
    const char* previous;     // remembered neighbours ("" for none)
    const char* next;
    int delta;
    // Index into the three rows: a/One is 0, b/Two is 1, c/Three is 2.
    int expectedRow;
};

class StepInList : public ::testing::TestWithParam<ListStepCase> {};

TEST_P (StepInList, PicksTheRowThePresetBarArrowLoads)
{
    const auto& c = GetParam();
    const auto rows = files ({ "a/One.HalvessaPreset", "b/Two.HalvessaPreset", "c/Three.HalvessaPreset" });

    auto state = loaded (c.loadedFile, c.name);
    // An empty string stays an empty path rather than becoming a path under root, which would look
    // like a remembered neighbour.
    state.previousNeighbour = juce::String (c.previous).isEmpty() ? juce::String() : path (c.previous);
    state.nextNeighbour = juce::String (c.next).isEmpty() ? juce::String() : path (c.next);
    // The neighbour key matches the context key, so the neighbours are used;
    // NeighboursRecordedInAnotherViewDoNotCount covers the mismatch.
    state.neighbourKey = StepRules::favouritesKey;

    EXPECT_EQ (StepRules::stepInList (rows, state, c.delta).targetRow, c.expectedRow) << c.what;
}

// Worked example for "gone, back, previous gone too": x/Old is in no row, the next neighbour
// c/Three is row 2, and one step back lands on row 1. In the case-twin cases, b/two matches no
// path and "two" matches no name exactly, so only the neighbours place it.
INSTANTIATE_TEST_SUITE_P (Favourites, StepInList, ::testing::Values (
    ListStepCase { "forward from the last row wraps to the first", "c/Three.HalvessaPreset", "Three", "", "", 1, 0 },
    ListStepCase { "back from the first row wraps to the last", "a/One.HalvessaPreset", "One", "", "", -1, 2 },
    ListStepCase { "forward from the middle", "b/Two.HalvessaPreset", "Two", "", "", 1, 2 },
    ListStepCase { "a path differing in case is another file; the name still finds the row", "B/two.HALVESSAPRESET", "Two", "", "", -1, 0 },
    ListStepCase { "a path and name differing in case find no row: nothing known, back", "B/two.HALVESSAPRESET", "two", "", "", -1, 2 },
    ListStepCase { "gone beside its case twin: the remembered next row, as from the twin", "b/two.HalvessaPreset", "two", "a/One.HalvessaPreset", "c/Three.HalvessaPreset", 1, 2 },
    ListStepCase { "gone beside its case twin: the remembered previous row", "b/two.HalvessaPreset", "two", "a/One.HalvessaPreset", "c/Three.HalvessaPreset", -1, 0 },
    ListStepCase { "no path: the name finds the row", nullptr, "Two", "", "", 1, 2 },
    ListStepCase { "gone, forward: the remembered next row", "x/Gone.HalvessaPreset", "Gone", "a/One.HalvessaPreset", "b/Two.HalvessaPreset", 1, 1 },
    ListStepCase { "gone, back: the remembered previous row", "x/Gone.HalvessaPreset", "Gone", "a/One.HalvessaPreset", "b/Two.HalvessaPreset", -1, 0 },
    ListStepCase { "gone, back, previous gone too: before the next", "x/Gone.HalvessaPreset", "Gone", "x/Old.HalvessaPreset", "c/Three.HalvessaPreset", -1, 1 },
    ListStepCase { "gone, forward, next gone too: after the previous", "x/Gone.HalvessaPreset", "Gone", "b/Two.HalvessaPreset", "x/Old.HalvessaPreset", 1, 2 },
    ListStepCase { "nothing known, forward: the first row", nullptr, "INIT", "", "", 1, 0 },
    ListStepCase { "nothing known, back: the last row", nullptr, "INIT", "", "", -1, 2 }));

// The neighbours were recorded under a search key while the context is favourites, so they are
// ignored. Forward then goes to row 0 and back goes to row 2, exactly as when nothing is known.
TEST (StepInList, NeighboursRecordedInAnotherViewDoNotCount)
{
    const auto rows = files ({ "a/One.HalvessaPreset", "b/Two.HalvessaPreset", "c/Three.HalvessaPreset" });
    auto state = loaded ("x/Gone.HalvessaPreset", "Gone");
    state.previousNeighbour = path ("b/Two.HalvessaPreset");
    state.nextNeighbour = path ("c/Three.HalvessaPreset");
    state.neighbourKey = StepRules::searchKey ("warm");

    EXPECT_EQ (StepRules::stepInList (rows, state, 1).targetRow, 0) << "as if nothing were known";
    EXPECT_EQ (StepRules::stepInList (rows, state, -1).targetRow, 2);
}

// With no rows there is nothing to step to, and targetRow is -1.
TEST (StepInList, AnEmptyListHasNoTarget)
{
    EXPECT_EQ (StepRules::stepInList ({}, loaded ("a/One.HalvessaPreset", "One"), 1).targetRow, -1);
}

// currentRow is the row of the loaded file (b/Two, row 1). A step forward from the last row wraps
// to row 0.
TEST (StepInList, ReportsTheLoadedRowSoItsNeighboursCanBeRecorded)
{
    const auto rows = files ({ "a/One.HalvessaPreset", "b/Two.HalvessaPreset" });
    const auto step = StepRules::stepInList (rows, loaded ("b/Two.HalvessaPreset", "Two"), 1);
    EXPECT_EQ (step.currentRow, 1);
    EXPECT_EQ (step.targetRow, 0);
}

//==============================================================================
struct WalkCase
{
    const char* what;
    const char* loadedFile;
    const char* name;
    const char* previous;
    const char* next;
    int delta;
    // Index into the five-file bank: Default 0, Warm 1, Drums/Kick 2, Drums/Snare 3, Vocals/Lead
    // 4.
    int expectedTarget;
};

class WalkBank : public ::testing::TestWithParam<WalkCase> {};

TEST_P (WalkBank, PicksThePresetOfTheWholeBank)
{
    const auto& c = GetParam();
    // The whole bank in folder-list order: the root's presets first.
    const auto all = files ({ "Default.HalvessaPreset", "Warm.HalvessaPreset", "Drums/Kick.HalvessaPreset",
                              "Drums/Snare.HalvessaPreset", "Vocals/Lead.HalvessaPreset" });
    auto state = loaded (c.loadedFile, c.name);
    // Both keys are walkKey, so the remembered neighbours count in these cases.
    state.contextKey = StepRules::walkKey;
    state.neighbourKey = StepRules::walkKey;
    state.previousNeighbour = juce::String (c.previous).isEmpty() ? juce::String() : path (c.previous);
    state.nextNeighbour = juce::String (c.next).isEmpty() ? juce::String() : path (c.next);

    // The second argument is an empty list of listed presets. The Default file is passed so the
    // small-bank messages can tell it apart. An empty status means a target was found.
    const auto step = StepRules::walkBank (all, {}, state, root.getChildFile ("Default.HalvessaPreset"), c.delta);
    EXPECT_TRUE (step.status.isEmpty()) << c.what;
    EXPECT_EQ (step.target, c.expectedTarget) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Folders, WalkBank, ::testing::Values (
    WalkCase { "forward across a folder boundary", "Warm.HalvessaPreset", "Warm", "", "", 1, 2 },
    WalkCase { "forward from the very last preset: the root's first", "Vocals/Lead.HalvessaPreset", "Lead", "", "", 1, 0 },
    WalkCase { "back from the first: the last of the last folder", "Default.HalvessaPreset", "Default", "", "", -1, 4 },
    WalkCase { "file gone: the same name in its folder stands in", "Drums/Snare (old).HalvessaPreset", "Snare", "", "", 1, 4 },
    WalkCase { "file gone: a folder differing in case is another folder", "drums/Snare (old).HalvessaPreset", "Snare", "", "", 1, 0 },
    WalkCase { "file gone: a path differing in case is another file", "drums/kick.HalvessaPreset", "kick", "", "", 1, 0 },
    WalkCase { "file gone beside its case twin: the neighbours land where the twin's would", "Drums/snare.HalvessaPreset", "snare", "Drums/Kick.HalvessaPreset", "Vocals/Lead.HalvessaPreset", 1, 4 },
    WalkCase { "file gone beside its case twin, back", "Drums/snare.HalvessaPreset", "snare", "Drums/Kick.HalvessaPreset", "Vocals/Lead.HalvessaPreset", -1, 2 },
    WalkCase { "file gone, no name match: the neighbours carry on", "Drums/Hat.HalvessaPreset", "Hat", "Drums/Kick.HalvessaPreset", "Drums/Snare.HalvessaPreset", 1, 3 },
    WalkCase { "file gone, back from the neighbours", "Drums/Hat.HalvessaPreset", "Hat", "Drums/Kick.HalvessaPreset", "Drums/Snare.HalvessaPreset", -1, 2 },
    WalkCase { "file gone, the next one gone too: after the previous", "Drums/Hat.HalvessaPreset", "Hat", "Drums/Kick.HalvessaPreset", "Drums/Clap.HalvessaPreset", 1, 3 },
    WalkCase { "nothing loaded, no name: forward starts at the first", nullptr, "INIT", "", "", 1, 0 },
    WalkCase { "nothing loaded, no name: back starts at the last", nullptr, "INIT", "", "", -1, 4 },
    WalkCase { "nothing loaded: the name finds the preset", nullptr, "Kick", "", "", 1, 3 }));

// B/Warm has the same name but sits in folder B, not B/Gone, so it does not stand in. With no
// neighbours, forward goes to the first preset.
TEST (WalkBank, SameNameInAnotherFolderDoesNotStandInForAGoneFile)
{
    const auto all = files ({ "A/Warm.HalvessaPreset", "B/Cold.HalvessaPreset", "B/Warm.HalvessaPreset", "C/Zed.HalvessaPreset" });
    auto state = loaded ("B/Gone/Warm.HalvessaPreset", "Warm");
    state.contextKey = StepRules::walkKey;

    EXPECT_EQ (StepRules::walkBank (all, {}, state, {}, 1).target, 0) << "no neighbours either: the first preset";
}

// With B/Warm listed, the name resolves to index 2, and forward wraps to 0. With nothing listed,
// the first Warm (index 0) is used, and forward gives 1.
TEST (WalkBank, WithoutALoadedPathAListedPresetOfTheNameWins)
{
    const auto all = files ({ "A/Warm.HalvessaPreset", "B/Cold.HalvessaPreset", "B/Warm.HalvessaPreset" });
    auto state = loaded (nullptr, "Warm");
    state.contextKey = StepRules::walkKey;

    EXPECT_EQ (StepRules::walkBank (all, files ({ "B/Cold.HalvessaPreset", "B/Warm.HalvessaPreset" }), state, {}, 1).target, 0)
        << "B/Warm (index 2) is the one listed, so the step goes on to the first preset after it";
    EXPECT_EQ (StepRules::walkBank (all, {}, state, {}, 1).target, 1) << "none listed: the first Warm of the bank";
}

// The exact path puts the loaded preset at index 2 and not at Warm (1), so forward gives Zed (3)
// and back gives Warm (1).
TEST (WalkBank, CaseVariantsAreTwoPresetsAndSteppingPassesBoth)
{
    // On a case-sensitive disk both files exist; stepping from the second must not land on the
    // first and come back to the second for ever.
    const auto all = files ({ "Alpha.HalvessaPreset", "Warm.HalvessaPreset", "warm.HalvessaPreset", "Zed.HalvessaPreset" });
    auto state = loaded ("warm.HalvessaPreset", "warm");
    state.contextKey = StepRules::walkKey;

    EXPECT_EQ (StepRules::walkBank (all, {}, state, {}, 1).target, 3);
    EXPECT_EQ (StepRules::walkBank (all, {}, state, {}, -1).target, 1);
}

// "default.HalvessaPreset" differs from the Default file in case, so it counts as another preset.
// A bank holding only the Default gives target -1 along with its message.
TEST (WalkBank, SmallBanksSayWhyNothingLoads)
{
    const auto defaultFile = root.getChildFile ("Default.HalvessaPreset");
    const auto state = loaded (nullptr);

    EXPECT_EQ (StepRules::walkBank ({}, {}, state, defaultFile, 1).status, "The bank has no presets.");
    EXPECT_EQ (StepRules::walkBank (files ({ "Default.HalvessaPreset" }), {}, state, defaultFile, 1).status,
               "Only the Default is in the bank.");
    EXPECT_EQ (StepRules::walkBank (files ({ "default.HalvessaPreset" }), {}, state, defaultFile, 1).status,
               "No other preset in the bank.") << "another preset on this disk, not the Default";
    EXPECT_EQ (StepRules::walkBank (files ({ "Drums/Kick.HalvessaPreset" }), {}, state, defaultFile, -1).status,
               "No other preset in the bank.");
    EXPECT_EQ (StepRules::walkBank (files ({ "Default.HalvessaPreset" }), {}, state, defaultFile, 1).target, -1);
}

// The name is compared with the file name without its extension, after trimming the spaces around
// it, and case must match.
TEST (StepRules, NamesCompareAfterCleaningAndExactly)
{
    EXPECT_TRUE (StepRules::presetFileHasName ("Warm", root.getChildFile ("Warm.HalvessaPreset")));
    EXPECT_FALSE (StepRules::presetFileHasName ("warm", root.getChildFile ("Warm.HalvessaPreset"))) << "case matters";
    EXPECT_TRUE (StepRules::presetFileHasName ("Warm v2", root.getChildFile ("Warm v2.HalvessaPreset")));
    EXPECT_TRUE (StepRules::presetFileHasName ("Warm", root.getChildFile (" Warm .HalvessaPreset"))) << "names are trimmed";
}

//==============================================================================
struct CandidateCase
{
    const char* what;
    // target is the first index to try, delta the direction, size the list length, and from the
    // starting entry, or -1 for none.
    int target, delta, size, from;
    std::vector<int> expected;
};

class StepCandidates : public ::testing::TestWithParam<CandidateCase> {};

// Candidates run from target in delta's direction, wrapping at the ends, and stop before reaching
// from. For example, target 2, delta 1, size 4, from 1 gives 2, 3, 0. A target of -1 yields
// nothing.
TEST_P (StepCandidates, TryEveryOtherEntryOnceInTheStepsDirection)
{
    const auto& c = GetParam();
    EXPECT_EQ (StepRules::stepCandidates (c.target, c.delta, c.size, c.from), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Rounds, StepCandidates, ::testing::Values (
    CandidateCase { "forward, wrapping past the end, never back to the start", 2, 1, 4, 1, { 2, 3, 0 } },
    CandidateCase { "backward, wrapping past the first", 0, -1, 4, 1, { 0, 3, 2 } },
    CandidateCase { "from no entry: all of them once", 1, 1, 3, -1, { 1, 2, 0 } },
    CandidateCase { "two entries: only the other one", 1, 1, 2, 0, { 1 } },
    CandidateCase { "a list of one: the entry itself, as a step there reloads it", 0, 1, 1, 0, { 0 } },
    CandidateCase { "an empty list", 0, 1, 0, -1, {} },
    CandidateCase { "no target", -1, 1, 3, 0, {} }));

// One skipped file is named by its file name without the folder or extension, and more are
// counted. The bool of describeNoneReadable chooses the "other" wording.
TEST (StepRules, SkippedAndUnreadablePresetsAreNamedOrCounted)
{
    const auto one = files ({ "Drums/Broken.HalvessaPreset" });
    const auto three = files ({ "A.HalvessaPreset", "B.HalvessaPreset", "C.HalvessaPreset" });

    EXPECT_EQ (StepRules::describeSkipped ({}), "");
    EXPECT_EQ (StepRules::describeSkipped (one), "Skipped \"Broken\" - could not read that file.");
    EXPECT_EQ (StepRules::describeSkipped (three), "Skipped 3 presets that could not be read.");
    EXPECT_EQ (StepRules::describeNoneReadable (one, true), "Could not read \"Broken\"; nothing loaded.");
    EXPECT_EQ (StepRules::describeNoneReadable (three, true), "Could not read any of the other 3 presets; nothing loaded.");
    EXPECT_EQ (StepRules::describeNoneReadable (three, false), "Could not read any of the 3 presets; nothing loaded.");
}

// from is the bank index of the loaded preset (B is 1), or -1 when nothing is loaded.
TEST (WalkBank, ReportsThePresetTheStepStartsAt)
{
    const auto all = files ({ "A.HalvessaPreset", "B.HalvessaPreset", "C.HalvessaPreset" });
    auto state = loaded ("B.HalvessaPreset", "B");
    state.contextKey = StepRules::walkKey;
    EXPECT_EQ (StepRules::walkBank (all, {}, state, {}, 1).from, 1);

    state = loaded (nullptr);
    state.contextKey = StepRules::walkKey;
    EXPECT_EQ (StepRules::walkBank (all, {}, state, {}, 1).from, -1) << "nothing loaded";
}

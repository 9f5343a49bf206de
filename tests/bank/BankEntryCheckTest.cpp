/*
 * Checks BankEntryCheck's predicates against a real folder tree. A preset or folder passes only
 * when it lies below the root by path components, with no dot parts, and is reached without
 * passing through a link. Kinds and existence come from the entry itself, so a link is reported as
 * a link even when its target is missing.
 */
#include <gtest/gtest.h>

#include "BankTestTree.h"
#include "bank/BankEntryCheck.h"
#include "support/ScratchFolder.h"

namespace
{
using namespace BankEntryCheck;

/** A bank with a preset, a folder, links to both from inside and a folder outside it. */
struct Tree
{
    // Builds bank/Presets with Keys/Warm in it, an outside folder holding Elsewhere, and two links
    // in the root: Linked, which leads to the outside folder, and Warm link, which leads to the
    // preset inside.
    Tree()
    {
        BankTest::writeText (root.getChildFile ("Keys/Warm.HalvessaPreset"), "x");
        BankTest::writeText (outside.get().getChildFile ("Elsewhere.HalvessaPreset"), "x");
        BankTest::makeLink (outside.get(), root.getChildFile ("Linked"));
        BankTest::makeLink (root.getChildFile ("Keys/Warm.HalvessaPreset"), root.getChildFile ("Warm link.HalvessaPreset"));
    }

    ScratchFolder bank, outside;
    // Declared after the scratch folders, so bank is already built when root is derived from it.
    juce::File root = bank.get().getChildFile ("Presets");
};

TEST (BankEntryCheck, OnlyPlainEntriesBelowTheRootReachedWithoutLinksPass)
{
    Tree t;
    const auto& root = t.root;

    EXPECT_TRUE (isPresetFileInBank (root.getChildFile ("Keys/Warm.HalvessaPreset"), root));
    EXPECT_TRUE (isFolderInBank (root.getChildFile ("Keys"), root));
    // isPlaceInBank accepts the root itself, which isFolderInBank below refuses.
    EXPECT_TRUE (isPlaceInBank (root, root));

    EXPECT_FALSE (isFolderInBank (root, root)) << "the bank itself is not one of its folders";
    EXPECT_FALSE (isPresetFileInBank (root.getChildFile ("Keys"), root)) << "a folder is not a preset";
    EXPECT_FALSE (isFolderInBank (root.getChildFile ("Keys/Warm.HalvessaPreset"), root)) << "a preset is not a folder";
    EXPECT_FALSE (isPresetFileInBank (root.getChildFile ("Warm link.HalvessaPreset"), root)) << "a link, even to a preset inside";
    EXPECT_FALSE (isFolderInBank (root.getChildFile ("Linked"), root));
    EXPECT_FALSE (isPresetFileInBank (root.getChildFile ("Linked/Elsewhere.HalvessaPreset"), root)) << "reached through a link";
    EXPECT_FALSE (isPresetFileInBank (t.outside.get().getChildFile ("Elsewhere.HalvessaPreset"), root));
    EXPECT_FALSE (liesBelow (juce::File (root.getFullPathName() + "/Keys/../../x"), root)) << "no dot-dot parts";
    // RootAB shares the root's text as a prefix but is a sibling, not a child.
    EXPECT_FALSE (liesBelow (juce::File (root.getFullPathName() + "AB/x"), root)) << "path components, not text prefixes";
}

TEST (BankEntryCheck, KindsAndExistenceDoNotFollowLinks)
{
    Tree t;
    const auto dangling = t.root.getChildFile ("Dangling");
    // Dangling points at Nowhere, which is never created.
    BankTest::makeLink (t.root.getChildFile ("Nowhere"), dangling);

    EXPECT_EQ (getKind (dangling), Kind::link);
    EXPECT_TRUE (entryExists (dangling)) << "a dangling link still holds the name";
    EXPECT_EQ (getKind (t.root.getChildFile ("Nowhere")), Kind::missing);
    EXPECT_TRUE (isSameEntry (t.root.getChildFile ("Keys"), t.root.getChildFile ("Keys")));
    // Names that differ only in case are expected to be different entries.
    EXPECT_FALSE (isSameEntry (t.root.getChildFile ("Keys"), t.root.getChildFile ("keys")));
}
}

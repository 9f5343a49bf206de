#pragma once

#include "core/storage/BankFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/** A Documents folder that cannot hold the bank, for a reason root meets too (permission bits
    do not stop root): for the life of the object the product's folder in Documents is moved
    aside and a regular file takes its name, so the bank root below it cannot be created. The
    bank root stays the path the process computed; everything is put back on destruction.
    Header only, as the support library's sources are listed one by one. */
class BlockedBank
{
public:
    BlockedBank()
    {
        const auto folder = getBlocker();
        if (folder.exists() && ! folder.moveFileTo (aside))
            ADD_FAILURE() << "could not move " << folder.getFullPathName() << " aside";
        if (! folder.replaceWithText ("not a folder"))
            ADD_FAILURE() << "could not put a file at " << folder.getFullPathName();
    }

    ~BlockedBank()
    {
        const auto folder = getBlocker();
        folder.deleteFile();
        if (aside.exists())
            aside.moveFileTo (folder);
    }

    /** The file that stands where the product's folder (Documents/Corvath, the bank root's
        grandparent) should be. */
    static juce::File getBlocker()
    {
        return storage::getBankRoot().getParentDirectory().getParentDirectory();
    }

    /** What the user is told while the bank is blocked, spelled out here rather than asked of
        the product. */
    static juce::String expectedProblem()
    {
        return "The preset bank cannot be created at \"" + storage::getBankRoot().getFullPathName() + "\": \""
             + getBlocker().getFullPathName() + "\" is a file, not a folder. Nothing can be saved until that is fixed.";
    }

private:
    const juce::File aside { getBlocker().getSiblingFile (getBlocker().getFileName() + "-aside") };

    JUCE_DECLARE_NON_COPYABLE (BlockedBank)
};

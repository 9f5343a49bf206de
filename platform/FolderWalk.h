#pragma once

#include "platform/FolderEntries.h"

#include <string>

namespace Platform
{
    /** Lists the folders of one walk over a tree (listFolderEntries), each opened inside the
        folder listed just before it when it lies there, as every folder of a chain does when
        the walk goes depth first. Opening a path walks it from the root a level at a time, so
        a chain thousands of folders deep cost the walk a step for every level of every folder.
        One walk only: a folder renamed since it was listed would be listed under its old path. */
    class FolderWalk
    {
    public:
        FolderWalk() = default;
        ~FolderWalk();

        /** As listFolderEntries. */
        bool list (const juce::File& folder, std::vector<FolderEntry>& out);

    private:
        void forgetLast();

        /** The folder listed last, open, and its path's bytes. */
        int lastFd = -1;
        std::string lastPath;

        JUCE_DECLARE_NON_COPYABLE (FolderWalk)
    };
}

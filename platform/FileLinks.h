#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Files kept as symbolic links: a settings file in a repository of dotfiles, linked into the
    folder where the program looks for it. A save that renames a new file over the link's path
    would put a plain file in the link's place and leave the repository's copy behind, so a save
    replaces the file the links lead to instead, in that file's own folder, as editors do. */
namespace Platform
{
    /** The kernel follows at most this many links in one path; a chain longer than that is
        taken for a loop. */
    inline constexpr int maxLinksFollowed = 40;

    /** The file a save to the path must replace: the path itself when it is no symbolic link
        (or nothing is there yet), else the end of its chain of links, named through its real
        folder. A link to a missing file in an existing folder leads there: the save creates
        it. Nothing for a chain that loops, that ends in a folder that does not exist (a save
        would have to make folders somewhere the user never chose), or that ends at a folder
        (a save would have to replace it). */
    std::optional<juce::File> findFileBehindLinks (const juce::File& path);
}

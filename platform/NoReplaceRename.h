#pragma once

#include <juce_core/juce_core.h>

/** A rename that never replaces what is already at the target. POSIX rename() silently replaces
    the target, and JUCE's moveFileTo deletes it first; either would destroy a distinct preset
    when two names differ only in letter case. */
namespace Platform
{
    /** Renames the entry (file or folder) at from to to. Fails, touching nothing, when anything
        exists at to: an entry that differs from from only in letter case is another file here.
        Uses renameat2 with RENAME_NOREPLACE; where the file system does not offer it, a file
        is hard-linked to the new name and the old name unlinked (link() never replaces either),
        and a folder is refused. */
    bool renameNoReplace (const juce::File& from, const juce::File& to);
}

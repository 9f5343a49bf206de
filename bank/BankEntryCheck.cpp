/*
 * Answers the bank's entry tests by asking lstat about each path itself, so a symbolic link is
 * reported as a link and never as what it points at. The containment tests check the path text
 * first (rooted, no dot parts, child of root) and then walk up the parent folders with lstat. The
 * in-bank tests chain these with && in that order, so the cheap path checks can stop a test before
 * any disk query.
 */
#include "bank/BankEntryCheck.h"

#include "platform/DiskNames.h"
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace BankEntryCheck
{
namespace
{
    // Only whole components count: "/a/..b" passes, while "/a/../b" and "/a/./b" do not.
    bool hasDotParts (const juce::String& path)
    {
        for (const auto& part : juce::StringArray::fromTokens (path, juce::File::getSeparatorString(), {}))
            if (part == "." || part == "..")
                return true;
        return false;
    }
}

Kind getKind (const juce::File& entry)
{
    const auto path = entry.getFullPathName();
    struct stat info {};
    // An empty path is reported missing without calling lstat, and any lstat failure also counts
    // as missing.
    if (path.isEmpty() || ::lstat (Platform::pathForDisk (path).c_str(), &info) != 0)
        return Kind::missing;
    if (S_ISLNK (info.st_mode))
        return Kind::link;
    if (S_ISDIR (info.st_mode))
        return Kind::folder;
    if (S_ISREG (info.st_mode))
        return Kind::presetFile;
    return Kind::other;
}

bool entryExists (const juce::File& entry)
{
    return getKind (entry) != Kind::missing;
}

bool isRootedPath (const juce::String& path)
{
    return path.startsWithChar ('/') && ! hasDotParts (path);
}

bool liesBelow (const juce::File& entry, const juce::File& root)
{
    return root != juce::File() && isRootedPath (entry.getFullPathName()) && entry.isAChildOf (root);
}

bool isReachedWithoutLinks (const juce::File& entry, const juce::File& root)
{
    // The walk starts at the entry's parent, so the entry itself is not tested here, and the loop
    // condition stops it before root. For entry /b/x/y/p with root /b, it checks /b/x/y and then
    // /b/x.
    for (auto f = entry.getParentDirectory(); f != root; f = f.getParentDirectory())
    {
        const auto kind = getKind (f);
        if (kind != Kind::missing && kind != Kind::folder)
            return false;
        // At the top of the file system, getParentDirectory returns the same folder; without this
        // check, an entry that is not below root would loop forever.
        if (f == f.getParentDirectory())
            return false; // walked past the top without meeting root
    }
    return true;
}

bool isPresetFileInBank (const juce::File& entry, const juce::File& root)
{
    return liesBelow (entry, root) && isReachedWithoutLinks (entry, root) && getKind (entry) == Kind::presetFile;
}

bool isFolderInBank (const juce::File& entry, const juce::File& root)
{
    return liesBelow (entry, root) && isReachedWithoutLinks (entry, root) && getKind (entry) == Kind::folder;
}

bool isPlaceInBank (const juce::File& folder, const juce::File& root)
{
    // The root itself needs no lstat kind check; it is accepted on a non-empty path that equals
    // root and exists as a directory.
    return (root != juce::File() && folder == root && root.isDirectory()) || isFolderInBank (folder, root);
}

bool isSameEntry (const juce::File& a, const juce::File& b)
{
    // Equal paths count only when they are not empty; anything else goes to the platform's device
    // and inode comparison.
    return (a == b && a != juce::File()) || Platform::isSameEntry (a, b);
}
}

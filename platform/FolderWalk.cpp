#include "platform/FolderWalk.h"

#include "platform/DiskNames.h"

#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace Platform
{
FolderWalk::~FolderWalk()
{
    forgetLast();
}

void FolderWalk::forgetLast()
{
    if (lastFd >= 0)
        ::close (lastFd);
    lastFd = -1;
    lastPath.clear();
}

bool FolderWalk::list (const juce::File& folder, std::vector<FolderEntry>& out)
{
    out.clear();
    const auto path = pathForDisk (folder);
    const auto slash = path.rfind ('/');
    // What the kernel would refuse to open by its path stays unlisted, as it was before folders
    // were opened inside their parents: the rest of the product opens them by their paths.
    if (path.empty() || slash == std::string::npos || path.size() >= PATH_MAX)
        return false;

    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const bool insideLast = lastFd >= 0 && slash == lastPath.size() && path.compare (0, slash, lastPath) == 0;
    const int folderFd = insideLast ? ::openat (lastFd, path.c_str() + slash + 1, flags) : ::open (path.c_str(), flags);
    forgetLast();
    if (folderFd < 0)
        return false;

    const int kept = ::fcntl (folderFd, F_DUPFD_CLOEXEC, 0);
    if (! listOpenFolder (folderFd, out))
    {
        if (kept >= 0)
            ::close (kept);
        return false;
    }
    if (kept >= 0)
    {
        lastFd = kept;
        lastPath = path;
    }
    return true;
}
}

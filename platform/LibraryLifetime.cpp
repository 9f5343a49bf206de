#include "platform/LibraryLifetime.h"

#include <dlfcn.h>

namespace Platform
{
bool keepLibraryLoaded (const void* addressInside)
{
    Dl_info info {};
    if (dladdr (addressInside, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == 0)
        return false;

    // RTLD_NOLOAD finds the object already mapped (the main program is not found by its
    // name: it never goes away anyway); RTLD_NODELETE then marks it never to be unmapped, so
    // the reference taken here can be given back at once.
    auto* handle = dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (handle == nullptr)
        return false;
    dlclose (handle);
    return true;
}

bool keepThisLibraryLoaded()
{
    static const char inThisLibrary = 0;
    return keepLibraryLoaded (&inThisLibrary);
}
}

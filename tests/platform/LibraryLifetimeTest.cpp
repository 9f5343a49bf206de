/*
 * Checks that keepLibraryLoaded keeps a shared library mapped after its last dlclose. It uses a
 * probe library whose path the build supplies. The first test shows the probe is unmapped when
 * nothing keeps it, then keeps it by a function's address and calls that function after closing.
 * The second test checks false for the main program, nullptr and a product linked in.
 */
#include "platform/LibraryLifetime.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
using ProbeFunction = int (*)();

constexpr const char* probePath = HALVESSA_PROBE_LIBRARY;
constexpr int probeValue = 42; // what the probe's one function returns

bool isMapped()
{
    // RTLD_NOLOAD only looks up a library already mapped, and its handle holds a reference, so the
    // handle is closed at once.
    auto* handle = dlopen (probePath, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose (handle);
    return handle != nullptr;
}

// One test: once kept, the probe stays for the rest of the process.
TEST (LibraryLifetime, AKeptLibraryOutlivesItsLastCloseAndItsCodeStillRuns)
{
    auto* handle = dlopen (probePath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    dlclose (handle);
    ASSERT_FALSE (isMapped()) << "closed for the last time, a library is unmapped (what a host does to a plug-in)";

    handle = dlopen (probePath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();
    const auto probe = reinterpret_cast<ProbeFunction> (dlsym (handle, "halvessaProbeValue"));
    ASSERT_NE (probe, nullptr);

    EXPECT_TRUE (Platform::keepLibraryLoaded (reinterpret_cast<const void*> (probe)));
    dlclose (handle);

    EXPECT_TRUE (isMapped());
    EXPECT_EQ (probe(), probeValue) << "code of a kept library still runs after the host closed it";
}

TEST (LibraryLifetime, TheMainProgramAndAddressesOfNoLibraryNeedNothing)
{
    static const char inTheTestProgram = 0;
    EXPECT_FALSE (Platform::keepLibraryLoaded (&inTheTestProgram)) << "the main program is never unloaded";
    EXPECT_FALSE (Platform::keepLibraryLoaded (nullptr));
    EXPECT_FALSE (Platform::keepThisLibraryLoaded()) << "the product is linked into this test program";
}
}

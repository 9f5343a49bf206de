#pragma once

// Header only: the test main, the benchmarks and the fuzz targets all include it, and the last
// two link nothing from tests/support.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace TemporaryHome
{
    /** Set in the environment of a test process that another test started (ChildTestRun.h):
        the home folder that test made for it, named as the test needs (in bytes that are not
        UTF-8, say), which the product reads only as the process starts. */
    inline constexpr const char* givenHomeVariable = "HALVESSA_TEST_GIVEN_HOME";

    /** Points HOME and the XDG folders at a fresh temporary folder named after the prefix, so
        nothing run in this process reads or writes the real user's files (constructing a
        processor writes the Default preset into the bank). Call it before JUCE starts. Returns
        the folder to remove at the end; aborts when none can be made, since carrying on would
        touch the real home. A given home (givenHomeVariable) is taken as it is, and an empty
        path returned: that folder is its maker's to look into and remove. */
    inline std::string use (const std::string& namePrefix)
    {
        const char* given = std::getenv (givenHomeVariable);
        const bool isGiven = given != nullptr && given[0] == '/';
        std::string folder = isGiven ? std::string (given)
                                     : (std::filesystem::temp_directory_path() / (namePrefix + "-XXXXXX")).string();
        if (! isGiven && ::mkdtemp (folder.data()) == nullptr)
            std::abort();
        ::setenv ("HOME", folder.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
        ::setenv ("XDG_CACHE_HOME", (folder + "/.cache").c_str(), 1);
        ::unsetenv ("XDG_DOCUMENTS_DIR");
        std::error_code ignored;
        std::filesystem::create_directories (folder + "/.config", ignored);
        return isGiven ? std::string() : folder;
    }
}

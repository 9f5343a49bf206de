#pragma once

// Header only: the test main, the benchmarks and the fuzz targets all include it, and the last
// two link nothing from tests/support.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace TemporaryHome
{
    /** Points HOME and the XDG folders at a fresh temporary folder named after the prefix, so
        nothing run in this process reads or writes the real user's files (constructing a
        processor writes the Default preset into the bank). Call it before JUCE starts. Returns
        the folder; aborts when none can be made, since carrying on would touch the real home. */
    inline std::string use (const std::string& namePrefix)
    {
        std::string folder = (std::filesystem::temp_directory_path() / (namePrefix + "-XXXXXX")).string();
        if (::mkdtemp (folder.data()) == nullptr)
            std::abort();
        ::setenv ("HOME", folder.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
        ::setenv ("XDG_CACHE_HOME", (folder + "/.cache").c_str(), 1);
        ::unsetenv ("XDG_DOCUMENTS_DIR");
        std::error_code ignored;
        std::filesystem::create_directories (folder + "/.config", ignored);
        return folder;
    }
}

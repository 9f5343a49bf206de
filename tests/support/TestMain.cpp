// Shared main for every test executable: points HOME and the XDG folders at a fresh temporary
// folder before JUCE starts, so no test reads or writes the real user's files, then runs the
// tests with JUCE's message manager alive.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
    std::string makeTemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvessa-test-XXXXXX").string();
        if (mkdtemp (pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }
}

int main (int argc, char** argv)
{
    const auto home = makeTemporaryHome();
    setenv ("HOME", home.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv ("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    unsetenv ("XDG_DOCUMENTS_DIR");
    std::filesystem::create_directories (home + "/.config");

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}

// Shared main for every test executable: points HOME and the XDG folders at a fresh temporary
// folder before JUCE starts, so no test reads or writes the real user's files, then runs the
// tests with JUCE's message manager alive, each leaving the process-wide state as it found it.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/ProcessStateGuard.h"
#include "support/TemporaryHome.h"

#include <filesystem>

int main (int argc, char** argv)
{
    const auto home = TemporaryHome::use ("halvessa-test");

    ::testing::InitGoogleTest (&argc, argv);
    ProcessStateGuard::installForEveryTest();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}

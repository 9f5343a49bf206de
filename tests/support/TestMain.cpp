// Shared main for every test executable: points HOME and the XDG folders at a fresh temporary
// folder before JUCE starts, so no test reads or writes the real user's files, then runs the
// tests with JUCE's message manager alive, each leaving the process-wide state as it found it.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "core/PluginProcessor.h"
#include "editor/HLVSGUI.h"
#include "support/AddressSanitizer.h"
#include "support/ProcessStateGuard.h"
#include "support/TemporaryHome.h"

#include <algorithm>
#include <filesystem>

#if HALVESSA_ADDRESS_SANITIZER
 #include <fontconfig/fontconfig.h>
 #include <sanitizer/lsan_interface.h>
#endif

namespace
{
    /** fontconfig loses a few hundred bytes of the configuration it parses when it is first asked
        (in its XML parser, under FcInitLoadConfigAndFonts), and the editor's fallback fonts ask it.
        Under LeakSanitizer that configuration is loaded here, once, with leak checking paused
        for that call alone: what fontconfig allocates afterwards, for the product's requests, is
        checked as everything else is. (Its frames carry no frame pointers, so a suppression
        could only name the whole library.) */
    void loadFontConfigurationUnchecked()
    {
       #if HALVESSA_ADDRESS_SANITIZER
        __lsan::ScopedDisabler unchecked;
        FcInit();
       #endif
    }

    /** A call the product posts for later (juce::Timer::callAfterDelay: the processor's un-mute
        after an OS Mode switch, the switch's reappearance in the panel) owns itself until it
        runs, and one still waiting when JUCE shuts down is lost, which LeakSanitizer reports.
        The last test of a process may leave one waiting: under LeakSanitizer the message loop
        runs on for twice the longest such delay first, so they have all run. */
    void runCallsStillWaiting()
    {
       #if HALVESSA_ADDRESS_SANITIZER
        constexpr int longestDelayMs = std::max (PluginProcessor::osModeUnmuteDelayMs, HLVSGUI::osReappearDelayMs);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2 * longestDelayMs);
       #endif
    }
}

int main (int argc, char** argv)
{
    const auto home = TemporaryHome::use ("halvessa-test");
    loadFontConfigurationUnchecked();

    ::testing::InitGoogleTest (&argc, argv);
    // A process run on a home its parent test made runs that test's one step and ends: what it
    // leaves on disk is what the parent looks at, so no guard puts anything back.
    if (! home.empty())
        ProcessStateGuard::installForEveryTest();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        runCallsStillWaiting();
    }

    std::error_code ignored;
    if (! home.empty())
        std::filesystem::remove_all (home, ignored);
    return result;
}

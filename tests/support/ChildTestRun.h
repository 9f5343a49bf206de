#pragma once

#include "support/WaitDeadline.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>

/** One step of a test run again in a child process of this test executable, on a home folder
    the test made. The product reads where its folders are (HOME, the Documents folder,
    XDG_CONFIG_HOME) once per process, so a home it must meet from the start, one named in
    bytes that are not UTF-8 say, needs a process of its own: the child's test main takes the
    given folder as its home (TemporaryHome::givenHomeVariable) and leaves it for the parent
    to look into. The step is a test whose name begins with DISABLED_, so no ordinary run runs
    it; it tells the parent what it met through report. */
namespace ChildTestRun
{
    struct Outcome
    {
        /** The step ran, alone, and ended with its assertions holding. */
        bool passed = false;
        /** What the step reported, by key. */
        std::map<std::string, std::string> reports;
        /** Everything the child printed: the reason when it did not pass. */
        std::string output;
    };

    /** Runs the step ("Suite.DISABLED_Step") with the folder of these bytes (an absolute
        path) as its home, and waits for it: a child still running at the deadline is killed
        and has not passed. */
    Outcome run (const std::string& testName, const std::string& homeBytes, int timeoutMs = WaitDeadline::defaultMs);

    /** In the step: tells the parent what was met, under a key (no tab, no line break). */
    void report (const std::string& key, const juce::String& text);

    /** This process is such a child. */
    bool isChild();
}

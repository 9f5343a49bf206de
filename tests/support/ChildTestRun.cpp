/*
 * Runs one test step in a child copy of this executable and reads back what it printed and
 * reported. run starts the child through SpawnPrinting with its output sent to a temporary file
 * and an environment from childEnvironment. It polls until the child ends or the deadline passes,
 * killing a late child. It then reads the file and collects the report lines. In the child, report
 * prints those lines, each a mark, a key, a tab and the escaped text, and isChild tells the two
 * processes apart by the home variable.
 */
#include "support/ChildTestRun.h"

#include "support/SpawnPrinting.h"
#include "support/TemporaryHome.h"
#include "support/WaitDeadline.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace ChildTestRun
{
namespace
{
    // readReports looks for this mark anywhere in the output, not only at a line's start, so the
    // step's own printing should not contain it.
    constexpr const char* reportMark = "@child-report ";

    /** The parent's environment for the child: its own home given, and no share of the
        parent's tests (ctest runs a suite in parts through these variables), which would
        leave the one step out. */
    std::vector<std::string> childEnvironment (const std::string& homeBytes)
    {
        // The trailing "=" makes the prefix match only this variable, not a longer name that
        // begins with it.
        const std::string given = std::string (TemporaryHome::givenHomeVariable) + "=";
        std::vector<std::string> entries;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const std::string entry (*e);
            // rfind with position 0 is a starts-with test, so an inherited home variable is
            // dropped as well as the shard variables.
            if (entry.rfind ("GTEST_SHARD_INDEX=", 0) != 0 && entry.rfind ("GTEST_TOTAL_SHARDS=", 0) != 0
                && entry.rfind (given, 0) != 0)
                entries.push_back (entry);
        }
        // Appended last, after the inherited one was dropped, so the child sees exactly one copy,
        // holding these bytes.
        entries.push_back (given + homeBytes);
        return entries;
    }

    // Turns each line break into backslash-n and doubles each backslash, so a report stays on one
    // line: "a", newline, "b\" becomes "a\nb\\".
    std::string escape (const std::string& text)
    {
        std::string escaped;
        for (const auto c : text)
            escaped += c == '\n' ? std::string ("\\n") : (c == '\\' ? std::string ("\\\\") : std::string (1, c));
        return escaped;
    }

    std::string unescape (const std::string& text)
    {
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i)
        {
            // A backslash that ends the text is kept as it is; a backslash before any character
            // other than 'n' yields that character, which undoes the doubled backslash.
            if (text[i] == '\\' && i + 1 < text.size())
            {
                ++i;
                plain += text[i] == 'n' ? '\n' : text[i];
            }
            else
            {
                plain += text[i];
            }
        }
        return plain;
    }

    // Keys map to their last report, since a later line with the same key overwrites an earlier
    // one. Lines without a tab are skipped. A final line with no line break runs to the end of the
    // output.
    std::map<std::string, std::string> readReports (const std::string& output)
    {
        std::map<std::string, std::string> reports;
        size_t start = 0;
        while ((start = output.find (reportMark, start)) != std::string::npos)
        {
            const auto end = output.find ('\n', start);
            const auto line = output.substr (start + std::strlen (reportMark), end - start - std::strlen (reportMark));
            const auto tab = line.find ('\t');
            if (tab != std::string::npos)
                reports[line.substr (0, tab)] = unescape (line.substr (tab + 1));
            if (end == std::string::npos)
                break;
            // The next search starts at this line break, past the report just read.
            start = end;
        }
        return reports;
    }
}

Outcome run (const std::string& testName, const std::string& homeBytes, int timeoutMs)
{
    Outcome outcome;
    // The child's output goes to this file, which is removed when run returns; the file is read
    // once the child has ended.
    const juce::TemporaryFile printed;
    const auto printedPath = printed.getFile().getFullPathName().toStdString();

    // /proc/self/exe runs this same test binary again. The step's name begins with DISABLED_, so
    // it runs only with --gtest_also_run_disabled_tests.
    const auto pid = SpawnPrinting::start ({ "/proc/self/exe", "--gtest_filter=" + testName, "--gtest_also_run_disabled_tests", "--gtest_color=no" },
                                           childEnvironment (homeBytes), printedPath);
    // The outcome keeps passed false, and the output gives the reason.
    if (pid < 0)
    {
        outcome.output = "the child could not be started";
        return outcome;
    }

    // Polled, not slept through: the wait ends the moment the child does.
    constexpr auto pollInterval = std::chrono::milliseconds (10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    int status = 0;
    bool ended = false;
    // With WNOHANG, waitpid returns 0 while the child runs, so the loop ends when the child is
    // reaped or the deadline passes.
    while (! (ended = ::waitpid (pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (pollInterval);
    // A late child is killed and then reaped; its status then shows a signal, so WIFEXITED fails
    // and it cannot pass.
    if (! ended)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, &status, 0);
    }

    std::ifstream in (printedPath, std::ios::binary);
    outcome.output = std::string (std::istreambuf_iterator<char> (in), {});
    if (! ended)
        outcome.output += "\n(killed: still running at the deadline)";
    // Reports are read even from a child that failed or was killed, so a test can still see what
    // the step met before it stopped.
    outcome.reports = readReports (outcome.output);
    // Exactly the one step ran: a name that matched nothing would pass with no test run.
    outcome.passed = ended && WIFEXITED (status) && WEXITSTATUS (status) == 0
                     && outcome.output.find ("[  PASSED  ] 1 test.") != std::string::npos;
    return outcome;
}

void report (const std::string& key, const juce::String& text)
{
    // std::endl flushes, so each report reaches the file even if the child is killed afterwards.
    std::cout << reportMark << key << '\t' << escape (text.toStdString()) << std::endl;
}

bool isChild()
{
    // run always sets this variable for its children, so a step can use this to act only when run
    // as a child.
    return std::getenv (TemporaryHome::givenHomeVariable) != nullptr;
}
}

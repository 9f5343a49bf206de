#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

/** Two writers released at the same moment, as two instances whose SAVE was pressed within a
    few milliseconds, in one host (two threads) or in two (two processes). Header only, as the
    support library's sources are listed one by one. */
namespace RunTogether
{
    inline void onTwoThreads (const std::function<void()>& first, const std::function<void()>& second)
    {
        std::atomic<int> arrived { 0 };
        std::atomic<bool> open { false };

        // Spinning rather than sleeping at the gate: the two actions start within microseconds.
        const auto runAtGate = [&] (const std::function<void()>& action)
        {
            ++arrived;
            while (! open.load())
                std::this_thread::yield();
            action();
        };

        std::thread a (runAtGate, std::cref (first));
        std::thread b (runAtGate, std::cref (second));
        while (arrived.load() < 2)
            std::this_thread::yield();
        open = true;
        a.join();
        b.join();
    }

    /** Each action runs in a child process of its own; both wait at one gate (a pipe both
        read) that opens for both at once when its last writer closes. Returns what each
        action answered; "no answer" for a child that could not start or died first. */
    inline std::pair<std::string, std::string> inTwoProcesses (const std::function<std::string()>& first,
                                                                const std::function<std::string()>& second)
    {
        const std::string noAnswer = "no answer";
        int gate[2];
        if (::pipe (gate) != 0)
            return { noAnswer, noAnswer };

        struct Child { pid_t pid = -1; int answer = -1; };
        const auto start = [&] (const std::function<std::string()>& action)
        {
            int answer[2];
            if (::pipe (answer) != 0)
                return Child {};
            const auto pid = ::fork();
            if (pid == 0)
            {
                ::close (gate[1]);
                ::close (answer[0]);
                char ignored = 0;
                while (::read (gate[0], &ignored, 1) > 0) {}
                const auto text = action();
                [[maybe_unused]] const auto written = ::write (answer[1], text.data(), text.size());
                ::_exit (0);
            }
            ::close (answer[1]);
            return Child { pid, answer[0] };
        };

        const auto a = start (first), b = start (second);
        ::close (gate[0]);
        ::close (gate[1]); // both children read the end of the gate now

        const auto collect = [&] (const Child& child)
        {
            if (child.pid < 0)
                return noAnswer;
            std::string text;
            char buffer[512];
            for (ssize_t n; (n = ::read (child.answer, buffer, sizeof (buffer))) > 0;)
                text.append (buffer, (size_t) n);
            ::close (child.answer);
            ::waitpid (child.pid, nullptr, 0);
            return text.empty() ? noAnswer : text;
        };
        auto answerA = collect (a);
        return { std::move (answerA), collect (b) };
    }
}

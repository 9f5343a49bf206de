#pragma once

#include <atomic>
#include <functional>
#include <thread>

/** Two writers released at the same moment, as two instances whose SAVE was pressed within a
    few milliseconds: each action runs on a thread of its own, both threads wait at one gate
    until both are there, and the call returns when both actions are done. Header only, as
    the support library's sources are listed one by one. */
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
}

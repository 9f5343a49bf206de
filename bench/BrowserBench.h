#pragma once

// The preset browser as the bench_* executables time it, on the message thread as the editor
// runs it (header only: every bench/*.cpp is its own executable).

#include "bank/VXBankBrowser.h"
#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace BrowserBench
{
    // The browser's size in the expanded window at the full design height of 1154 pixels.
    constexpr int browserWidth = 1411, browserHeight = 721;

    /** A browser at that size whose index passes never start: they run on a thread of their own. */
    struct Browser
    {
        Browser() { browser.setSize (browserWidth, browserHeight); }

        static FingerprintThread::Seams noPasses()
        {
            FingerprintThread::Seams seams;
            seams.launch = [] (std::function<void()>) { return false; };
            return seams;
        }

        PluginProcessor processor;
        VXBankBrowser browser { processor, noPasses() };
        juce::Image canvas { juce::Image::ARGB, browserWidth, browserHeight, true };
    };

    /** Shows the hidden browser until both its lists are painted. */
    inline void showUntilListsPainted (benchmark::State& state, Browser& b)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            b.browser.setShown (false);
            state.ResumeTiming();

            b.browser.setShown (true);
            juce::Graphics g (b.canvas);
            b.browser.paintEntireComponent (g, false);
        }
        state.counters["rows"] = (double) b.browser.presetPaths.size();
        state.counters["folders"] = (double) b.browser.folderPaths.size();
    }

    /** A re-read of the lists, which the preset bar's arrows also run while the browser is hidden. */
    inline void rescan (benchmark::State& state, Browser& b)
    {
        for (auto _ : state)
            b.browser.rescan();
    }

    /** Steps of the preset bar's arrows with the browser hidden, back and forth between the same
        two presets, the first one by firstStep. */
    inline void stepWhileHidden (benchmark::State& state, Browser& b, int firstStep)
    {
        int step = firstStep;
        for (auto _ : state)
        {
            b.browser.stepPreset (step);
            step = -step;
        }
    }
}

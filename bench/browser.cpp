// The preset browser over a bank of 10 000 presets in 500 folders (real files under the
// temporary home, warm in the page cache), all on the message thread as the editor runs it:
// showing the browser until both lists are painted, a re-read of the lists (rescan, which the
// preset bar's arrows also run while the browser is hidden), and one arrow step while hidden.
// Index passes are not started: they run on their own thread.
//   bench_browser --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchBank.h"
#include "bench/BenchSupport.h"

#include "bank/VXBankBrowser.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"

namespace
{
    // The browser's size in the expanded window at the full design height of 1154 pixels.
    constexpr int browserWidth = 1411, browserHeight = 721;

    /** The bank, written once per process. */
    void writeBank()
    {
        static const bool written = [] { BenchBank::write (storage::getBankRoot()); return true; }();
        juce::ignoreUnused (written);
    }

    struct Setup
    {
        Setup()
        {
            writeBank();
            constexpr int loaded = BenchBank::presetCount / 2;
            processor.setLoadedPreset (BenchBank::presetFile (storage::getBankRoot(), loaded), "Preset " + juce::String (loaded));
            browser.setSize (browserWidth, browserHeight);
        }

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

    void BM_ShowUntilListsPainted (benchmark::State& state)
    {
        Setup s;
        for (auto _ : state)
        {
            state.PauseTiming();
            s.browser.setShown (false);
            state.ResumeTiming();

            s.browser.setShown (true);
            juce::Graphics g (s.canvas);
            s.browser.paintEntireComponent (g, false);
        }
        state.counters["rows"] = s.browser.presetPaths.size();
        state.counters["folders"] = s.browser.folderPaths.size();
    }

    void BM_Rescan (benchmark::State& state)
    {
        Setup s;
        for (auto _ : state)
            s.browser.rescan();
    }

    void BM_StepWhileHidden (benchmark::State& state)
    {
        Setup s;
        int step = 1;
        for (auto _ : state)
        {
            s.browser.stepPreset (step);
            step = -step; // back and forth: the same two presets every time
        }
    }
}

BENCHMARK (BM_ShowUntilListsPainted)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Rescan)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StepWhileHidden)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

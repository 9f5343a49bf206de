// The preset browser over a bank of 10 000 presets in 500 folders (real files under the
// temporary home, warm in the page cache), all on the message thread as the editor runs it:
// showing the browser until both lists are painted, a re-read of the lists (rescan, which the
// preset bar's arrows also run while the browser is hidden), and one arrow step while hidden.
// Index passes are not started: they run on their own thread.
//   bench_browser --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchBank.h"
#include "bench/BenchSupport.h"
#include "bench/BrowserBench.h"

#include "core/storage/BankFolder.h"

namespace
{
    /** The bank, written once per process. */
    void writeBank()
    {
        static const bool written = [] { BenchBank::write (storage::getBankRoot()); return true; }();
        juce::ignoreUnused (written);
    }

    struct Setup : BrowserBench::Browser
    {
        Setup()
        {
            writeBank();
            constexpr int loaded = BenchBank::presetCount / 2;
            processor.setLoadedPreset (BenchBank::presetFile (storage::getBankRoot(), loaded), "Preset " + juce::String (loaded));
        }
    };

    void BM_ShowUntilListsPainted (benchmark::State& state)
    {
        Setup s;
        BrowserBench::showUntilListsPainted (state, s);
    }

    void BM_Rescan (benchmark::State& state)
    {
        Setup s;
        BrowserBench::rescan (state, s);
    }

    void BM_StepWhileHidden (benchmark::State& state)
    {
        Setup s;
        BrowserBench::stepWhileHidden (state, s, 1);
    }
}

BENCHMARK (BM_ShowUntilListsPainted)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Rescan)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StepWhileHidden)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

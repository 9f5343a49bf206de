// The browser's writing operations over the 10 000-preset bank, on the message thread as the
// editor runs them: opening SAVE AS (the dimmed, blurred copy of the browser behind the panel
// is rendered then), the backdrop render alone at the browser's two design extremes, and the
// file work of a SAVE AS and of a rename (each written through a temporary file and an fsync).
//   bench_bank_writes --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchBank.h"
#include "bench/BenchSupport.h"

#include "bank/BankWrites.h"
#include "bank/VXBankBrowser.h"
#include "core/PluginProcessor.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"

namespace
{
    void writeBank()
    {
        static const bool written = [] { BenchBank::write (storage::getBankRoot()); return true; }();
        juce::ignoreUnused (written);
    }

    FingerprintThread::Seams noPasses()
    {
        FingerprintThread::Seams seams;
        seams.launch = [] (std::function<void()>) { return false; };
        return seams;
    }

    struct Shown
    {
        explicit Shown (int width, int height)
        {
            writeBank();
            browser.setSize (width, height);
            browser.setShown (true);
            browser.rebuildFolderList (1);
        }

        PluginProcessor processor;
        VXBankBrowser browser { processor, noPasses() };
    };

    void BM_OpenSaveAs (benchmark::State& state)
    {
        Shown s ((int) state.range (0), (int) state.range (1));
        for (auto _ : state)
        {
            s.browser.openSavePanel (true);
            state.PauseTiming();
            s.browser.closeSavePanel();
            state.ResumeTiming();
        }
    }

    void BM_Backdrop (benchmark::State& state)
    {
        Shown s ((int) state.range (0), (int) state.range (1));
        for (auto _ : state)
            benchmark::DoNotOptimize (SaveScrim::renderBackdrop (s.browser, { &s.browser.savePanel, &s.browser.warningPanel, &s.browser.scrim }));
    }

    PresetSnapshot snapshotNamed (const juce::String& name)
    {
        PresetSnapshot snapshot;
        snapshot.name = name;
        snapshot.description = "benchmark";
        snapshot.values[ParameterIds::ratio] = 3.0f;
        return snapshot;
    }

    void BM_SaveAsFileWork (benchmark::State& state)
    {
        writeBank();
        const auto folder = storage::getBankRoot().getChildFile ("Folder 7");
        for (auto _ : state)
        {
            const auto outcome = BankWrites::savePreset ({ {}, 0, folder, true, snapshotNamed ("Bench Save") });
            state.PauseTiming();
            outcome.entry.deleteFile();
            state.ResumeTiming();
        }
    }

    /** Two renames an iteration, there and back, so every repetition starts from the same file. */
    void BM_RenameFileWork (benchmark::State& state)
    {
        writeBank();
        const auto original = BenchBank::presetFile (storage::getBankRoot(), 7);
        const auto originalName = storage::getPresetNameFromFile (original);
        for (auto _ : state)
        {
            auto current = original;
            for (const auto& name : { juce::String ("Renamed"), originalName })
            {
                BankWrites::RenameRecord record;
                const auto outcome = BankWrites::readRenameRecord (current, record)
                                         ? BankWrites::renamePreset (record, name, "benchmark", "one, two", {})
                                         : BankWrites::Outcome();
                if (! outcome.done)
                {
                    state.SkipWithError (outcome.status.getText().toRawUTF8());
                    return;
                }
                current = outcome.entry;
            }
        }
    }
}

// Browser sizes in the expanded window at the smallest and the full design height.
BENCHMARK (BM_OpenSaveAs)->Args ({ 705, 360 })->Args ({ 1411, 721 })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Backdrop)->Args ({ 705, 360 })->Args ({ 1411, 721 })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveAsFileWork)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RenameFileWork)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

// The bank index over 10 000 presets in 500 folders (real files in a temporary folder, warm in
// the page cache): the first full index (passes of 2000 reads until nothing is unread), a pass
// over the unchanged bank, the fingerprint alone as the browser's rescan computes it, and one
// search keystroke over the whole index. A plain std::filesystem walk that reads every
// entry's time is the reference for the fingerprint.
//   bench_bank_index --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchBank.h"
#include "bench/BenchSupport.h"

#include "bank/BankScan.h"
#include "bank/BankSearch.h"
#include "core/storage/SearchText.h"

namespace
{
    /** The bank, written once per process. */
    const juce::File& getBench()
    {
        static const juce::File root = []
        {
            const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("bench-bank");
            BenchBank::write (folder);
            return folder;
        }();
        return root;
    }

    std::shared_ptr<const BankIndex> fullIndex (int& passes)
    {
        std::shared_ptr<const BankIndex> previous;
        passes = 0;
        do
        {
            auto next = std::make_shared<BankIndex>();
            buildBankIndex (getBench(), nullptr, *next, previous.get());
            previous = std::move (next);
            ++passes;
        } while (previous->unreadCount > 0);
        return previous;
    }

    void BM_FirstFullIndex (benchmark::State& state)
    {
        getBench();
        int passes = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize (fullIndex (passes));
        state.counters["passes"] = passes;
    }

    void BM_UnchangedPass (benchmark::State& state)
    {
        int passes = 0;
        const auto full = fullIndex (passes);
        int reads = 0;
        BankScanHooks hooks { {}, [&reads] (const juce::File& file, PresetSnapshot& out) { ++reads; return storage::readPresetFile (file, out); } };
        for (auto _ : state)
        {
            BankIndex index;
            buildBankIndex (getBench(), &hooks, index, full.get());
            benchmark::DoNotOptimize (index.fingerprint);
        }
        state.counters["reads"] = reads;
    }

    void BM_Fingerprint (benchmark::State& state)
    {
        getBench();
        for (auto _ : state)
            benchmark::DoNotOptimize (computeBankFingerprint (getBench()));
    }

    void BM_ReferenceWalk (benchmark::State& state)
    {
        namespace fs = std::filesystem;
        const fs::path root (getBench().getFullPathName().toStdString());
        for (auto _ : state)
        {
            std::int64_t sum = 0;
            for (const auto& entry : fs::recursive_directory_iterator (root))
                sum += entry.last_write_time().time_since_epoch().count();
            benchmark::DoNotOptimize (sum);
        }
    }

    /** arg: 0 a word that matches a tenth of the bank, 1 a tag word, 2 a word matching nothing. */
    void BM_SearchKeystroke (benchmark::State& state)
    {
        int passes = 0;
        const auto full = fullIndex (passes);
        const char* texts[] { "warm", "#dark", "zzzz" };
        BankSearchQuery query;
        query.words = storage::splitSearchWords (texts[state.range (0)]);
        query.bankRoot = getBench();
        int matches = 0;
        for (auto _ : state)
        {
            const auto result = searchBankIndex (full.get(), query, nullptr);
            matches = result.matchCount;
            benchmark::DoNotOptimize (result.paths.size());
        }
        state.counters["matches"] = matches;
    }
}

BENCHMARK (BM_FirstFullIndex)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (BM_UnchangedPass)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Fingerprint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReferenceWalk)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SearchKeystroke)->ArgName ("query")->DenseRange (0, 2)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

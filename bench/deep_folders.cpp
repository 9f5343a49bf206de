// A bank of 3 000 folders nested one in another, a preset in each (real files under the
// temporary home; the walks reach the levels whose paths the kernel takes, about 2 000): the
// browser shown until both lists are painted (with nothing loaded, and with the deepest preset
// loaded, which opens it on the deepest folder) and a re-read of its lists on the message thread,
// the folder list's order on its own against the reference that splits both paths into parts
// at every comparison, a step of the preset bar's arrows between the two deepest presets while
// the browser is hidden, and an index pass over the chain as the index thread runs it (its
// order on its own too).
//   bench_deep_folders --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchSupport.h"
#include "bench/BrowserBench.h"

#include "bank/BankListing.h"
#include "bank/BankScan.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "tests/support/DeepFolderChain.h"
#include "tests/support/SplitPathOrder.h"

namespace
{
    constexpr int chainDepth = 3000;

    juce::File chainTop() { return storage::getBankRoot().getChildFile (DeepFolderChain::folderName); }

    /** The chain, written once per process. */
    void writeChain()
    {
        static const bool written = []
        {
            storage::createBankFolder (storage::getBankRoot());
            PresetSnapshot snapshot;
            const auto bytes = storage::encodePresetContainer (*storage::makePresetDocument (snapshot, nullptr, 0));
            return DeepFolderChain::make (storage::getBankRoot(), chainDepth,
                                          std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()));
        }();
        if (! written)
            std::abort();
    }

    /** The bank-relative paths of the chain's folders, as the browser sorts them. */
    std::vector<juce::String> relativeFolders()
    {
        writeChain();
        const auto root = storage::getBankRoot();
        const auto listing = BankListing::read (root);
        const auto prefix = juce::File::addTrailingSeparator (root.getFullPathName());
        std::vector<juce::String> relative;
        for (const auto& folder : listing.folders)
            relative.push_back (folder.substring (prefix.length()));
        std::reverse (relative.begin(), relative.end()); // the deepest first: the sort has work to do
        return relative;
    }

    /** The folder list's order as it was first written (ties of natural order by their bytes,
        as BankListing::naturalLess breaks them). */
    bool referenceLess (const juce::String& a, const juce::String& b)
    {
        const auto c = compareSplitPaths (a, b);
        return c != 0 ? c < 0 : a.compare (b) < 0;
    }

    template <typename Less>
    void sortFolders (benchmark::State& state, Less less)
    {
        const auto unsorted = relativeFolders();
        for (auto _ : state)
        {
            auto folders = unsorted;
            std::sort (folders.begin(), folders.end(), less);
            benchmark::DoNotOptimize (folders.data());
        }
        state.counters["folders"] = (double) unsorted.size();
    }

    void BM_FolderOrder (benchmark::State& state) { sortFolders (state, BankListing::naturalLess); }
    void BM_FolderOrderReference (benchmark::State& state) { sortFolders (state, referenceLess); }

    /** The preset in the deepest folder the walks reach. */
    juce::File deepestPreset()
    {
        writeChain();
        const auto listing = BankListing::read (storage::getBankRoot());
        juce::String deepest;
        for (const auto& [folder, names] : listing.presetNames)
            if (! names.empty() && folder.length() > deepest.length())
                deepest = folder;
        return juce::File (deepest).getChildFile ("p.HalvessaPreset");
    }

    struct Setup : BrowserBench::Browser
    {
        /** With the deepest preset loaded, the browser opens on its folder, at the end of the
            folder list, and names it in the strip. */
        explicit Setup (bool deepestLoaded = false)
        {
            writeChain();
            if (deepestLoaded)
                processor.setLoadedPreset (deepestPreset(), "p");
        }
    };

    void BM_ShowUntilListsPainted (benchmark::State& state)
    {
        Setup s (state.range (0) != 0);
        BrowserBench::showUntilListsPainted (state, s);
    }

    void BM_Rescan (benchmark::State& state)
    {
        Setup s;
        BrowserBench::rescan (state, s);
    }

    void BM_StepWhileHidden (benchmark::State& state)
    {
        Setup s (true);
        BrowserBench::stepWhileHidden (state, s, -1); // between the two deepest presets
    }

    void BM_IndexPass (benchmark::State& state)
    {
        writeChain();
        size_t entries = 0;
        for (auto _ : state)
        {
            BankIndex index;
            buildBankIndex (storage::getBankRoot(), nullptr, index, nullptr);
            entries = index.entries.size();
        }
        state.counters["presets"] = (double) entries;
    }

    void BM_IndexOrder (benchmark::State& state)
    {
        writeChain();
        BankIndex index;
        buildBankIndex (storage::getBankRoot(), nullptr, index, nullptr);
        std::reverse (index.entries.begin(), index.entries.end());
        const auto unsorted = index.entries;
        for (auto _ : state)
        {
            index.entries = unsorted;
            index.sortAndMap();
            benchmark::DoNotOptimize (index.entries.data());
        }
        state.counters["presets"] = (double) unsorted.size();
    }
}

BENCHMARK (BM_FolderOrder)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FolderOrderReference)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ShowUntilListsPainted)->Unit (benchmark::kMillisecond)->ArgName ("deepestLoaded")->Arg (0)->Arg (1);
BENCHMARK (BM_Rescan)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StepWhileHidden)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IndexPass)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IndexOrder)->Unit (benchmark::kMillisecond);

// As HALVESSA_BENCH_MAIN, with the chain removed first: the home's removal would leave its deep
// end behind, and it goes while JUCE still runs, since without a display JUCE's end ends the
// process.
int main (int argc, char** argv)
{
    const auto home = TemporaryHome::use ("halvessa-bench");
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        benchmark::Initialize (&argc, argv);
        result = benchmark::ReportUnrecognizedArguments (argc, argv) ? 1 : 0;
        if (result == 0)
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        DeepFolderChain::remove (chainTop());
    }
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}

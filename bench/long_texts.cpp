// Text from a preset file far longer than the box that shows it, on the message thread as the
// editor runs it: one paint of the browser while the pointer is over a preset whose description
// is a megabyte (of one letter, the case that crashed the renderer; of prose; of short lines; of
// line breaks alone), against one at the rules' limit of 200 characters, in the smallest and the
// largest browser; one read of such a preset file, as hovering, stepping onto and loading it
// read it; and one read of a preset as large as a preset may be, of line breaks written as
// references.
//   bench_long_texts
//   bench_long_texts --benchmark_filter=Paint --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/BenchSupport.h"

#include "bank/VXBankBrowser.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "core/storage/TextRules.h"
#include "core/storage/XmlReading.h"
#include "editor/HLVSFontLookAndFeel.h"

namespace
{
    constexpr int mebibyte = 1 << 20;

    enum Description { atTheLimit, oneWord, prose, shortLines, lineBreaks };

    juce::String makeDescription (int kind)
    {
        const juce::String sentence = "Slow attack lets the kick through, then the bus settles. ";
        switch (kind)
        {
            case oneWord:    return juce::String::repeatedString ("a", mebibyte);
            case prose:      return juce::String::repeatedString (sentence, mebibyte / sentence.length());
            case shortLines: return juce::String::repeatedString ("Glue\n", mebibyte / 5);
            default:         return juce::String::repeatedString (sentence, 4).substring (0, storage::TextLimits::maxDescriptionCharacters);
        }
    }

    /** A preset file written by hand: the container (magic, length, text, zero) around the text. */
    juce::File writePresetText (const juce::String& name, const juce::MemoryOutputStream& text)
    {
        juce::MemoryOutputStream file;
        file.writeInt ((int) storage::XmlContainer::magic);
        file.writeInt ((int) text.getDataSize() + 1);
        file.write (text.getData(), text.getDataSize());
        file.writeByte (0);
        const auto preset = storage::getBankRoot().getChildFile (name + ".HalvessaPreset");
        preset.getParentDirectory().createDirectory();
        preset.replaceWithData (file.getData(), file.getDataSize());
        return preset;
    }

    juce::File writeLongPreset (int kind)
    {
        // Written as the product writes it, a line break takes five bytes: a megabyte of them,
        // another tool's preset keeps as they are.
        if (kind == lineBreaks)
        {
            juce::MemoryOutputStream text;
            text << "<HLVS fmt=\"1\"><EXTRA id=\"vx_halvesa_presetnote\" value=\"" << juce::String::repeatedString ("\n", mebibyte)
                 << "\"/></HLVS>";
            return writePresetText ("Long", text);
        }

        PresetSnapshot snapshot;
        snapshot.description = makeDescription (kind);
        snapshot.values[ParameterIds::ratio] = 5.0f;
        const auto file = storage::getBankRoot().getChildFile ("Long.HalvessaPreset");
        storage::writePresetFile (file, snapshot, nullptr);
        return file;
    }

    // The browser in the widened window at the smallest (577 pixels high) and the full design
    // height (1154).
    constexpr std::array<juce::Point<int>, 2> browserSizes { { { 706, 360 }, { 1411, 721 } } };

    struct HoveredBrowser
    {
        HoveredBrowser (int kind, juce::Point<int> size) : canvas (juce::Image::ARGB, size.x, size.y, true)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
            writeLongPreset (kind);
            browser = std::make_unique<VXBankBrowser> (processor, noPasses());
            browser->setSize (size.x, size.y);
            browser->setShown (true);
            const auto row = browser->presetPaths.indexOf (storage::getBankRoot().getChildFile ("Long.HalvessaPreset"));
            const auto& list = browser->presetList;
            browser->hoverHint = browser->getHoverHintAt (list.getPosition() + list.getRowPosition (row, true).getCentre());
        }

        ~HoveredBrowser()
        {
            browser.reset();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        static FingerprintThread::Seams noPasses()
        {
            FingerprintThread::Seams seams;
            seams.launch = [] (std::function<void()>) { return false; };
            return seams;
        }

        std::shared_ptr<HLVSFontLookAndFeel> lookAndFeel = HLVSFontLookAndFeel::getSharedInstance();
        PluginProcessor processor;
        std::unique_ptr<VXBankBrowser> browser;
        juce::Image canvas;
    };

    void BM_PaintHoveredLongDescription (benchmark::State& state)
    {
        HoveredBrowser hovered ((int) state.range (0), browserSizes[(size_t) state.range (1)]);
        for (auto _ : state)
        {
            juce::Graphics g (hovered.canvas);
            hovered.browser->paintEntireComponent (g, false);
        }
        state.counters["hintChars"] = hovered.browser->hoverHint.getText().length();
    }

    /** A preset file written by hand, as large as a preset may be: a description of short lines
        written as references, ending in one the parser reads its own way (0, a surrogate, a value
        past U+10FFFF), which the parser alone took half a minute over. */
    juce::File writeReferencesPreset (int last)
    {
        const char* lastReferences[] = { "", "&#0;", "&#xD800;", "&#x110000;" };
        juce::MemoryOutputStream text;
        text << "<HLVS fmt=\"1\"><PARAM id=\"" << ParameterIds::ratio << "\" value=\"5\"/>"
             << "<EXTRA id=\"vx_halvesa_presetnote\" value=\"";
        constexpr int lines = 190000; // 20 bytes each, nearly the 4 MiB a preset may have
        for (int i = 0; i < lines; ++i)
            text << "aaaaaaaaaaaaaaa&#10;";
        text << lastReferences[last] << "\"/></HLVS>";
        return writePresetText ("References", text);
    }

    void BM_ReadPresetOfReferences (benchmark::State& state)
    {
        const auto file = writeReferencesPreset ((int) state.range (0));
        for (auto _ : state)
        {
            PresetSnapshot snapshot;
            benchmark::DoNotOptimize (storage::readPresetFile (file, snapshot));
        }
        state.counters["fileBytes"] = (double) file.getSize();
    }

    void BM_ReadLongPresetFile (benchmark::State& state)
    {
        const auto file = writeLongPreset ((int) state.range (0));
        for (auto _ : state)
        {
            PresetSnapshot snapshot;
            benchmark::DoNotOptimize (storage::readPresetFile (file, snapshot));
        }
        state.counters["fileBytes"] = (double) file.getSize();
    }
}

BENCHMARK (BM_PaintHoveredLongDescription)
    ->ArgNames ({ "description", "size" })
    ->ArgsProduct ({ { atTheLimit, oneWord, prose, shortLines, lineBreaks }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadLongPresetFile)->ArgName ("description")->DenseRange (atTheLimit, lineBreaks)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadPresetOfReferences)->ArgName ("lastReference")->DenseRange (0, 3)->Unit (benchmark::kMillisecond);

HALVESSA_BENCH_MAIN()

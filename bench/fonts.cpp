// The editor's fonts: placing a preset name's glyphs with the product's typeface (Inter with
// system fallback) against Inter alone, for a Latin name (the fallback only checks coverage)
// and a Japanese one (cached system glyphs), and the first Japanese name a fresh typeface
// meets (fontconfig ranks the fonts and the CJK face is opened: once per typeface).
//   bench_fonts
//   bench_fonts --benchmark_filter=FirstSystemGlyph --benchmark_repetitions=5
#include "bench/BenchSupport.h"

#include "editor/FallbackTypeface.h"

#include <BinaryData.h>

namespace
{
    const juce::String latinName ("Lead Vocal Bright AVATAR 2");
    const auto japaneseName = juce::String::fromUTF8 ("\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab\xe6\xb8\xa9\xe3\x81\x8b");

    juce::Typeface::Ptr interAlone()
    {
        return juce::Typeface::createSystemTypefaceFor (BinaryData::InterMedium_ttf, (size_t) BinaryData::InterMedium_ttfSize);
    }

    juce::Typeface::Ptr withFallback()
    {
        return FallbackTypeface::create (BinaryData::InterMedium_ttf, (size_t) BinaryData::InterMedium_ttfSize);
    }

    void place (benchmark::State& state, juce::Typeface& face, const juce::String& text)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face.getGlyphPositions (text, glyphs, offsets); // glyphs loaded before timing
        for (auto _ : state)
        {
            glyphs.clearQuick();
            offsets.clearQuick();
            face.getGlyphPositions (text, glyphs, offsets);
            benchmark::DoNotOptimize (offsets.getLast());
        }
    }

    void BM_PlaceLatinInterAlone (benchmark::State& state) { place (state, *interAlone(), latinName); }
    void BM_PlaceLatinWithFallback (benchmark::State& state) { place (state, *withFallback(), latinName); }
    void BM_PlaceJapaneseInterAlone (benchmark::State& state) { place (state, *interAlone(), japaneseName); }
    void BM_PlaceJapaneseWithFallback (benchmark::State& state) { place (state, *withFallback(), japaneseName); }

    void BM_FirstSystemGlyph (benchmark::State& state)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            auto face = withFallback();
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            state.ResumeTiming();
            face->getGlyphPositions (japaneseName, glyphs, offsets);
            benchmark::DoNotOptimize (offsets.getLast());
        }
    }
}

BENCHMARK (BM_PlaceLatinInterAlone);
BENCHMARK (BM_PlaceLatinWithFallback);
BENCHMARK (BM_PlaceJapaneseInterAlone);
BENCHMARK (BM_PlaceJapaneseWithFallback);
BENCHMARK (BM_FirstSystemGlyph)->Unit (benchmark::kMillisecond)->Iterations (10);

HALVESSA_BENCH_MAIN()

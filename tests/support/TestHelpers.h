#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

class PluginProcessor;

namespace TestHelpers
{
    /** True when a shown text ends where it was cut: "..." after the words kept, or the
        ellipsis after a word too wide for its box. */
    inline bool endsCut (const juce::String& shown)
    {
        constexpr juce::juce_wchar ellipsis = 0x2026;
        return shown.endsWith ("...") || shown.endsWithChar (ellipsis);
    }

    /** A processor created as if by the given wrapper (the wrapper type decides which
        parameters exist and which timers run). */
    std::unique_ptr<PluginProcessor> makeProcessor (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3);

    /** A fake millisecond clock for Clock::setSource; set() moves it. */
    /** A string from UTF-8 source text (names in other scripts, accented letters). */
    inline juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    struct FakeClock
    {
        FakeClock();
        ~FakeClock();
        static void set (juce::uint32 ms);
        static void advance (juce::uint32 ms);
    };

    /** Fills a buffer with reproducible noise of the given peak level. */
    template <typename T>
    void fillNoise (juce::AudioBuffer<T>& buffer, float level, juce::int64 seed = 1);

    /** True when every sample is finite and none is subnormal. */
    template <typename T>
    bool isCleanAudio (const juce::AudioBuffer<T>& buffer);

    /** A parameter's plain (unnormalised) value: set through the host path, read from the tree,
        and its default. */
    void setPlain (PluginProcessor& processor, const juce::String& id, float plain);
    float plain (PluginProcessor& processor, const juce::String& id);
    float defaultOf (PluginProcessor& processor, const juce::String& id);

    /** Runs the message loop for the given time, so timers and async updates fire. */
    void pumpMessages (int milliseconds);

    /** Plays the audio through the processor in place, as a host hands it over: in blocks of
        blockSizes in turn (all positive; the last size repeats until the audio ends), calling
        beforeBlock, when given, with the index of each block's first sample. */
    template <typename T>
    void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<T>& audio, const std::vector<int>& blockSizes,
                          const std::function<void (int firstSample)>& beforeBlock = {});
}

/*
 * Helpers for processor tests: a processor built as a given wrapper would build it, and a fake
 * clock installed through Clock::setSource that reads one process-wide atomic. It also covers
 * reproducible noise, a check for non-finite or subnormal samples, parameter access in plain
 * units, host-like block processing, and running the message loop. FakeClock's set and advance are
 * static, so every FakeClock shares the same time.
 */
#include "support/TestHelpers.h"

#include "core/Clock.h"
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace TestHelpers
{
namespace
{
    // Atomic, so a reader on another thread sees a whole value.
    std::atomic<juce::uint32> fakeNow { 1000000 };
    juce::uint32 readFakeClock() { return fakeNow.load(); }
}

std::unique_ptr<PluginProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    // Reset afterwards, so later processors are not created as this wrapper type.
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<PluginProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Each FakeClock starts again at 1000000 ms, so tests do not inherit an earlier test's time.
FakeClock::FakeClock()  { fakeNow = 1000000; Clock::setSource (&readFakeClock); }
FakeClock::~FakeClock() { Clock::setSource (nullptr); }
void FakeClock::set (juce::uint32 ms) { fakeNow = ms; }
// Unsigned arithmetic, so advancing past 2^32 - 1 wraps around.
void FakeClock::advance (juce::uint32 ms) { fakeNow += ms; }

template <typename T>
void fillNoise (juce::AudioBuffer<T>& buffer, float level, juce::int64 seed)
{
    // The same seed always gives the same samples; nextFloat() is in [0, 1), so every sample is in
    // [-level, level).
    juce::Random random (seed);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, (T) (level * (random.nextFloat() * 2.0f - 1.0f)));
}

template <typename T>
bool isCleanAudio (const juce::AudioBuffer<T>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto s = buffer.getSample (ch, i);
            // NaN, infinities and subnormals all count as unclean.
            if (! std::isfinite (s) || std::fpclassify (s) == FP_SUBNORMAL)
                return false;
        }
    return true;
}

// Explicit instantiations: the template bodies live only in this file.
template void fillNoise<float> (juce::AudioBuffer<float>&, float, juce::int64);
template void fillNoise<double> (juce::AudioBuffer<double>&, float, juce::int64);
template bool isCleanAudio<float> (const juce::AudioBuffer<float>&);
template bool isCleanAudio<double> (const juce::AudioBuffer<double>&);

void setPlain (PluginProcessor& p, const juce::String& id, float plainValue)
{
    auto* param = p.parameterState.getParameter (id);
    // On failure ASSERT_NE returns from this function, so the null parameter is never used.
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

float plain (PluginProcessor& p, const juce::String& id)
{
    return p.parameterState.getRawParameterValue (id)->load();
}

float defaultOf (PluginProcessor& p, const juce::String& id)
{
    auto* param = p.parameterState.getParameter (id);
    return param->convertFrom0to1 (param->getDefaultValue());
}

template <typename T>
void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<T>& audio, const std::vector<int>& blockSizes,
                      const std::function<void (int)>& beforeBlock)
{
    jassert (! blockSizes.empty());
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < audio.getNumSamples();)
    {
        // For example, 1000 samples with sizes {64, 128} play as 64, then seven blocks of 128,
        // then a final block of 40.
        const auto n = juce::jmin (blockSizes[next], audio.getNumSamples() - start);
        // The index stays on the last size once it is reached.
        next = juce::jmin (next + 1, blockSizes.size() - 1);
        if (beforeBlock)
            beforeBlock (start);
        // The block refers to audio's own channels from start for n samples, so processing changes
        // audio in place.
        juce::AudioBuffer<T> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        processor.processBlock (block, midi);
        start += n;
    }
}

template void processInBlocks<float> (juce::AudioProcessor&, juce::AudioBuffer<float>&, const std::vector<int>&, const std::function<void (int)>&);
template void processInBlocks<double> (juce::AudioProcessor&, juce::AudioBuffer<double>&, const std::vector<int>&, const std::function<void (int)>&);

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
}

/*
 * Oversamples double-precision audio by 2, 4 or 8 through a chain of HalfBandStage objects, each
 * doubling the rate, or passes it through a copy at 1x. The constructor designs one stage per
 * doubling. initProcessing must run before either process call, and it sizes stage n for blocks
 * 2^n times the base length. processSamplesUp feeds each stage's output buffer to the next and
 * returns the last one. processSamplesDown walks back from the top stage to the caller's block,
 * reading the buffers that processSamplesUp left filled.
 */
#include "dsp/HalfBandOversampler.h"

namespace
{
    // The maximum-quality settings of JUCE's equiripple chain, in single precision as JUCE
    // forms them: the first stage's transitions are half as wide, and every further stage
    // asks for 10 dB more stopband attenuation.
    constexpr float transitionWidthUp = 0.10f;
    constexpr float transitionWidthDown = 0.12f;
    constexpr float firstStageWidthScale = 0.5f;
    constexpr float stopbandStartDbUp = -90.0f;
    constexpr float stopbandStartDbDown = -75.0f;
    constexpr float stopbandStepDb = 10.0f;
    constexpr size_t stageFactor = 2;
}

HalfBandOversampler::HalfBandOversampler (size_t maximumChannelsToUse, size_t factorIndex, bool allowWideRegisters)
    : maximumChannels (maximumChannelsToUse)
{
    jassert (maximumChannels > 0 && factorIndex <= maximumFactorIndex);
    // In release builds an out-of-range factorIndex is clamped to 8x and zero channels become one.
    factorIndex = juce::jmin (factorIndex, maximumFactorIndex);
    maximumChannels = juce::jmax ((size_t) 1, maximumChannels);

    for (size_t n = 0; n < factorIndex; ++n)
    {
        // With factorIndex 3 the stages ask for up/down widths of about 0.05/0.06, 0.10/0.12 and
        // 0.10/0.12, and stopbands of -90/-75, -80/-65 and -70/-55 dB.
        const auto widthScale = n == 0 ? firstStageWidthScale : 1.0f;
        const auto widthUp = transitionWidthUp * widthScale;
        const auto widthDown = transitionWidthDown * widthScale;
        const auto stopbandUp = stopbandStartDbUp + stopbandStepDb * (float) n;
        const auto stopbandDown = stopbandStartDbDown + stopbandStepDb * (float) n;
        stages.push_back (std::make_unique<HalfBandStage> (maximumChannels, widthUp, stopbandUp, widthDown, stopbandDown,
                                                           allowWideRegisters));
    }
}

bool HalfBandOversampler::isUsingWideRegisters() const noexcept
{
    // Every stage gets the same flag, so the first answers for all; with no stages (1x) the answer
    // is false.
    return ! stages.empty() && stages.front()->isUsingWideRegisters();
}

double HalfBandOversampler::getLatencyInSamples() const noexcept
{
    // Summed in JUCE's order so the fractional figure is the same to the last bit.
    auto latency = 0.0;
    size_t order = 1;
    for (auto& stage : stages)
    {
        // order is the stage's rate over the base rate, so at 8x the three stage latencies are
        // divided by 2, 4 and 8 before they are added.
        order *= stageFactor;
        latency += stage->getLatencyInSamples() / static_cast<double> (order);
    }
    return latency;
}

void HalfBandOversampler::initProcessing (size_t maximumInputSamplesToUse)
{
    jassert (maximumInputSamplesToUse > 0);
    maximumInputSamples = maximumInputSamplesToUse;

    auto samples = maximumInputSamples;
    for (auto& stage : stages)
    {
        stage->initProcessing (samples);
        // Each stage takes the previous stage's output as its input: for 512 base samples at 8x
        // the stages are sized for 512, 1024 and 2048.
        samples *= stageFactor;
    }
    unityCopy.setSize ((int) maximumChannels, (int) maximumInputSamples);

    ready = true;
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    for (auto& stage : stages)
        stage->reset();
    unityCopy.clear();
}

juce::dsp::AudioBlock<double> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept
{
    jassert (ready);
    jassert (input.getNumChannels() <= maximumChannels && input.getNumSamples() <= maximumInputSamples);
    if (! ready)
        return {};

    const auto channels = juce::jmin (input.getNumChannels(), maximumChannels);
    // In release builds a block larger than prepared is cut to the prepared size, and the surplus
    // channels and samples are neither read nor returned.
    auto numSamples = juce::jmin (input.getNumSamples(), maximumInputSamples);
    const auto in = input.getSubsetChannelBlock (0, channels).getSubBlock (0, numSamples);

    if (stages.empty())
    {
        // At 1x the caller gets a copy, so editing it in place leaves the input untouched;
        // processSamplesDown reads that copy back.
        juce::dsp::AudioBlock<double> copy (unityCopy.getArrayOfWritePointers(), channels, numSamples);
        copy.copyFrom (in);
        return copy;
    }

    juce::dsp::AudioBlock<const double> stageInput = in;
    juce::dsp::AudioBlock<double> stageOutput;
    for (auto& stage : stages)
    {
        stage->processUp (stageInput);
        // Each pass doubles the length, so 100 input samples come back as 800 at 8x, viewed in the
        // last stage's own buffer.
        numSamples *= stageFactor;
        stageOutput = stage->getOutput (channels, numSamples);
        stageInput = stageOutput;
    }
    return stageOutput;
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept
{
    jassert (ready);
    jassert (output.getNumChannels() <= maximumChannels && output.getNumSamples() <= maximumInputSamples);
    if (! ready)
        return;

    const auto channels = juce::jmin (output.getNumChannels(), maximumChannels);
    const auto numSamples = juce::jmin (output.getNumSamples(), maximumInputSamples);
    auto out = output.getSubsetChannelBlock (0, channels).getSubBlock (0, numSamples);

    if (stages.empty())
    {
        out.copyFrom (juce::dsp::AudioBlock<double> (unityCopy.getArrayOfWritePointers(), channels, numSamples));
        return;
    }

    // From the highest rate down: each stage filters into the buffer of the stage below it.
    for (auto s = stages.size() - 1; s > 0; --s)
    {
        // numSamples << s is the length of stage s-1's output: at 8x with 100 output samples,
        // stage 2 writes 400 samples into stage 1's buffer, then stage 1 writes 200 into stage
        // 0's. The empty check above keeps size() - 1 from wrapping.
        auto below = stages[s - 1]->getOutput (channels, numSamples << s);
        stages[s]->processDown (below);
    }
    stages.front()->processDown (out);
}

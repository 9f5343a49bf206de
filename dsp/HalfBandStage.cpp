#include "dsp/HalfBandStage.h"

#include "dsp/HalfBandSums.h"

#include <cstring>

namespace
{
    constexpr size_t upFactor = 2;
    constexpr double zeroStuffingGain = 2.0; // every other sample is a zero, halving the level

    /** The last `history` samples of the line become the history for the next block. */
    void keepHistory (double* line, size_t history, size_t numSamples) noexcept
    {
        std::memmove (line, line + numSamples, history * sizeof (double));
    }
}

HalfBandStage::HalfBand::HalfBand (const juce::dsp::FIR::Coefficients<double>& designed)
    : order (designed.getFilterOrder())
{
    // A half-band design has 4m + 3 taps: an odd count, with the centre tap at an odd index.
    const auto numCoefficients = order + 1;
    const auto half = numCoefficients / 2;
    jassert (numCoefficients % 2 == 1 && half % 2 == 1);

    // JUCE's stage keeps its samples at the even indices of an array of order + 1 entries; only
    // every other entry holds one, so here the samples sit side by side and indices halve.
    span = half;
    const auto* fir = designed.getRawCoefficients();
    for (size_t k = 0; k < half; k += upFactor)
        taps.push_back (fir[k]);
    centreTap = fir[half];
}

HalfBandStage::HalfBandStage (size_t maximumChannelsToUse,
                              double transitionWidthUp, double stopbandDbUp,
                              double transitionWidthDown, double stopbandDbDown,
                              bool useWideRegisters)
    : maximumChannels (maximumChannelsToUse),
      wideRegisters (useWideRegisters && HalfBandSums::wideRegistersAvailable()),
      up (*juce::dsp::FilterDesign<double>::designFIRLowpassHalfBandEquirippleMethod (transitionWidthUp, stopbandDbUp)),
      down (*juce::dsp::FilterDesign<double>::designFIRLowpassHalfBandEquirippleMethod (transitionWidthDown, stopbandDbDown))
{
    jassert (maximumChannels > 0);
    // JUCE's down stage keeps the odd phase in a ring of (order + 1) / 4 + 1 samples.
    centreDelay = down.span / 2 + 1;
}

double HalfBandStage::getLatencyInSamples() const noexcept
{
    // Formed as JUCE forms it (a float half), so the total matches to the bit.
    return static_cast<double> (up.order + down.order) * 0.5f;
}

void HalfBandStage::initProcessing (size_t maximumInputSamplesToUse)
{
    maximumInputSamples = maximumInputSamplesToUse;
    const auto channels = (int) maximumChannels;
    const auto block = maximumInputSamples;

    output.setSize (channels, (int) (block * upFactor));
    upLines.setSize (channels, (int) (up.span + block));
    downEvenLines.setSize (channels, (int) (down.span + block));
    downOddLines.setSize (channels, (int) (centreDelay + block));
    reset();
}

void HalfBandStage::reset() noexcept
{
    for (auto* buffer : { &output, &upLines, &downEvenLines, &downOddLines })
        buffer->clear();
}

juce::dsp::AudioBlock<double> HalfBandStage::getOutput (size_t numChannels, size_t numSamples) noexcept
{
    jassert (numChannels <= maximumChannels && numSamples <= maximumInputSamples * upFactor);
    return juce::dsp::AudioBlock<double> (output).getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
}

void HalfBandStage::processUp (const juce::dsp::AudioBlock<const double>& input) noexcept
{
    jassert (input.getNumChannels() <= maximumChannels && input.getNumSamples() <= maximumInputSamples);
    const auto channels = juce::jmin (input.getNumChannels(), maximumChannels);
    const auto numSamples = juce::jmin (input.getNumSamples(), maximumInputSamples);

    for (size_t ch = 0; ch < channels; ++ch)
        upChannel (input.getChannelPointer (ch), output.getWritePointer ((int) ch),
                   upLines.getWritePointer ((int) ch), numSamples);
}

void HalfBandStage::processDown (juce::dsp::AudioBlock<double>& target) noexcept
{
    jassert (target.getNumChannels() <= maximumChannels && target.getNumSamples() <= maximumInputSamples);
    const auto channels = juce::jmin (target.getNumChannels(), maximumChannels);
    const auto numSamples = juce::jmin (target.getNumSamples(), maximumInputSamples);

    for (size_t ch = 0; ch < channels; ++ch)
        downChannel (output.getReadPointer ((int) ch), target.getChannelPointer (ch),
                     downEvenLines.getWritePointer ((int) ch), downOddLines.getWritePointer ((int) ch),
                     numSamples);
}

void HalfBandStage::upChannel (const double* input, double* out, double* line, size_t numSamples) const noexcept
{
    // JUCE doubles the input before filtering; doubling the stored samples rather than the sums
    // keeps every rounding the same.
    auto* incoming = line + up.span;
    for (size_t i = 0; i < numSamples; ++i)
        incoming[i] = zeroStuffingGain * input[i];

    HalfBandSums::compute (line, up.taps.data(), up.taps.size(), up.span, out, upFactor, numSamples, wideRegisters);

    const auto* centre = line + (up.span + 1) / 2;
    for (size_t i = 0; i < numSamples; ++i)
        out[upFactor * i + 1] = centre[i] * up.centreTap;

    keepHistory (line, up.span, numSamples);
}

void HalfBandStage::downChannel (const double* input, double* out, double* evenLine, double* oddLine,
                                 size_t numSamples) const noexcept
{
    auto* incomingEven = evenLine + down.span;
    auto* incomingOdd = oddLine + centreDelay;
    for (size_t i = 0; i < numSamples; ++i)
    {
        incomingEven[i] = input[upFactor * i];
        incomingOdd[i] = input[upFactor * i + 1];
    }

    HalfBandSums::compute (evenLine, down.taps.data(), down.taps.size(), down.span, out, 1, numSamples, wideRegisters);

    // The centre tap meets the odd phase after the sum, as in JUCE's stage.
    for (size_t i = 0; i < numSamples; ++i)
        out[i] += oddLine[i] * down.centreTap;

    keepHistory (evenLine, down.span, numSamples);
    keepHistory (oddLine, centreDelay, numSamples);
}

#include "dsp/HalfBandStage.h"

#include <array>
#include <cstring>

namespace
{
    /** Outputs summed side by side: eight independent sums keep the adder busy instead of
        waiting on one chain, while their accumulators still fit in registers. */
    constexpr size_t outputsPerGroup = 8;
    constexpr size_t upFactor = 2;

    /** Two sums in one register; each lane does exactly what a lone double would, so the
        vectors change no rounding. */
    using DoublePair = double __attribute__ ((vector_size (2 * sizeof (double))));
    constexpr size_t pairsPerGroup = outputsPerGroup / 2;

    inline DoublePair loadPair (const double* p) noexcept
    {
        DoublePair v;
        std::memcpy (&v, p, sizeof (v));
        return v;
    }

    /** The symmetric sums for outputsPerGroup consecutive windows starting at `window`: each
        output adds (older + newer) * tap from the outermost tap inwards, starting from zero,
        exactly as JUCE's stage adds them for one output. Only the outputs run side by side; no
        sum is reordered. */
    inline void sumGroup (const double* window, const double* taps, size_t numTaps, size_t span,
                          double* out, size_t outStride) noexcept
    {
        std::array<DoublePair, pairsPerGroup> sums {};

        for (size_t t = 0; t < numTaps; ++t)
        {
            const DoublePair tap = { taps[t], taps[t] };
            const auto* older = window + t;
            const auto* newer = window + span - t;

            for (size_t v = 0; v < pairsPerGroup; ++v)
                sums[v] += (loadPair (older + 2 * v) + loadPair (newer + 2 * v)) * tap;
        }

        for (size_t v = 0; v < pairsPerGroup; ++v)
        {
            out[(2 * v) * outStride] = sums[v][0];
            out[(2 * v + 1) * outStride] = sums[v][1];
        }
    }

    /** One output alone, for the end of a block that does not fill a group. */
    inline double sumOne (const double* window, const double* taps, size_t numTaps, size_t span) noexcept
    {
        auto sum = 0.0;
        for (size_t t = 0; t < numTaps; ++t)
            sum += (window[t] + window[span - t]) * taps[t];
        return sum;
    }

    /** Writes the symmetric sums of numOutputs consecutive windows of line to out, outStride apart. */
    void symmetricSums (const double* line, const std::vector<double>& taps, size_t span,
                        double* out, size_t outStride, size_t numOutputs) noexcept
    {
        size_t i = 0;
        for (; i + outputsPerGroup <= numOutputs; i += outputsPerGroup)
            sumGroup (line + i, taps.data(), taps.size(), span, out + i * outStride, outStride);
        for (; i < numOutputs; ++i)
            out[i * outStride] = sumOne (line + i, taps.data(), taps.size(), span);
    }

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
                              double transitionWidthDown, double stopbandDbDown)
    : maximumChannels (maximumChannelsToUse),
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
    // JUCE doubles the input before filtering (the zero-stuffing halves the level); doubling the
    // stored samples rather than the sums keeps every rounding the same.
    auto* incoming = line + up.span;
    for (size_t i = 0; i < numSamples; ++i)
        incoming[i] = 2 * input[i];

    symmetricSums (line, up.taps, up.span, out, upFactor, numSamples);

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

    symmetricSums (evenLine, down.taps, down.span, out, 1, numSamples);

    // The centre tap meets the odd phase after the sum, as in JUCE's stage.
    for (size_t i = 0; i < numSamples; ++i)
        out[i] += oddLine[i] * down.centreTap;

    keepHistory (evenLine, down.span, numSamples);
    keepHistory (oddLine, centreDelay, numSamples);
}

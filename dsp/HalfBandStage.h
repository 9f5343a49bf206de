#pragma once

#include <juce_dsp/juce_dsp.h>

/** One 2x step of HalfBandOversampler: the pair of half-band equiripple FIR filters that JUCE's
    equiripple oversampling stage uses, computing every output with the same floating-point
    operations in the same order, so the result matches JUCE's to the bit. JUCE's stage shifts its
    whole history every sample and sums one output at a time in a single chain of dependent
    additions; here each channel keeps a linear history moved once per block, and HalfBandSums sums
    several outputs side by side so the processor can overlap their additions. */
class HalfBandStage
{
public:
    /** Designs both filters (transition widths normalised to this stage's output rate, stopband
        levels in dB) for up to maximumChannels channels. With useWideRegisters the sums run
        4-wide where the processor allows (same results). Allocates. */
    HalfBandStage (size_t maximumChannels,
                   double transitionWidthUp, double stopbandDbUp,
                   double transitionWidthDown, double stopbandDbDown,
                   bool useWideRegisters);

    /** The stage's own latency in samples at its output rate: half the two filter orders. */
    double getLatencyInSamples() const noexcept;

    /** Preparing thread: sizes the histories and the output for blocks of up to
        maximumInputSamples (at this stage's input rate) and clears them. Allocates. */
    void initProcessing (size_t maximumInputSamples);

    /** Forgets all stored audio. */
    void reset() noexcept;

    /** Audio thread: upsamples the input's channels into this stage's output buffer. */
    void processUp (const juce::dsp::AudioBlock<const double>& input) noexcept;

    bool isUsingWideRegisters() const noexcept { return wideRegisters; }

    /** This stage's output buffer: the upsampled samples, which processDown reads back. */
    juce::dsp::AudioBlock<double> getOutput (size_t numChannels, size_t numSamples) noexcept;

    /** Audio thread: filters this stage's output buffer back down into the given block (one
        sample out for every two held). */
    void processDown (juce::dsp::AudioBlock<double>& output) noexcept;

private:
    /** One half-band filter, stored as JUCE reads it: only the even taps before the centre
        take part in the symmetric sum. */
    struct HalfBand
    {
        explicit HalfBand (const juce::dsp::FIR::Coefficients<double>& designed);

        size_t order = 0;
        size_t span = 0;          // distance between the oldest and the newest sample of a window
        double centreTap = 0.0;
        std::vector<double> taps; // the even taps before the centre, the outermost first
    };

    void upChannel (const double* input, double* output, double* line, size_t numSamples) const noexcept;
    void downChannel (const double* input, double* output, double* evenLine, double* oddLine,
                      size_t numSamples) const noexcept;

    size_t maximumChannels;
    bool wideRegisters;
    size_t maximumInputSamples = 0;
    HalfBand up, down;
    size_t centreDelay = 0;       // samples the odd phase waits before meeting the centre tap
    juce::AudioBuffer<double> output, upLines, downEvenLines, downOddLines;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalfBandStage)
};

#pragma once

#include "dsp/ModelValues.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <limits>
#include <vector>

/** The host-rate character stage after the compressor: three peaking sections whose gains follow
    the gain reduction and the smoothed Hammer drive, plus two band-limited saturation residues
    mixed back in proportion to the gain reduction.

    Inputs are written by the chain once per chunk (atomics, any thread); prepare, reset,
    setModelValues and updateCoefficients run on the preparing or audio thread, process on the
    audio thread. */
class ColourModel
{
public:
    /** Normalised second-order coefficients (a0 = 1). */
    struct Coefficients
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };

    ColourModel();

    //==============================================================================
    /** Copies the colour model's five values in and redesigns. */
    void setModelValues (const ModelValues& values) noexcept;

    /** Gain reduction in dB (0 and above) and drive (0.23 without Hammer, 0.91 with); a
        non-finite value counts as 0. */
    void setGainReductionDb (double decibels) noexcept;
    void setDrive (double drive) noexcept;

    //==============================================================================
    /** A rate of 0 or less becomes 48 kHz; block and channel counts are at least 1. */
    void prepare (double sampleRate, int blockSize, int numChannels);
    /** Call after writing the model values; a value that is not finite returns to its default. */
    void updateCoefficients() noexcept;
    void reset() noexcept;

    /** In place; channels beyond the prepared count pass unchanged. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    //==============================================================================
    /** A 0 dB peak-gain band-pass; centre limited to [5 Hz, 0.49 x rate], Q to at least 1e-4. */
    static Coefficients designBandPass (double centreHz, double sampleRate, double q) noexcept;
    static double clampCentreHz (double centreHz, double sampleRate) noexcept;
    static double clampQ (double q) noexcept;

    /** How much of residues 1 and 2 is mixed back (0..1) at a gain reduction in dB. */
    struct ResidueWeights { double w1, w2; };
    ResidueWeights getResidueWeights (double gainReductionDb) const noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return (int) channels.size(); }

    /** The smoothed drive of a channel, for inspection. */
    double getSmoothedDrive (int channel) const noexcept;

    //==============================================================================
    static constexpr double hammerDrive = 0.91;
    static constexpr double plainDrive = 0.23;

    //==============================================================================
    // Run-time model values: centres in Hz and Qs of pairs 1 and 2, residue-2 corner in Hz.
    // Written by the processor at the first chunk after a prepare, then updateCoefficients.
    double c1 = ModelValues{}.bandPass1Hz, q1 = ModelValues{}.bandPass1Q;
    double c2 = ModelValues{}.bandPass2Hz, q2 = ModelValues{}.bandPass2Q;
    double fc = ModelValues{}.onePoleHz;

    // Inputs written by the chain every chunk (any thread): dB of gain reduction, and drive.
    std::atomic<double> gainReductionInput { 0.0 };
    std::atomic<double> driveInput { 0.0 };

private:
    struct Peaking
    {
        double cosW = 1, alpha = 0;
    };

    struct ChannelState
    {
        double bandPass1[2] {}, peak1[2] {}, peak2[2] {}, peak3[2] {}, bandPass2[2] {};
        double previousResidue1 = 0, residue1HighPassed = 0;
        double previousResidue2 = 0, residue2HighPassed = 0;
        double smoothedDrive = 0;

        // The two driven peaks' designs for the drive and reduction they were last made for:
        // once the drive has settled they hold for the whole chunk.
        double designedDrive = std::numeric_limits<double>::quiet_NaN();
        double designedGainReductionDb = std::numeric_limits<double>::quiet_NaN();
        Coefficients peak1Design, peak2Design;
    };

    void restoreNonFiniteModelValues() noexcept;
    static Peaking makePeaking (double centreHz, double sampleRate, double q) noexcept;
    static Coefficients peakingCoefficients (const Peaking& p, double gainDb) noexcept;
    /** The peaking design for A = 10^(gain/40) already worked out. */
    static Coefficients peakingCoefficientsFor (const Peaking& p, double a) noexcept;
    static double runBiquad (const Coefficients& c, double (&state)[2], double x) noexcept;

    static constexpr double smallestRangeDb = 0.5; // ranges below this would make tanh a step
    static constexpr double smallestSaturationDrive = 1e-6;

    //==============================================================================
    // Processing in runs (ColourModelRuns.cpp): the drive and the driven designs first, then
    // the filter recursions of both channels side by side, then the saturation residues.

    /** Samples a run holds (its scratch lives on the stack): a host-rate chunk. */
    static constexpr int runLength = 32;

    /** The two driven peaks of a channel over a run. */
    struct DrivenPeaks
    {
        enum class Kind { held, perSample };
        Kind kind = Kind::held; // held: the channel state's designs serve the whole run
        Coefficients peak1[runLength], peak2[runLength];
    };

    /** What the filter pass of a run hands to the residue pass, per channel. */
    struct FilteredRun
    {
        double band1[runLength], band2[runLength], y3[runLength];
    };

    /** What stays the same over a block. */
    struct BlockInputs
    {
        double gainReductionDb, drive, w1, w2;
        Coefficients section3;
    };

    void processRuns (juce::AudioBuffer<double>& buffer, int numChannels, const BlockInputs& inputs) noexcept;
    /** Smooths the drive over n samples and designs the driven peaks wherever drive or
        reduction moved; the state then holds the designs of the run's last sample. */
    void advanceDrive (ChannelState& st, double gainReductionDb, double drive, int n, DrivenPeaks& out) const noexcept;
    /** Both driven peaks for count drive values at one reduction (several at a time). */
    void designDrivenPeaks (const double* drives, int count, double gainReductionDb,
                            Coefficients* peak1, Coefficients* peak2) const noexcept;
    template <typename Lanes>
    void filterRun (ChannelState* const* states, const DrivenPeaks* const* peaks, double* const* samples, int n,
                    const Coefficients& section3, FilteredRun* out) noexcept;
    /** The saturation residues of a filtered run (no sample waits for them), then their
        high-passes and the sum into the output. */
    void mixResidues (ChannelState& st, const FilteredRun& in, double* output, int n, double w1, double w2) const noexcept;

    double sampleRate = 48000.0;
    int blockSize = 512, numChannelsPrepared = 2;

    double k1 = 0.22, u1 = 1.7, e1 = 6.0, drive1 = 4.0, bias1 = 0.22, mix1 = 0.5;
    double k2 = 0.32, k2d = 0.33, u2 = 1.7, e2 = 8.0, drive2 = 6.0, bias2 = 0.22, mix2 = 0.5;
    double c3 = 1400.0, q3 = 0.6, k3 = 0.14, e3 = 4.0;
    double driveSmoothingSeconds = 0.4;

    std::atomic<bool> redesignRequested { true };

    Coefficients bandPass1, bandPass2;
    Peaking section1, section2, section3;
    double tanhBias1 = 0, tanhBias2 = 0;
    double residue2Factor = 0, dcBlockFactor = 0, driveSmoothingFactor = 0;

    std::vector<ChannelState> channels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourModel)
};

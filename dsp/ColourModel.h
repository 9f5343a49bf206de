#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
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
    /** The five voicing values the processor copies in at run time. */
    struct ModelValues
    {
        double centre1Hz, q1, centre2Hz, q2, residueCornerHz;
    };

    /** Band-pass / peaking pair 1 sits on the low end that a hard-driven bus thickens, pair 2 on
        the upper presence where the ear hears bite; both broad enough to read as tone rather than
        resonance. The residue-2 corner keeps the upper band's distortion from adding low-mid mud.
        All sit far below the top of the audio band, so no supported rate warps them much. */
    static constexpr ModelValues defaultModelValues { 120.0, 0.7, 3200.0, 0.8, 900.0 };

    /** Normalised second-order coefficients (a0 = 1). */
    struct Coefficients
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };

    ColourModel();

    //==============================================================================
    /** Stores the values and raises the redesign flag; non-finite values keep the previous ones. */
    void setModelValues (const ModelValues& values) noexcept;
    ModelValues getModelValues() const noexcept { return { c1, q1, c2, q2, fc }; }

    /** Gain reduction in dB (0 and above) and drive (0.23 without Hammer, 0.91 with). */
    void setGainReductionDb (double decibels) noexcept;
    void setDrive (double drive) noexcept;

    //==============================================================================
    /** A rate of 0 or less becomes 48 kHz; block and channel counts are at least 1. */
    void prepare (double sampleRate, int blockSize, int numChannels);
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
    };

    static Peaking makePeaking (double centreHz, double sampleRate, double q) noexcept;
    static Coefficients peakingCoefficients (const Peaking& p, double gainDb) noexcept;
    static double runBiquad (const Coefficients& c, double (&state)[2], double x) noexcept;
    double processSample (ChannelState& st, double x, double gainReductionDb, double drive,
                          const Coefficients& section3, double w1, double w2) const noexcept;

    double sampleRate = 48000.0;
    int blockSize = 512, numChannelsPrepared = 2;

    double c1 = defaultModelValues.centre1Hz, q1 = defaultModelValues.q1;
    double k1 = 0.22, u1 = 1.7, e1 = 6.0, drive1 = 4.0, bias1 = 0.22, mix1 = 0.5;
    double c2 = defaultModelValues.centre2Hz, q2 = defaultModelValues.q2;
    double k2 = 0.32, k2d = 0.33, u2 = 1.7, e2 = 8.0, drive2 = 6.0, bias2 = 0.22, mix2 = 0.5;
    double fc = defaultModelValues.residueCornerHz;
    double c3 = 1400.0, q3 = 0.6, k3 = 0.14, e3 = 4.0;
    double driveSmoothingSeconds = 0.4;

    std::atomic<double> gainReductionInputDb { 0.0 };
    std::atomic<double> driveInput { 0.0 };
    std::atomic<bool> redesignRequested { true };

    Coefficients bandPass1, bandPass2;
    Peaking section1, section2, section3;
    double tanhBias1 = 0, tanhBias2 = 0;
    double residue2Factor = 0, dcBlockFactor = 0, driveSmoothingFactor = 0;

    std::vector<ChannelState> channels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourModel)
};

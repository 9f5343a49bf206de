#pragma once

#include "dsp/CurveGlide.h"
#include "dsp/MovingSum.h"
#include "dsp/LevelDetector.h"

#include <juce_dsp/juce_dsp.h>

#include <utility>

/** The gain element of the compressor: per sample it follows the key's peak level, turns it
    into a gain by the soft-knee curve, links the two channels' reductions by the Link amount
    (1 = both take the larger, 0 = independent, blended in dB between) and applies the gains.
    Reports each channel's reduction averaged over a ~0.67 ms window. Double precision except
    the curve, which is single precision. Runs at the oversampled rate. */
class CompressorCore
{
public:
    explicit CompressorCore (juce::String nameToUse = {});

    /** Setters store the value and recompute the coefficients (which also hands the core's
        attack and release to both detectors). A new ratio or knee applies from the next sample,
        or, while a glide is under way, becomes the glide's target. */
    void setThresholdDb (double dB) noexcept;
    void setRatio (double newRatio) noexcept;
    void setKneeDb (double dB) noexcept;
    /** Audio thread: as setRatio and setKneeDb, but the curve moves to the new setting over
        curveGlideSeconds, so that a control the user moves never clicks. */
    void glideRatio (double newRatio) noexcept;
    void glideKneeDb (double dB) noexcept;
    /** Link amount 0..1; glides over 30 ms. */
    void setLinkTarget (double amount) noexcept;

    /** Stores the processing spec, prepares both detectors, sizes the window (allocates), snaps the link. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    void updateCoefficients() noexcept;

    /** Audio thread: detectors and the reduction window back to silence. */
    void reset() noexcept;

    LevelDetector& getDetector (int channel) noexcept { return detectors[channel == 1 ? 1 : 0]; }

    /** Audio thread: compresses audio in place by key (same length); returns the averaged
        reduction of channel 0 and channel 1 in dB (positive). */
    std::pair<double, double> processLinked (juce::dsp::AudioBlock<double> audio,
                                             juce::dsp::AudioBlock<const double> key) noexcept;

    double getRatio() const noexcept       { return ratio; }
    double getKneeDb() const noexcept      { return kneeDb; }
    double getThresholdDb() const noexcept { return thresholdDb; }
    bool isAtRangeFloor() const noexcept   { return floorReached; }

    bool isGliding() const noexcept        { return glide.isGliding(); }

    static constexpr double linkRampSeconds = 0.03;
    static constexpr double curveGlideSeconds = 0.01; // a fast, smooth move: no click, no lag
    static constexpr double windowSecondsAt48k = 32.0 / 48000.0; // 32 values at 48 kHz
    static constexpr double rangeDb = 50.0;                      // deepest reduction

private:
    /** One channel's gain, linear and in dB (>= the silence floor). */
    struct ChannelGain { double linear; double dB; };

    /** A curve value as a gain in both forms, with the silence and range floors; powered is
        10^(curveDb / 20) from VectorMath::decibelsToGains; atFloor tells whether the range
        floor was hit. */
    static ChannelGain gainForCurve (float curveDb, float powered, bool& atFloor) noexcept;
    static ChannelGain linkedGain (const ChannelGain& own, const ChannelGain& other, double link) noexcept;
    /** Starts (or restarts) a glide from the setting in use to the current fields. */
    void startGlide (double fromRatio, double fromKneeDb) noexcept;
    /** The curve of one channel over a run; ratios and kneesDb are per sample while gliding,
        else null (the fields apply). */
    void curveRun (const double* levels, float* curve, int n, const double* ratios, const double* kneesDb) const noexcept;

    /** Samples processRun works through at a time (its scratch lives on the stack). */
    static constexpr int runLength = 64;
    void processRun (double* a0, double* a1, const double* k0, const double* k1, int n, bool stereo) noexcept;

    static const float floorGain;    // the range floor's gain, as the single-precision curve gives it
    static const double floorGainDb;

    int numChannels = 2;
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> linkRamp { 1.0 };
    MovingSum windows[2]; // last applied gains in dB, channel 0 and 1
    LevelDetector detectors[2];
    double thresholdDb = 0.0;
    double belowKneeLevel = 0.0; // detector levels under this take no reduction
    double ratio = 1.0;
    double attackMs = 1.0, releaseMs = 100.0;
    double kneeDb = 0.0;
    CurveGlide glide;
    double glideQuietLevel = 0.0; // belowKneeLevel for every setting the glide still passes
    bool floorReached = false;
    juce::String name;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorCore)
};

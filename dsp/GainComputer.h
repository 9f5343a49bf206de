#pragma once

#include "dsp/MonoLevelDetector.h"

/** A one-channel downward compressor: an RMS level detector followed by the soft-knee curve.
    The dynamic-EQ band runs one per channel on a band-limited key and reads the last gain.
    Setters recompute the coefficients; none allocates. */
class GainComputer
{
public:
    GainComputer();

    void setThresholdDb (double dB) noexcept  { thresholdDb = dB; updateCoefficients(); }
    void setRatio (double r) noexcept;
    void setAttackMs (double ms) noexcept     { attackMs = ms; updateCoefficients(); }
    void setReleaseMs (double ms) noexcept    { releaseMs = ms; updateCoefficients(); }
    void setKneeDb (double dB) noexcept       { jassert (dB >= 0.0); kneeDb = juce::jmax (0.0, dB); updateCoefficients(); }
    /** Only mode 0, the soft-knee curve, exists. */
    void setCurveMode (int mode) noexcept     { jassert (mode == 0); curveMode = mode; updateCoefficients(); }

    /** Prepares the detector for the rate (allocates) and zeroes its state. */
    void prepare (double sampleRate);
    void reset() noexcept { detector.reset(); }

    /** The level under which the curve is skipped, and the detector's times and coefficients. */
    void updateCoefficients() noexcept;

    /** Audio thread: follows the key sample k and returns input scaled by the curve's gain. */
    double process (double k, double input) noexcept;

    /** Audio thread: follows n key samples, for an owner that reads only the last gain; the
        curve is worked out for the last sample alone. With a ratio of 1 it reads no key. */
    void follow (const double* keys, int n) noexcept;

    /** With a ratio of 1 the curve is 0 dB at every level: the key cannot change the gain. */
    bool reducesNothing() const noexcept { return ratio == 1.0; }

    /** The gain of the last processed sample in dB (<= 0). */
    float getLastGainDb() const noexcept  { return lastGainDb; }
    MonoLevelDetector& getDetector() noexcept { return detector; }

private:
    /** The curve's gain in dB (<= 0) for a detector level. */
    float curveDbFor (double level) const noexcept;

    float lastGainDb = 0.0f;
    MonoLevelDetector detector;
    double sampleRate = 44100.0;
    double thresholdDb = 0.0;
    double ratio = 1.0;
    double attackMs = 1.0;
    double releaseMs = 100.0;
    double kneeDb = 0.0;
    int curveMode = 0;
    double belowKneeLevel = 0.0; // detector levels under this take no reduction

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainComputer)
};

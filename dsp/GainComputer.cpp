/*
 * Setters clamp their input and call updateCoefficients. That caches the level under which the
 * curve is skipped and hands the attack and release to the detector's ballistics. process and
 * follow feed key samples to the detector and map its level through GainCurve into lastGainDb.
 */
#include "dsp/GainComputer.h"

#include "dsp/GainCurve.h"

GainComputer::GainComputer()
{
    updateCoefficients();
}

void GainComputer::setRatio (double r) noexcept
{
    jassert (r >= 1.0);
    // A NaN, an infinity or anything under 1 becomes 1, which reducesNothing treats as a flat
    // curve.
    ratio = std::isfinite (r) && r >= 1.0 ? r : 1.0;
    updateCoefficients();
}

void GainComputer::prepare (double newSampleRate)
{
    jassert (newSampleRate > 0.0);
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    detector.prepare (sampleRate);
    updateCoefficients();
}

void GainComputer::updateCoefficients() noexcept
{
    belowKneeLevel = GainCurve::noReductionBelow (thresholdDb, kneeDb);

    auto& ballistics = detector.getBallistics();
    ballistics.setAttackMs (attackMs);
    ballistics.setReleaseMs (releaseMs);
    detector.updateCoefficients();
}

float GainComputer::curveDbFor (double level) const noexcept
{
    if (level < belowKneeLevel)
        return 0.0f;
    // The base-2 dB form is enough here because the curve reads the level in single precision.
    return GainCurve::gainDb (GainCurve::toDecibelsForCurve (level), thresholdDb, kneeDb, ratio);
}

void GainComputer::follow (const double* keys, int n) noexcept
{
    // A flat curve leaves the detector where it is: nothing downstream of it can move.
    if (reducesNothing())
        lastGainDb = 0.0f;
    else if (n > 0)
        lastGainDb = curveDbFor (detector.processBlock (keys, n));
}

double GainComputer::process (double k, double input) noexcept
{
    lastGainDb = curveDbFor (detector.processSample (k));
    // An exact 0 dB returns the input without a pow. At or below -100 dB the output is muted
    // rather than scaled.
    if (lastGainDb == 0.0f)
        return input;
    if (lastGainDb <= (float) GainCurve::silenceDb)
        return 0.0;
    return std::pow (10.0, (double) lastGainDb / 20.0) * input;
}

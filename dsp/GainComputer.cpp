#include "dsp/GainComputer.h"

#include "dsp/GainCurve.h"

GainComputer::GainComputer()
{
    updateCoefficients();
}

void GainComputer::setRatio (double r) noexcept
{
    jassert (r >= 1.0);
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

double GainComputer::process (double k, double input) noexcept
{
    const auto level = detector.processSample (k);
    if (level < belowKneeLevel)
    {
        lastGainDb = 0.0f;
        return input;
    }

    lastGainDb = GainCurve::gainDb (GainCurve::toDecibelsForCurve (level), thresholdDb, kneeDb, ratio);
    if (lastGainDb == 0.0f)
        return input;
    if (lastGainDb <= (float) GainCurve::silenceDb)
        return 0.0;
    return std::pow (10.0, (double) lastGainDb / 20.0) * input;
}

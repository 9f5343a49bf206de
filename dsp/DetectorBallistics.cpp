/*
 * Turns the detector's attack and release times into per-sample coefficients and, with auto attack
 * or auto release on, replaces those times with ones derived from a crest-factor timing of the
 * samples. prepare sets the rate and clears the averagers; updateCoefficients rederives both
 * coefficients from the stored times; the program-dependent path runs the timing, smooths its
 * averages and recomputes only the automatic times' coefficients.
 */
#include "dsp/DetectorBallistics.h"

#include <cmath>

void DetectorBallistics::prepare (double newSampleRate)
{
    jassert (newSampleRate > 0.0);
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    timing.prepare (sampleRate);
    attackAverage = {};
    releaseAverage = {};
    updateCoefficients();
}

void DetectorBallistics::updateCoefficients() noexcept
{
    // Each coefficient is exp(exponentFactor / timeMs), that is exp(-2π·timeScale /
    // (sampleRate·timeMs)), so a longer time or a higher rate gives a coefficient nearer 1.
    exponentFactor = (double) timeScale * -juce::MathConstants<double>::twoPi / sampleRate;
    attackCoefficient = coefficientFor (attackMs);
    releaseCoefficient = coefficientFor (releaseMs);
}

double DetectorBallistics::coefficientFor (double timeMs) const noexcept
{
    // Written as a negated comparison so that NaN, which fails every comparison, gives 0 just as a
    // time under shortestTimeMs does.
    if (! (timeMs >= shortestTimeMs))
        return 0.0;
    return std::exp (exponentFactor / timeMs);
}

void DetectorBallistics::reset() noexcept
{
    timing.reset();
    attackAverage.first = true;
    releaseAverage.first = true;
}

void DetectorBallistics::updateProgramDependentTimes (const double* samples, int numSamples) noexcept
{
    if (! autoAttack && ! autoRelease)
        return;

    timing.process (samples, numSamples);
    takeProgramDependentTimes();
}

void DetectorBallistics::updateProgramDependentTimes (DetectorBallistics& a, const double* samplesA,
                                                      DetectorBallistics& b, const double* samplesB, int numSamples) noexcept
{
    const auto aRuns = a.autoAttack || a.autoRelease;
    const auto bRuns = b.autoAttack || b.autoRelease;
    // The paired run processes both timings, so it is taken only when both need one; otherwise
    // each goes its own way, and one with neither automatic time returns at once.
    if (! (aRuns && bRuns))
    {
        a.updateProgramDependentTimes (samplesA, numSamples);
        b.updateProgramDependentTimes (samplesB, numSamples);
        return;
    }

    CrestFactorTiming::processPair (a.timing, samplesA, b.timing, samplesB, numSamples);
    a.takeProgramDependentTimes();
    b.takeProgramDependentTimes();
}

void DetectorBallistics::takeProgramDependentTimes() noexcept
{
    // Both averagers are fed every call, even when only one time is automatic.
    const auto averageAttackSeconds = attackAverage.process (timing.getAverageAttackSeconds());
    const auto averageReleaseSeconds = releaseAverage.process (timing.getAverageReleaseSeconds());

    constexpr double msPerSecond = 1000.0;
    // The attack runs 100 times longer than the timing's figure: the timing's attacks are
    // around a millisecond, the detector's around a tenth of a second before the time scale.
    constexpr double attackStretch = 100.0;

    if (autoAttack)
    {
        attackMs = (double) autoAttackScale * (averageAttackSeconds * msPerSecond) * attackStretch;
        attackCoefficient = coefficientFor (attackMs);
    }

    if (autoRelease)
    {
        releaseMs = (double) autoReleaseScale * (averageReleaseSeconds * msPerSecond);
        releaseCoefficient = coefficientFor (releaseMs);
    }
}

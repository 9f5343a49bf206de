/*
 * Turns five model values, plus a gain reduction and a drive given per chunk, into the filter
 * designs of a colour stage, then starts its processing. updateCoefficients first restores any
 * non-finite model value. It then caches everything that depends only on rate and model values:
 * both band-pass designs, the cos/alpha pairs of the three peaking sections, the tanh of both
 * biases and three one-pole factors. It also marks each channel's driven designs as stale. process
 * reads the two atomic inputs and replaces non-finite ones with 0. It derives the residue weights
 * and the third section's gain-dependent design, then passes them to processRuns for the
 * per-sample work.
 */
#include "dsp/ColourModel.h"

#include "dsp/VectorMath.h"

#include <cmath>

namespace
{
    constexpr double lowestCentreHz = 5.0;
    constexpr double highestCentreRatio = 0.49;  // of the sample rate: keeps ω clear of Nyquist
    constexpr double smallestQ = 1e-4;
    constexpr double smallestSmoothingSeconds = 1e-4;
    constexpr double dcBlockCornerHz = 8.0;
    constexpr double fallbackSampleRate = 48000.0;

    // Soft-limits value to ±rangeDb while staying close to it when small. With a 4 dB range, 1.4
    // maps to about 1.35 and 4 maps to about 3.05.
    double saturateRange (double value, double rangeDb) noexcept
    {
        return rangeDb * std::tanh (value / rangeDb);
    }
}

ColourModel::ColourModel()
{
    // Gives two channel states designed at 48 kHz, so the object holds usable designs before any
    // prepare.
    channels.resize ((size_t) numChannelsPrepared);
    updateCoefficients();
}

void ColourModel::setModelValues (const ModelValues& v) noexcept
{
    c1 = v.bandPass1Hz;
    q1 = v.bandPass1Q;
    c2 = v.bandPass2Hz;
    q2 = v.bandPass2Q;
    fc = v.onePoleHz;
    updateCoefficients();
}

void ColourModel::restoreNonFiniteModelValues() noexcept
{
    // A default-built ModelValues supplies the fallbacks, so each field returns to its own default
    // rather than to zero.
    const ModelValues defaults;
    const auto restore = [] (double& field, double fallback)
    {
        jassert (std::isfinite (field));
        if (! std::isfinite (field))
            field = fallback;
    };
    restore (c1, defaults.bandPass1Hz);
    restore (q1, defaults.bandPass1Q);
    restore (c2, defaults.bandPass2Hz);
    restore (q2, defaults.bandPass2Q);
    restore (fc, defaults.onePoleHz);
}

void ColourModel::setGainReductionDb (double decibels) noexcept
{
    jassert (std::isfinite (decibels));
    gainReductionInput.store (std::isfinite (decibels) ? decibels : 0.0);
}

void ColourModel::setDrive (double drive) noexcept
{
    jassert (std::isfinite (drive));
    driveInput.store (std::isfinite (drive) ? drive : 0.0);
}

void ColourModel::prepare (double newSampleRate, int newBlockSize, int numChannels)
{
    jassert (newSampleRate > 0.0 && newBlockSize > 0 && numChannels > 0);

    // A NaN or infinite rate falls back to 48 kHz as well.
    sampleRate = (std::isfinite (newSampleRate) && newSampleRate > 0.0) ? newSampleRate : fallbackSampleRate;
    blockSize = juce::jmax (1, newBlockSize);
    numChannelsPrepared = juce::jmax (1, numChannels);
    channels.resize ((size_t) numChannelsPrepared);
    // reset follows the redesign and replaces each channel state whole, so smoothed drive and
    // every filter memory start at zero.
    updateCoefficients();
    reset();
    VectorMath::prepare();
}

double ColourModel::clampCentreHz (double centreHz, double rate) noexcept
{
    if (! std::isfinite (centreHz))
        return lowestCentreHz;
    // At 48 kHz the allowed range is 5 Hz to 23520 Hz; a NaN or infinite centre becomes 5 Hz.
    return juce::jlimit (lowestCentreHz, highestCentreRatio * rate, centreHz);
}

double ColourModel::clampQ (double q) noexcept
{
    // A NaN Q also takes the floor, which keeps alpha = sin w / 2Q finite.
    return std::isfinite (q) ? juce::jmax (q, smallestQ) : smallestQ;
}

ColourModel::Coefficients ColourModel::designBandPass (double centreHz, double rate, double q) noexcept
{
    // Worked example at f = rate / 4 and Q = 1: w = π/2, alpha = 0.5 and norm = 2/3. That gives b0
    // = 1/3, b2 = -1/3, a1 = 0 and a2 = 1/3. At the centre z⁻² = -1, so the gain is (2/3) / (2/3)
    // = 1.
    const auto w = juce::MathConstants<double>::twoPi * clampCentreHz (centreHz, rate) / rate;
    const auto alpha = std::sin (w) / (2.0 * clampQ (q));
    const auto norm = 1.0 / (1.0 + alpha);
    return { alpha * norm, 0.0, -alpha * norm, -2.0 * std::cos (w) * norm, (1.0 - alpha) * norm };
}

ColourModel::Peaking ColourModel::makePeaking (double centreHz, double rate, double q) noexcept
{
    // The peaking sections are clamped like the band-passes: a centre at Nyquist or a Q of 0
    // would otherwise design an unstable or NaN filter.
    const auto w = juce::MathConstants<double>::twoPi * clampCentreHz (centreHz, rate) / rate;
    // Only cos w and alpha are kept because neither depends on gain; a gain change then costs one
    // A and a few divisions in peakingCoefficientsFor.
    return { std::cos (w), std::sin (w) / (2.0 * clampQ (q)) };
}

ColourModel::Coefficients ColourModel::peakingCoefficients (const Peaking& p, double gainDb) noexcept
{
    // A = 10^(dB/40), so 0 dB gives A = 1.
    return peakingCoefficientsFor (p, std::pow (10.0, gainDb / 40.0));
}

ColourModel::Coefficients ColourModel::peakingCoefficientsFor (const Peaking& p, double a) noexcept
{
    // b1 and a1 always coincide; with A = 1 every b equals its a, so the section passes its input
    // unchanged.
    const auto inverseA0 = 1.0 / (1.0 + p.alpha / a);
    const auto b1 = -2.0 * p.cosW * inverseA0;
    return { (1.0 + p.alpha * a) * inverseA0, b1, (1.0 - p.alpha * a) * inverseA0, b1,
             (1.0 - p.alpha / a) * inverseA0 };
}

void ColourModel::updateCoefficients() noexcept
{
    // Done first, so every design below sees finite values.
    restoreNonFiniteModelValues();
    const auto rate = sampleRate;
    bandPass1 = designBandPass (c1, rate, q1);
    bandPass2 = designBandPass (c2, rate, q2);
    section1 = makePeaking (c1, rate, q1);
    section2 = makePeaking (c2, rate, q2);
    section3 = makePeaking (c3, rate, q3);
    tanhBias1 = std::tanh (bias1);
    tanhBias2 = std::tanh (bias2);
    // Pole of the residue-2 high-pass, placed at the clamped corner fc.
    residue2Factor = std::exp (-juce::MathConstants<double>::twoPi * clampCentreHz (fc, rate) / rate);
    // At 48 kHz the 8 Hz corner gives exp(-2π·8/48000) ≈ 0.99895.
    dcBlockFactor = std::exp (-juce::MathConstants<double>::twoPi * dcBlockCornerHz / rate);
    // One-pole smoothing with a 0.4 s time constant, floored at 0.1 ms; at 48 kHz the factor is
    // exp(-1/19200) ≈ 0.999948.
    driveSmoothingFactor = std::exp (-1.0 / (juce::jmax (driveSmoothingSeconds, smallestSmoothingSeconds) * rate));
    for (auto& st : channels)
        st.designedDrive = std::numeric_limits<double>::quiet_NaN();
    // Cleared here, so process redesigns again only once the flag is set anew.
    redesignRequested.store (false);
}

void ColourModel::reset() noexcept
{
    for (auto& st : channels)
        st = ChannelState {};
}

double ColourModel::getSmoothedDrive (int channel) const noexcept
{
    // A channel outside the states reads as 0 rather than indexing past the vector.
    return juce::isPositiveAndBelow (channel, (int) channels.size()) ? channels[(size_t) channel].smoothedDrive : 0.0;
}

ColourModel::ResidueWeights ColourModel::getResidueWeights (double g) const noexcept
{
    // Each weight is k·g over its range, held to [0, 1]. At 10 dB, w1 = 0.22·10/6 ≈ 0.37 and w2 =
    // 0.32·10/8 = 0.4. Reaching 1 takes about 27 dB and 25 dB; a negative reduction gives 0.
    return { juce::jlimit (0.0, 1.0, k1 * g / juce::jmax (e1, smallestRangeDb)),
             juce::jlimit (0.0, 1.0, k2 * g / juce::jmax (e2, smallestRangeDb)) };
}

double ColourModel::runBiquad (const Coefficients& c, double (&s)[2], double x) noexcept
{
    // Transposed direct form II: s[0] and s[1] carry the two memory terms from one call to the
    // next.
    const auto y = c.b0 * x + s[0];
    s[0] = c.b1 * x - c.a1 * y + s[1];
    s[1] = c.b2 * x - c.a2 * y;
    return y;
}

void ColourModel::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    // A pending redesign runs before any sample, so the whole block uses one set of designs.
    if (redesignRequested.load())
        updateCoefficients();

    // The inputs may come from anywhere; a non-finite one would poison every filter state.
    const auto rawGainReduction = gainReductionInput.load();
    const auto rawDrive = driveInput.load();
    const auto g = std::isfinite (rawGainReduction) ? rawGainReduction : 0.0;
    const auto d = std::isfinite (rawDrive) ? rawDrive : 0.0;

    const auto [w1, w2] = getResidueWeights (g);
    // The third section's gain is k3·g softened by its range: at 10 dB of reduction, 1.4 dB
    // becomes about 1.35 dB.
    const auto section3Coefficients = peakingCoefficients (section3, saturateRange (k3 * g, juce::jmax (e3, smallestRangeDb)));

    // Channels beyond the prepared states are not touched.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) channels.size());
    processRuns (buffer, numChannels, { g, d, w1, w2, section3Coefficients });
}

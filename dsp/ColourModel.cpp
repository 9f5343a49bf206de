#include "dsp/ColourModel.h"

#include "dsp/VectorMath.h"

#include <cmath>

namespace
{
    constexpr double lowestCentreHz = 5.0;
    constexpr double highestCentreRatio = 0.49;  // of the sample rate: keeps ω clear of Nyquist
    constexpr double smallestQ = 1e-4;
    constexpr double smallestRangeDb = 0.5;       // ranges below this would make tanh a step
    constexpr double smallestSaturationDrive = 1e-6;
    constexpr double smallestSmoothingSeconds = 1e-4;
    constexpr double dcBlockCornerHz = 8.0;
    constexpr double fallbackSampleRate = 48000.0;

    double saturateRange (double value, double rangeDb) noexcept
    {
        return rangeDb * std::tanh (value / rangeDb);
    }
}

ColourModel::ColourModel()
{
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

    sampleRate = (std::isfinite (newSampleRate) && newSampleRate > 0.0) ? newSampleRate : fallbackSampleRate;
    blockSize = juce::jmax (1, newBlockSize);
    numChannelsPrepared = juce::jmax (1, numChannels);
    channels.resize ((size_t) numChannelsPrepared);
    updateCoefficients();
    reset();
    VectorMath::prepare();
}

double ColourModel::clampCentreHz (double centreHz, double rate) noexcept
{
    if (! std::isfinite (centreHz))
        return lowestCentreHz;
    return juce::jlimit (lowestCentreHz, highestCentreRatio * rate, centreHz);
}

double ColourModel::clampQ (double q) noexcept
{
    return std::isfinite (q) ? juce::jmax (q, smallestQ) : smallestQ;
}

ColourModel::Coefficients ColourModel::designBandPass (double centreHz, double rate, double q) noexcept
{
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
    return { std::cos (w), std::sin (w) / (2.0 * clampQ (q)) };
}

ColourModel::Coefficients ColourModel::peakingCoefficients (const Peaking& p, double gainDb) noexcept
{
    const auto a = std::pow (10.0, gainDb / 40.0);
    const auto inverseA0 = 1.0 / (1.0 + p.alpha / a);
    const auto b1 = -2.0 * p.cosW * inverseA0;
    return { (1.0 + p.alpha * a) * inverseA0, b1, (1.0 - p.alpha * a) * inverseA0, b1,
             (1.0 - p.alpha / a) * inverseA0 };
}

void ColourModel::updateCoefficients() noexcept
{
    restoreNonFiniteModelValues();
    const auto rate = sampleRate;
    bandPass1 = designBandPass (c1, rate, q1);
    bandPass2 = designBandPass (c2, rate, q2);
    section1 = makePeaking (c1, rate, q1);
    section2 = makePeaking (c2, rate, q2);
    section3 = makePeaking (c3, rate, q3);
    tanhBias1 = std::tanh (bias1);
    tanhBias2 = std::tanh (bias2);
    residue2Factor = std::exp (-juce::MathConstants<double>::twoPi * clampCentreHz (fc, rate) / rate);
    dcBlockFactor = std::exp (-juce::MathConstants<double>::twoPi * dcBlockCornerHz / rate);
    driveSmoothingFactor = std::exp (-1.0 / (juce::jmax (driveSmoothingSeconds, smallestSmoothingSeconds) * rate));
    for (auto& st : channels)
        st.designedDrive = std::numeric_limits<double>::quiet_NaN();
    redesignRequested.store (false);
}

void ColourModel::reset() noexcept
{
    for (auto& st : channels)
        st = ChannelState {};
}

double ColourModel::getSmoothedDrive (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, (int) channels.size()) ? channels[(size_t) channel].smoothedDrive : 0.0;
}

ColourModel::ResidueWeights ColourModel::getResidueWeights (double g) const noexcept
{
    return { juce::jlimit (0.0, 1.0, k1 * g / juce::jmax (e1, smallestRangeDb)),
             juce::jlimit (0.0, 1.0, k2 * g / juce::jmax (e2, smallestRangeDb)) };
}

double ColourModel::runBiquad (const Coefficients& c, double (&s)[2], double x) noexcept
{
    const auto y = c.b0 * x + s[0];
    s[0] = c.b1 * x - c.a1 * y + s[1];
    s[1] = c.b2 * x - c.a2 * y;
    return y;
}

template <int numChannels>
void ColourModel::filterRun (ChannelState* const* states, double* const* samples, int n, double g, double d,
                             const Coefficients& section3Coefficients, FilteredRun* out) noexcept
{
    const auto range1 = juce::jmax (e1, smallestRangeDb);
    const auto range2 = juce::jmax (e2, smallestRangeDb);

    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& st = *states[ch];
            const auto x = samples[ch][i];
            out[ch].band1[i] = runBiquad (bandPass1, st.bandPass1, x);

            st.smoothedDrive = st.smoothedDrive * driveSmoothingFactor + d * (1.0 - driveSmoothingFactor);
            const auto s = st.smoothedDrive;
            if (s != st.designedDrive || g != st.designedGainReductionDb)
            {
                st.peak1Design = peakingCoefficients (section1, saturateRange (u1 * s + k1 * g, range1));
                st.peak2Design = peakingCoefficients (section2, saturateRange ((k2d * s + k2) * g + u2 * s, range2));
                st.designedDrive = s;
                st.designedGainReductionDb = g;
            }

            const auto y1 = runBiquad (st.peak1Design, st.peak1, x);
            const auto y2 = runBiquad (st.peak2Design, st.peak2, y1);
            out[ch].y3[i] = runBiquad (section3Coefficients, st.peak3, y2);
            out[ch].band2[i] = runBiquad (bandPass2, st.bandPass2, y2);
        }
}

void ColourModel::mixResidues (ChannelState& st, const FilteredRun& in, double* output, int n, double w1, double w2) const noexcept
{
    const auto saturation1 = juce::jmax (drive1, smallestSaturationDrive);
    const auto saturation2 = juce::jmax (drive2, smallestSaturationDrive);
    double residues1[runLength], residues2[runLength];
    for (int i = 0; i < n; ++i)
    {
        residues1[i] = in.band1[i] * saturation1 + bias1;
        residues2[i] = in.band2[i] * saturation2 + bias2;
    }
    VectorMath::tanh (residues1, residues1, n);
    VectorMath::tanh (residues2, residues2, n);
    for (int i = 0; i < n; ++i)
    {
        residues1[i] = (residues1[i] - tanhBias1) / saturation1 - in.band1[i];
        residues2[i] = (residues2[i] - tanhBias2) / saturation2 - in.band2[i];
    }

    auto h1 = st.residue1HighPassed, h2 = st.residue2HighPassed;
    auto previous1 = st.previousResidue1, previous2 = st.previousResidue2;
    for (int i = 0; i < n; ++i)
    {
        h1 = h1 * dcBlockFactor + residues1[i] - previous1;
        previous1 = residues1[i];
        h2 = h2 * residue2Factor + residues2[i] - previous2;
        previous2 = residues2[i];
        output[i] = in.y3[i] + w1 * mix1 * h1 + w2 * mix2 * h2;
    }
    st.residue1HighPassed = h1;
    st.residue2HighPassed = h2;
    st.previousResidue1 = previous1;
    st.previousResidue2 = previous2;
}

void ColourModel::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    if (redesignRequested.load())
        updateCoefficients();

    // The inputs may come from anywhere; a non-finite one would poison every filter state.
    const auto rawGainReduction = gainReductionInput.load();
    const auto rawDrive = driveInput.load();
    const auto g = std::isfinite (rawGainReduction) ? rawGainReduction : 0.0;
    const auto d = std::isfinite (rawDrive) ? rawDrive : 0.0;

    const auto [w1, w2] = getResidueWeights (g);
    const auto section3Coefficients = peakingCoefficients (section3, saturateRange (k3 * g, juce::jmax (e3, smallestRangeDb)));

    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) channels.size());
    const auto numSamples = buffer.getNumSamples();

    FilteredRun filtered[2];
    if (numChannels == 2)
    {
        ChannelState* states[] { &channels[0], &channels[1] };
        for (int start = 0; start < numSamples; start += runLength)
        {
            const auto n = juce::jmin (runLength, numSamples - start);
            double* samples[] { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
            filterRun<2> (states, samples, n, g, d, section3Coefficients, filtered);
            for (int ch = 0; ch < 2; ++ch)
                mixResidues (*states[ch], filtered[ch], samples[ch], n, w1, w2);
        }
        return;
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        ChannelState* states[] { &channels[(size_t) ch] };
        for (int start = 0; start < numSamples; start += runLength)
        {
            const auto n = juce::jmin (runLength, numSamples - start);
            double* samples[] { buffer.getWritePointer (ch, start) };
            filterRun<1> (states, samples, n, g, d, section3Coefficients, filtered);
            mixResidues (*states[0], filtered[0], samples[0], n, w1, w2);
        }
    }
}

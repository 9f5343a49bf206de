// ColourModel's processing, a run of samples at a time: first the smoothed drive and the designs
// of the two driven peaks (several at a time while the drive glides), then the filter recursions
// of both channels side by side in one register pair, then the saturation residues. Every lane
// does the very operations of one channel alone, in the same order.
#include "dsp/ColourModel.h"

#include "dsp/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Pair = double __attribute__ ((vector_size (16)));

    /** One lane per channel: a double for one channel, a register pair for two. */
    template <typename Lanes>
    Lanes makeLanes (double left, double right) noexcept;
    // A scalar lane keeps only the left value.
    template <>
    double makeLanes<double> (double left, double) noexcept { return left; }
    template <>
    Pair makeLanes<Pair> (double left, double right) noexcept { return Pair { left, right }; }
    // A scalar has a single lane, so the index is ignored and lane 1 reads the same value as lane
    // 0.
    inline double laneOf (double v, int) noexcept { return v; }
    inline double laneOf (Pair v, int lane) noexcept { return v[lane]; }

    /** A biquad section (transposed direct form II) per lane, with its memory in registers. */
    template <typename Lanes>
    struct Section
    {
        // Loads each channel's two memory terms into the lanes. With one lane, both references
        // name the same state and only the left values are read.
        Section (const ColourModel::Coefficients& left, const ColourModel::Coefficients& right,
                 double (&leftState)[2], double (&rightState)[2]) noexcept
            : leftMemory (leftState), rightMemory (rightState),
              s1 (makeLanes<Lanes> (leftState[0], rightState[0])), s2 (makeLanes<Lanes> (leftState[1], rightState[1]))
        {
            setCoefficients (left, right);
        }

        void setCoefficients (const ColourModel::Coefficients& left, const ColourModel::Coefficients& right) noexcept
        {
            b0 = makeLanes<Lanes> (left.b0, right.b0);
            b1 = makeLanes<Lanes> (left.b1, right.b1);
            b2 = makeLanes<Lanes> (left.b2, right.b2);
            a1 = makeLanes<Lanes> (left.a1, right.a1);
            a2 = makeLanes<Lanes> (left.a2, right.a2);
        }

        // The recursion of ColourModel::runBiquad, done lane by lane with each lane's own
        // coefficients.
        Lanes run (Lanes x) noexcept
        {
            const auto y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }

        /** The memory goes back to the channel states. */
        ~Section()
        {
            // Memory goes back to the states only at destruction. With a single lane, both
            // references point to one array and both writes store the same value.
            leftMemory[0] = laneOf (s1, 0);
            leftMemory[1] = laneOf (s2, 0);
            rightMemory[0] = laneOf (s1, 1);
            rightMemory[1] = laneOf (s2, 1);
        }

        double (&leftMemory)[2];
        double (&rightMemory)[2];
        Lanes b0 {}, b1 {}, b2 {}, a1 {}, a2 {}, s1, s2;
    };

    // Plain == is false for two NaNs, and right after updateCoefficients both channels hold NaN
    // designs. This test lets the pair still count as matching in that case.
    bool sameOrBothNaN (double a, double b) noexcept
    {
        return a == b || (std::isnan (a) && std::isnan (b));
    }

    // The audio cookbook's peaking filter takes A = 10^(gain / 40).
    constexpr double decibelsPerDecadeOfA = 40.0;
}

void ColourModel::designDrivenPeaks (const double* drives, int count, double g,
                                     Coefficients* peak1, Coefficients* peak2) const noexcept
{
    // Section gains are range * tanh (value / range) dB; the tanh and the powers for a run go
    // through the vector functions together.
    const auto range1 = juce::jmax (e1, smallestRangeDb);
    const auto range2 = juce::jmax (e2, smallestRangeDb);
    // Peak1's values fill the first count slots and peak2's the next count, so one tanh call and
    // one power call cover both; count never exceeds runLength.
    double values[2 * runLength];
    for (int i = 0; i < count; ++i)
    {
        // Peak1's gain before soft-limiting is u1·drive + k1·g dB. At drive 0.91 and g = 0: 1.547
        // / 6 ≈ 0.258, tanh gives ≈ 0.252, times 6 ≈ 1.51 dB, divided by 40 ≈ 0.0379, so A ≈
        // 1.091.
        values[i] = (u1 * drives[i] + k1 * g) / range1;
        // Peak2's reduction term also scales with drive: (k2d·drive + k2)·g + u2·drive, divided by
        // range2.
        values[count + i] = ((k2d * drives[i] + k2) * g + u2 * drives[i]) / range2;
    }
    VectorMath::tanh (values, values, 2 * count);
    for (int i = 0; i < count; ++i)
    {
        values[i] = range1 * values[i] / decibelsPerDecadeOfA;
        values[count + i] = range2 * values[count + i] / decibelsPerDecadeOfA;
    }
    // Turns the exponents straight into A = 10^(dB/40), which peakingCoefficientsFor takes without
    // another pow.
    VectorMath::tenToThe (values, values, 2 * count);
    for (int i = 0; i < count; ++i)
    {
        peak1[i] = peakingCoefficientsFor (section1, values[i]);
        peak2[i] = peakingCoefficientsFor (section2, values[count + i]);
    }
}

void ColourModel::advanceDrive (ChannelState& st, double g, double d, int n, DrivenPeaks& out) const noexcept
{
    double drives[runLength];
    auto s = st.smoothedDrive;
    // Stays at n only when every smoothed drive equals the held design's drive and the reduction
    // matches too. Since g is fixed for the run, a changed reduction puts it at 0.
    auto first = n; // the first sample whose drive or reduction differs from the held design's
    for (int i = 0; i < n; ++i)
    {
        // One-pole smoothing toward d, continuing from the stored value so consecutive runs join
        // without a step.
        s = s * driveSmoothingFactor + d * (1.0 - driveSmoothingFactor);
        drives[i] = s;
        if (first == n && (s != st.designedDrive || g != st.designedGainReductionDb))
            first = i;
    }
    st.smoothedDrive = s;
    out.kind = DrivenPeaks::Kind::held;
    // Nothing moved: the state's designs serve the whole run, and designedDrive stays as it was.
    if (first == n)
        return;

    // A design depends on drive and reduction alone: where the drive stays put, one design serves.
    const auto steady = std::all_of (drives + first, drives + n, [v = drives[first]] (double x) { return x == v; });
    // The whole run sits at one new value: its single design goes straight into the state and the
    // run stays held.
    if (steady && first == 0)
    {
        designDrivenPeaks (drives, 1, g, &st.peak1Design, &st.peak2Design);
    }
    else
    {
        // Per sample: samples before first keep the old design and later ones get fresh designs;
        // when steady, one design is made and copied. For example, with first = 5 and a steady
        // tail, samples 0–4 keep the old design and 5–31 share one new design.
        out.kind = DrivenPeaks::Kind::perSample;
        std::fill (out.peak1, out.peak1 + first, st.peak1Design);
        std::fill (out.peak2, out.peak2 + first, st.peak2Design);
        designDrivenPeaks (drives + first, steady ? 1 : n - first, g, out.peak1 + first, out.peak2 + first);
        if (steady)
        {
            std::fill (out.peak1 + first + 1, out.peak1 + n, out.peak1[first]);
            std::fill (out.peak2 + first + 1, out.peak2 + n, out.peak2[first]);
        }
        // The state keeps the last sample's design, so the next run continues from it.
        st.peak1Design = out.peak1[n - 1];
        st.peak2Design = out.peak2[n - 1];
    }
    // Recorded so the next run compares against the drive and reduction these designs were made
    // for.
    st.designedDrive = drives[n - 1];
    st.designedGainReductionDb = g;
}

template <typename Lanes>
void ColourModel::filterRun (ChannelState* const* states, const DrivenPeaks* const* peaks, double* const* samples, int n,
                             const Coefficients& section3Coefficients, FilteredRun* out) noexcept
{
    // 1 for double, 2 for Pair; with one lane, states[0] and states[lanes - 1] are the same
    // channel.
    constexpr int lanes = (int) (sizeof (Lanes) / sizeof (double));
    auto& left = *states[0];
    auto& right = *states[lanes - 1];
    const auto& leftPeaks = *peaks[0];
    const auto& rightPeaks = *peaks[lanes - 1];
    // Coefficients are set every sample when either channel glides; a held channel then keeps
    // supplying its state's design.
    const auto perSample = leftPeaks.kind == DrivenPeaks::Kind::perSample || rightPeaks.kind == DrivenPeaks::Kind::perSample;
    const auto designAt = [] (const DrivenPeaks& p, const Coefficients& held, const Coefficients (&designs)[runLength], int i)
    {
        return p.kind == DrivenPeaks::Kind::perSample ? designs[i] : held;
    };

    {
        // The sections live in this inner block, so their destructors write the memory back to the
        // channel states when it closes. Signal path: band1 takes the dry input, peak1 then peak2
        // give y2, and y2 feeds both peak3 (the main path) and band2.
        Section<Lanes> band1 (bandPass1, bandPass1, left.bandPass1, right.bandPass1);
        // Built from the state's designs. For a per-sample channel, advanceDrive has already moved
        // these to the run's last sample, so the per-sample branch replaces them before sample 0
        // runs.
        Section<Lanes> peak1 (left.peak1Design, right.peak1Design, left.peak1, right.peak1);
        Section<Lanes> peak2 (left.peak2Design, right.peak2Design, left.peak2, right.peak2);
        Section<Lanes> peak3 (section3Coefficients, section3Coefficients, left.peak3, right.peak3);
        Section<Lanes> band2 (bandPass2, bandPass2, left.bandPass2, right.bandPass2);

        for (int i = 0; i < n; ++i)
        {
            const auto x = makeLanes<Lanes> (samples[0][i], samples[lanes - 1][i]);
            const auto b1 = band1.run (x);
            if (perSample)
            {
                peak1.setCoefficients (designAt (leftPeaks, left.peak1Design, leftPeaks.peak1, i),
                                       designAt (rightPeaks, right.peak1Design, rightPeaks.peak1, i));
                peak2.setCoefficients (designAt (leftPeaks, left.peak2Design, leftPeaks.peak2, i),
                                       designAt (rightPeaks, right.peak2Design, rightPeaks.peak2, i));
            }
            const auto y2 = peak2.run (peak1.run (x));
            const auto y3 = peak3.run (y2);
            const auto b2 = band2.run (y2);
            // Splits the lanes back into each channel's filtered run for mixResidues.
            for (int lane = 0; lane < lanes; ++lane)
            {
                out[lane].band1[i] = laneOf (b1, lane);
                out[lane].band2[i] = laneOf (b2, lane);
                out[lane].y3[i] = laneOf (y3, lane);
            }
        }
    }
}

void ColourModel::mixResidues (ChannelState& st, const FilteredRun& in, double* output, int n, double w1, double w2) const noexcept
{
    // Floored at 1e-6, so the divisions below stay finite.
    const auto saturation1 = juce::jmax (drive1, smallestSaturationDrive);
    const auto saturation2 = juce::jmax (drive2, smallestSaturationDrive);
    double residues1[runLength], residues2[runLength];
    for (int i = 0; i < n; ++i)
    {
        // The residue is what tanh adds beyond the band itself. Subtracting tanh(bias) and
        // dividing by the drive makes a zero band give a zero residue.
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

    // Working copies of the high-pass memories, written back after the loop.
    auto h1 = st.residue1HighPassed, h2 = st.residue2HighPassed;
    auto previous1 = st.previousResidue1, previous2 = st.previousResidue2;
    for (int i = 0; i < n; ++i)
    {
        // A one-zero, one-pole high-pass: residue 1 uses the 8 Hz factor, residue 2 the pole at
        // fc.
        h1 = h1 * dcBlockFactor + residues1[i] - previous1;
        previous1 = residues1[i];
        h2 = h2 * residue2Factor + residues2[i] - previous2;
        previous2 = residues2[i];
        // Writing over the input is fine, since filterRun already copied what this needs into in.
        // At 10 dB of reduction residue 1 enters at w1·mix1 ≈ 0.37·0.5 ≈ 0.18.
        output[i] = in.y3[i] + w1 * mix1 * h1 + w2 * mix2 * h2;
    }
    st.residue1HighPassed = h1;
    st.residue2HighPassed = h2;
    st.previousResidue1 = previous1;
    st.previousResidue2 = previous2;
}

void ColourModel::processRuns (juce::AudioBuffer<double>& buffer, int numChannels, const BlockInputs& in) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    // Stack scratch, reused for every run.
    DrivenPeaks peaks[2];
    FilteredRun filtered[2];

    if (numChannels == 2)
    {
        ChannelState* states[] { &channels[0], &channels[1] };
        // Runs of at most 32 samples: 100 samples go as 32, 32, 32 and 4.
        for (int start = 0; start < numSamples; start += runLength)
        {
            const auto n = juce::jmin (runLength, numSamples - start);

            // Both channels smooth the same drive: from the same state they design the same
            // peaks, so the second takes the first's.
            auto& l = channels[0];
            auto& r = channels[1];
            // Identical states with identical inputs give identical results, so the right channel
            // copies the left instead of designing again.
            const auto shared = l.smoothedDrive == r.smoothedDrive && sameOrBothNaN (l.designedDrive, r.designedDrive)
                             && sameOrBothNaN (l.designedGainReductionDb, r.designedGainReductionDb);
            advanceDrive (l, in.gainReductionDb, in.drive, n, peaks[0]);
            if (shared)
            {
                r.smoothedDrive = l.smoothedDrive;
                r.designedDrive = l.designedDrive;
                r.designedGainReductionDb = l.designedGainReductionDb;
                r.peak1Design = l.peak1Design;
                r.peak2Design = l.peak2Design;
            }
            else
            {
                advanceDrive (r, in.gainReductionDb, in.drive, n, peaks[1]);
            }

            // When shared, both lanes read the left channel's peaks, because peaks[1] was not
            // filled for this run.
            const DrivenPeaks* runPeaks[] { &peaks[0], shared ? &peaks[0] : &peaks[1] };
            double* samples[] { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
            filterRun<Pair> (states, runPeaks, samples, n, in.section3, filtered);
            for (int ch = 0; ch < 2; ++ch)
                mixResidues (*states[ch], filtered[ch], samples[ch], n, in.w1, in.w2);
        }
        return;
    }

    // One channel, or more than two, goes channel by channel through the scalar path; zero
    // channels do nothing.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        ChannelState* states[] { &channels[(size_t) ch] };
        const DrivenPeaks* runPeaks[] { &peaks[0] };
        for (int start = 0; start < numSamples; start += runLength)
        {
            const auto n = juce::jmin (runLength, numSamples - start);
            double* samples[] { buffer.getWritePointer (ch, start) };
            // Each channel advances its own drive here; nothing is shared between channels.
            advanceDrive (*states[0], in.gainReductionDb, in.drive, n, peaks[0]);
            filterRun<double> (states, runPeaks, samples, n, in.section3, filtered);
            mixResidues (*states[0], filtered[0], samples[0], n, in.w1, in.w2);
        }
    }
}

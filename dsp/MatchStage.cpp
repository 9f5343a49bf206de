/*
 * Matches the processed level to the input, chunk by chunk. For each channel, the chunk's mean
 * squares and dry-wet cross product feed slow and fast exponential averages, and from these the
 * stage solves for the wet gain that gives the mix the dry power. A two-state mode, held across
 * chunks in tracking and its two timers, switches to faster averaging when the fast and slow
 * ratios drift apart, and switches back once they settle. process then targets the two ramps at
 * those gains, or at unity, and applies them to the wet buffer; foldIntoOut hands the ramps'
 * present gain over to an output level.
 */
#include "dsp/MatchStage.h"

#include <cmath>

namespace
{
    constexpr double slowSeconds = 3.0;
    constexpr double fastTrackingSeconds = 0.2;
    constexpr double fastSeconds = 0.5;
    constexpr double silentDryPower = 1e-7;      // quieter chunks leave the statistics alone
    constexpr double tinyPower = 1e-12;
    constexpr double smallestWetGain = 1e-4;     // below this the wet path no longer matters
    constexpr double smallestMatchGain = 1e-6;
    constexpr double matchGainFloorDb = -120.0;
    constexpr double matchGainLimitDb = 60.0;
    constexpr double trackingStartDb = 4.0;
    constexpr double trackingStartSeconds = 0.4;
    constexpr double trackingSettledDb = 2.0;
    constexpr double trackingSettleSeconds = 0.3;
    constexpr double fallbackSampleRate = 48000.0;
    constexpr double foldFloorDb = -100.0;

    double powerRatioDb (double numerator, double denominator) noexcept
    {
        // The absolute value makes the direction of the gap irrelevant: ratios of 4 and 1 give
        // about 6.02 dB either way round.
        return std::abs (10.0 * std::log10 (numerator / denominator));
    }

    double decibelsToGain (double decibels) noexcept { return std::pow (10.0, decibels / 20.0); }
}

MatchStage::MatchStage()
{
    prepare (fallbackSampleRate);
}

void MatchStage::prepare (double newSampleRate)
{
    jassert (newSampleRate > 0.0);
    // Non-finite or non-positive rates fall back to 48 kHz, so chunk lengths and ramp times stay
    // finite.
    sampleRate = (std::isfinite (newSampleRate) && newSampleRate > 0.0) ? newSampleRate : fallbackSampleRate;
    channels = {};
    mismatchSeconds = settleSeconds = 0.0;
    tracking = false;
    for (auto& ramp : ramps)
    {
        ramp.reset (sampleRate, rampSeconds);
        ramp.setCurrentAndTargetValue (1.0);
    }
}

double MatchStage::getRampValue (int channel) const noexcept
{
    // Any channel other than 1 reads channel 0, here and in getMatchGainDb.
    return ramps[channel == 1 ? 1 : 0].getCurrentValue();
}

double MatchStage::getMatchGainDb (int channel) const noexcept
{
    return channels[channel == 1 ? 1 : 0].gainDb;
}

// Returns the mean squares and mean cross product of one chunk. n must be at least 1, which
// process ensures before calling.
MatchStage::ChunkMoments MatchStage::measure (const double* dry, const double* wet, int n) noexcept
{
    ChunkMoments m;
    for (int i = 0; i < n; ++i)
    {
        m.dry += dry[i] * dry[i];
        m.wet += wet[i] * wet[i];
        m.cross += dry[i] * wet[i];
    }
    m.dry /= n;
    m.wet /= n;
    m.cross /= n;
    return m;
}

void MatchStage::updateChannel (ChannelStatistics& st, const ChunkMoments& c, double fs, double ff,
                                double d, double e, double& deviationDb) noexcept
{
    // A chunk with dry power at or below 1e-7, or with any non-finite moment, changes neither the
    // averages, the gain nor the deviation.
    if (! (c.dry > silentDryPower && std::isfinite (c.dry + c.wet + c.cross)))
        return;

    // Each average moves toward the chunk by 1 − factor. The factor comes from the chunk's length,
    // so the time constants hold for any block size.
    st.slowDry   = (1.0 - fs) * c.dry   + fs * st.slowDry;
    st.slowWet   = (1.0 - fs) * c.wet   + fs * st.slowWet;
    st.slowCross = (1.0 - fs) * c.cross + fs * st.slowCross;
    st.fastDry   = (1.0 - ff) * c.dry   + ff * st.fastDry;
    st.fastWet   = (1.0 - ff) * c.wet   + ff * st.fastWet;
    st.fastCross = (1.0 - ff) * c.cross + ff * st.fastCross;

    // While tracking, the fast averages replace the slow ones, so the gain follows them and
    // mismatchDb reads 0 for this channel. deviationDb collects the largest dB gap between this
    // chunk's dry-to-wet ratio and the fast one.
    if (tracking)
    {
        st.slowDry = st.fastDry;
        st.slowWet = st.fastWet;
        st.slowCross = st.fastCross;
        if (c.wet > 0.0 && st.fastWet > tinyPower)
            deviationDb = juce::jmax (deviationDb, powerRatioDb (c.dry / juce::jmax (c.wet, tinyPower), st.fastDry / st.fastWet));
    }

    // The gain keeps its last value when either slow power is near zero or the wet weight e is at
    // most 1e-4.
    if (st.slowDry > tinyPower && st.slowWet > tinyPower && e > smallestWetGain)
    {
        // Output power of the mix with wet gain G: e²·Ws·G² + 2·d·e·Xs·G + d²·Ds; set it equal to Ds.
        const auto u = 2.0 * d * e * st.slowCross;
        const auto v = e * e * st.slowWet;
        // Moving Ds across gives v·G² + u·G + (d² − 1)·Ds = 0. Since d² ≤ 1, the last term is
        // never positive, so the discriminant is at least u² and the root taken is not negative.
        const auto discriminant = juce::jmax (0.0, u * u - 4.0 * v * (d * d - 1.0) * st.slowDry);
        // Fully wet (d 0, e 1) makes u 0 and G = sqrt(Ds/Ws): dry 0.01 against wet 0.04 gives 0.5,
        // about −6.02 dB. Tiny roots stop at 1e-6, and the dB value is held within ±60.
        const auto gain = juce::jmax ((std::sqrt (discriminant) - u) / (2.0 * v), smallestMatchGain);
        const auto gainDb = juce::jmax (20.0 * std::log10 (gain), matchGainFloorDb);
        st.gainDb = juce::jlimit (-matchGainLimitDb, matchGainLimitDb, gainDb);
    }
}

double MatchStage::mismatchDb (int numChannels) const noexcept
{
    double largest = 0.0;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto& st = channels[(size_t) ch];
        // Takes the largest gap over the channels between the fast and slow dry-to-wet ratios.
        // Channels with any near-zero average are skipped.
        if (st.slowDry > tinyPower && st.slowWet > tinyPower && st.fastDry > tinyPower && st.fastWet > tinyPower)
            largest = juce::jmax (largest, powerRatioDb (st.fastDry / st.fastWet, st.slowDry / st.slowWet));
    }
    return largest;
}

void MatchStage::updateMode (double chunkSeconds, double deviationDb, double mismatch) noexcept
{
    if (tracking)
    {
        // Tracking ends once the deviation stays under 2 dB for 0.3 s in a row; any chunk at or
        // above 2 dB restarts the count.
        settleSeconds = deviationDb < trackingSettledDb ? settleSeconds + chunkSeconds : 0.0;
        if (settleSeconds >= trackingSettleSeconds)
        {
            tracking = false;
            mismatchSeconds = settleSeconds = 0.0;
        }
    }
    else
    {
        // Outside tracking, the mismatch must stay above 4 dB for 0.4 s in a row, which with 10 ms
        // chunks is some 40 chunks.
        mismatchSeconds = mismatch > trackingStartDb ? mismatchSeconds + chunkSeconds : 0.0;
        if (mismatchSeconds >= trackingStartSeconds)
        {
            tracking = true;
            settleSeconds = 0.0;
        }
    }
}

void MatchStage::process (const juce::AudioBuffer<double>& dry, juce::AudioBuffer<double>& wet,
                          double wetProportion, bool matchOn) noexcept
{
    // Only the samples both buffers hold are used. Stereo needs two channels in both buffers;
    // otherwise channel 0 is processed alone.
    const auto n = juce::jmin (dry.getNumSamples(), wet.getNumSamples());
    if (n < 1 || dry.getNumChannels() < 1 || wet.getNumChannels() < 1)
        return;

    const auto stereo = dry.getNumChannels() >= 2 && wet.getNumChannels() >= 2;
    const auto numChannels = stereo ? 2 : 1;

    const auto chunkSeconds = n / sampleRate;
    // A 480-sample chunk at 48 kHz is 10 ms: fs ≈ 0.99667, and ff ≈ 0.980, or ≈ 0.951 while
    // tracking. The tracking state used here is the one left by the previous chunk.
    const auto fs = std::exp (-chunkSeconds / slowSeconds);
    const auto ff = std::exp (-chunkSeconds / (tracking ? fastTrackingSeconds : fastSeconds));

    // The sin6dB law of the dry/wet mixer that follows.
    const auto m = juce::jlimit (0.0, 1.0, std::isfinite (wetProportion) ? wetProportion : 1.0);
    // A mix of 0.5 gives d = e = 0.5; a mix of 1 gives d = 0 and e = 1.
    const auto d = juce::square (std::sin (juce::MathConstants<double>::halfPi * (1.0 - m)));
    const auto e = juce::square (std::sin (juce::MathConstants<double>::halfPi * m));

    double deviationDb = 0.0;
    for (int ch = 0; ch < numChannels; ++ch)
        updateChannel (channels[(size_t) ch], measure (dry.getReadPointer (ch), wet.getReadPointer (ch), n),
                       fs, ff, d, e, deviationDb);

    // The mode step runs after every channel has been updated, so it sees this chunk's averages.
    updateMode (chunkSeconds, deviationDb, mismatchDb (numChannels));

    // In a mono pass, the right ramp gets the left gain.
    const auto rightGainDb = channels[stereo ? 1 : 0].gainDb;
    ramps[0].setTargetValue (matchOn ? decibelsToGain (channels[0].gainDb) : 1.0);
    ramps[1].setTargetValue (matchOn ? decibelsToGain (rightGainDb) : 1.0);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& ramp = ramps[(size_t) ch];
        auto* data = wet.getWritePointer (ch);
        // A ramp at rest on exactly unity would leave the samples unchanged, so its loop is
        // skipped.
        if (! ramp.isSmoothing() && ramp.getCurrentValue() == 1.0)
            continue;
        for (int i = 0; i < n; ++i)
            data[i] *= ramp.getNextValue();
    }
}

double MatchStage::foldIntoOut (double outDb) noexcept
{
    // Both ramps' present values are averaged, and both are divided by the same divisor, so
    // unequal channels keep their ratio.
    const auto meanGain = juce::jmax (smallestMatchGain, (getRampValue (0) + getRampValue (1)) / 2.0);
    const auto appliedDb = juce::jmax (20.0 * std::log10 (meanGain), foldFloorDb);
    // With both ramps at 2 (about 6.02 dB) and outDb 20, the total of 26.02 dB clamps to 24. The
    // divisor is then about 1.585 for the 4 dB taken, so the ramps drop to about 1.26 and ramp
    // times output gain stays the same.
    const auto newOutDb = juce::jlimit (-outLimitDb, outLimitDb, appliedDb + outDb);
    const auto divisor = decibelsToGain (newOutDb - outDb);

    for (auto& ramp : ramps)
    {
        // Each ramp then glides from that remainder back to unity over rampSeconds.
        ramp.setCurrentAndTargetValue (ramp.getCurrentValue() / divisor);
        ramp.setTargetValue (1.0);
    }
    return newOutDb;
}

/*
 * Implements a dynamic peaking band for two channels. Setters on any thread store into atomic
 * mirrors and set the id's bit in pendingMask. prepare and process swap the mask for zero and
 * apply only the flagged ids. process cuts the audio into segments no longer than keyBuffer. In
 * each segment the peak filter runs on the audio, and the key is copied, band-limited by the
 * low-pass and high-pass, and fed to one gain computer per channel. After the last segment the
 * peak gain is recomputed from the offset and each computer's last gain, so it shapes the
 * following call.
 */
#include "dsp/T31.h"

#include <cmath>

namespace
{
    constexpr float keyFilterQ = 0.707f;
    // Offsets at or below this give the quietest gain the peaking design can take (a gain of
    // exactly 0 has no peaking filter).
    constexpr float lowestOffsetDb = -100.0f;
    // The bandMode setting always sets the computers to this fixed mode; its value matters only in
    // updatePeakGains, where 1 selects cuts.
    constexpr int curveMode = 0;

    // Settings before anyone configures the band: the filters' and gain computers' own defaults.
    constexpr std::array<float, T31::numParameters> initialSettings {
        1.0f, 100.0f, 0.707f, 0.0f, 0.0f,
        0.0f, 1.0f, 100.0f, 1.0f, 0.0f,
        100.0f, 100.0f, 0.0f };

    // Zero, negative and NaN frequencies all become the design's lowest frequency.
    float positiveFrequency (float hz) noexcept { return hz > 0.0f ? hz : BiquadPair::minimumFrequencyHz; }
}

T31::T31()
{
    for (size_t i = 0; i < mirrors.size(); ++i)
        mirrors[i].store (initialSettings[i]);
    // All bits are set, so the first applyPendingParameters, the one in prepare, applies every
    // initial setting; with 13 settings the mask is 8191.
    pendingMask.store ((1u << numParameters) - 1u);
    keyLowPass.setQ (keyFilterQ, keyFilterQ);
    keyHighPass.setQ (keyFilterQ, keyFilterQ);
}

void T31::setParameter (int id, float value) noexcept
{
    jassert (juce::isPositiveAndBelow (id, (int) numParameters));
    jassert (std::isfinite (value));
    // Release builds drop bad ids and non-finite values without a trace.
    if (! juce::isPositiveAndBelow (id, (int) numParameters) || ! std::isfinite (value))
        return;

    mirrors[(size_t) id].store (value);
    pendingMask.fetch_or (1u << id);
}

float T31::getParameter (int id) const noexcept
{
    return juce::isPositiveAndBelow (id, (int) numParameters) ? mirrors[(size_t) id].load() : 0.0f;
}

float T31::getLastGainDb (int channel) const noexcept
{
    // Any channel other than 1 reads channel 0.
    return gainComputers[channel == 1 ? 1 : 0].getLastGainDb();
}

void T31::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    jassert (newSpec.sampleRate > 0.0);
    spec = newSpec;
    // This also catches a NaN rate.
    if (! (spec.sampleRate > 0.0))
        spec.sampleRate = 44100.0;

    const auto channels = (int) juce::jmax (2u, spec.numChannels);
    // At least one sample, so the segment loop in process always advances; a capacity of 0 would
    // never end it.
    const auto samples = (int) juce::jmax (1u, spec.maximumBlockSize);
    keyBuffer.setSize (channels, samples, false, true, false);

    peakFilter.prepare (spec);
    keyLowPass.setQ (keyFilterQ, keyFilterQ);
    keyLowPass.prepare (spec);
    keyHighPass.setQ (keyFilterQ, keyFilterQ);
    keyHighPass.prepare (spec);

    for (auto& computer : gainComputers)
    {
        computer.prepare (spec.sampleRate);
        computer.reset();
    }

    applyPendingParameters();
}

void T31::reset() noexcept
{
    peakFilter.resetState();
    keyLowPass.resetState();
    keyHighPass.resetState();
    for (auto& computer : gainComputers)
        computer.reset();
}

void T31::applyPendingParameters() noexcept
{
    // Taking and clearing in one step means a bit set while this runs is kept for the next call.
    const auto mask = pendingMask.exchange (0);
    for (int id = 0; id < numParameters; ++id)
        if ((mask & (1u << id)) != 0)
            applyParameter (id, mirrors[(size_t) id].load());
}

void T31::applyParameter (int id, float value) noexcept
{
    switch (id)
    {
        case peakOn:               peakFilter.bypassed = value == 0.0f; break;
        case peakFrequency:        peakFilter.setFrequency (positiveFrequency (value), positiveFrequency (value)); break;
        case peakQ:                peakFilter.setQ (value, value); break;
        case peakOffsetDb:
        {
            // For example, -6 dB gives about 0.501, and -200 dB is held at -100, giving 1e-5.
            // updatePeakGains overwrites this gain at the end of every process call.
            const auto gain = std::pow (10.0f, juce::jmax (value, lowestOffsetDb) / 20.0f);
            peakFilter.setGain (gain, gain);
            break;
        }
        case bandMode:             for (auto& c : gainComputers) c.setCurveMode (curveMode); break;
        case threshold:            for (auto& c : gainComputers) c.setThresholdDb (value); break;
        case attack:               for (auto& c : gainComputers) c.setAttackMs (value); break;
        case release:              for (auto& c : gainComputers) c.setReleaseMs (value); break;
        case ratio:                for (auto& c : gainComputers) c.setRatio (value); break;
        case knee:                 for (auto& c : gainComputers) c.setKneeDb (value); break;
        case keyLowPassFrequency:  keyLowPass.setFrequency (positiveFrequency (value), positiveFrequency (value)); break;
        case keyHighPassFrequency: keyHighPass.setFrequency (positiveFrequency (value), positiveFrequency (value)); break;
        default:                   break; // listen: stored only
    }
}

void T31::process (juce::AudioBuffer<double>& audio, const juce::AudioBuffer<double>& key) noexcept
{
    applyPendingParameters();

    const auto numSamples = audio.getNumSamples();
    const auto capacity = keyBuffer.getNumSamples();
    // With a capacity of 512, 1200 samples run as 512, 512 and 176. With 0 samples no segment
    // runs, but the peak gain is still updated.
    for (int start = 0; start < numSamples; start += capacity)
        processSegment (audio, key, start, juce::jmin (capacity, numSamples - start));

    updatePeakGains();
}

void T31::processSegment (juce::AudioBuffer<double>& audio, const juce::AudioBuffer<double>& key,
                          int start, int n) noexcept
{
    // A band whose gain computers cannot reduce (ratio 1, as the presence band is set up) keeps
    // its peak at the offset: its key path would change nothing.
    const auto keyIdle = gainComputers[0].reducesNothing() && gainComputers[1].reducesNothing();

    // The key is copied first: in the chain it is the audio buffer itself.
    const auto keyChannels = keyIdle ? 0 : juce::jmin (key.getNumChannels(), keyBuffer.getNumChannels());
    // A key shorter than the audio gives only its overlap; past its end this is 0, and the segment
    // ends after the peak filter.
    const auto keySamples = juce::jmin (n, juce::jmax (0, key.getNumSamples() - start));
    for (int ch = 0; ch < keyChannels; ++ch)
        keyBuffer.copyFrom (ch, 0, key, ch, start, keySamples);

    juce::dsp::AudioBlock<double> audioBlock (audio);
    auto audioSegment = audioBlock.getSubBlock ((size_t) start, (size_t) n);
    // The audio is filtered with the gains set at the end of the previous call.
    peakFilter.processBlock (audioSegment);

    if (keyIdle)
        for (auto& computer : gainComputers)
            computer.follow (nullptr, 0);
    if (keyChannels < 1 || keySamples < 1)
        return;

    // Only the channels and samples just copied are filtered; the rest of keyBuffer holds stale
    // data.
    auto keySegment = juce::dsp::AudioBlock<double> (keyBuffer).getSubsetChannelBlock (0, (size_t) keyChannels)
                                                                .getSubBlock (0, (size_t) keySamples);
    keyLowPass.processBlock (keySegment);
    keyHighPass.processBlock (keySegment);

    // Only the last gain of each channel steers the band, so the curve is worked out once.
    const auto stereoKey = key.getNumChannels() >= 2;
    // A mono key drives computer 0 only; computer 1 keeps its last gain.
    for (int ch = 0; ch < (stereoKey ? 2 : 1); ++ch)
        gainComputers[(size_t) ch].follow (keyBuffer.getReadPointer (ch), keySamples);
}

void T31::updatePeakGains() noexcept
{
    const auto offsetDb = mirrors[peakOffsetDb].load();
    // The movement is held to between -maximumMovementDb and 0. For example, with an offset of 0
    // dB and a last gain of -4 dB inside that range, cuts give -4 dB and otherwise the band boosts
    // to +4 dB.
    const auto cuts = mirrors[bandMode].load() == 1.0f;
    const auto bandGainDb = [&] (int channel)
    {
        const auto movement = juce::jlimit (-maximumMovementDb, 0.0f, gainComputers[(size_t) channel].getLastGainDb());
        return cuts ? offsetDb + movement : offsetDb - movement;
    };

    const auto toGain = [] (float decibels) { return std::pow (10.0f, decibels / 20.0f); };
    peakFilter.setGain (toGain (bandGainDb (0)), toGain (bandGainDb (1)));
}

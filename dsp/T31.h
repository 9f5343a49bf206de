#pragma once

#include "dsp/BiquadPair.h"
#include "dsp/GainComputer.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

/** A dynamic equaliser band: a peaking filter whose gain moves by up to 3 dB with how hard a
    gain computer would compress a band-limited copy of the key. Boost mode lifts the band as
    the key gets louder; cut mode dips it.

    setParameter may be called from any thread: it stores an atomic mirror, and the audio thread
    takes the change over at the start of its next block (prepare takes it over at once). */
class T31
{
public:
    /** Setting ids of setParameter. */
    enum ParameterId
    {
        peakOn, peakFrequency, peakQ, peakOffsetDb, bandMode,
        threshold, attack, release, ratio, knee,
        keyLowPassFrequency, keyHighPassFrequency, listen,
        numParameters
    };

    T31();

    /** Any thread. Band mode 1 cuts, anything else boosts; frequencies of 0 Hz or less become
        5 Hz; the listen setting is stored and has no effect. */
    void setParameter (int id, float value) noexcept;
    float getParameter (int id) const noexcept;

    /** Preparing thread: sizes the key buffer and restarts the filters and gain
        computers. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    /** Audio thread. audio is changed in place; key steers it and may be the same buffer. The
        band's gain changes once per call. */
    void process (juce::AudioBuffer<double>& audio, const juce::AudioBuffer<double>& key) noexcept;

    /** The peak filter's current linear gain per channel, for inspection. */
    float getPeakGain (int channel) const noexcept { return peakFilter.getGain (channel); }
    float getLastGainDb (int channel) const noexcept;

    static constexpr float maximumMovementDb = 3.0f;

private:
    void applyPendingParameters() noexcept;
    void applyParameter (int id, float value) noexcept;
    void processSegment (juce::AudioBuffer<double>& audio, const juce::AudioBuffer<double>& key,
                         int start, int numSamples) noexcept;
    void updatePeakGains() noexcept;

    std::array<std::atomic<float>, numParameters> mirrors;
    std::atomic<juce::uint32> pendingMask { 0 };

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    BiquadPair peakFilter { BiquadPair::peak };
    BiquadPair keyLowPass { BiquadPair::lowPass };
    BiquadPair keyHighPass { BiquadPair::highPass };
    std::array<GainComputer, 2> gainComputers;
    juce::AudioBuffer<double> keyBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (T31)
};

#pragma once

#include "dsp/API5500.h"
#include "dsp/CompressorCore.h"
#include "dsp/DynamicShelf.h"
#include "dsp/GainReductionMeters.h"
#include "dsp/KeyConditioner.h"
#include "dsp/OversamplingManager.h"
#include "dsp/RatioDrift.h"

#include <atomic>

/** The compressor engine of the chain. Per chunk it runs the drifting subsonic high-pass on the
    wet signal P, lets the ratio drift, oversamples P and the key S, conditions the key,
    compresses P by it with stereo link and program-dependent timing, keeps the gain-reduction
    meters, colours P with the dynamic shelf and returns it at the host rate, padded to the
    fixed latency of the largest oversampling factor for the rate.

    Threads: setParameter may run on any thread and only stores atomics, which the audio thread
    takes over at the start of its next chunk; id 13 (OS Mode) and prepare must not overlap
    process (the processor holds its lock for both). */
class SubProcessor
{
public:
    explicit SubProcessor (juce::String nameToUse = "processor1");

    /** Setting ids (value meaning in brackets). */
    enum Setting
    {
        sidechainSwitch = 0,     // stored only
        ratioTableSelect = 1,    // non-zero: core ratio table, 0: dynamic-EQ table
        cornerTableSelect = 2,   // re-applies the Sc/HPF index
        ratioIndex = 5,          // 0..6, the ratio the drift wanders around
        attackValue = 6,         // 0.05..2.0, scales the program-dependent attack
        releaseValue = 7,        // 0.05..2.0, scales the program-dependent release
        kneeRatioIndex = 8,      // 0..6, knee 12 dB at 0 down to 0 dB at 6
        sidechainHighPass = 10,  // Sc/HPF index 0..9 (0 = off)
        hammerSwitch = 11,
        oversamplingMode = 13,   // 0 = ECO, 1 = HD; re-prepares the engine
        timeScaleValue = 14,     // Ratio index x 10/6
        link = 15                // 0..1
    };
    static constexpr int osModeId = oversamplingMode;

    /** Any thread (id 13: under the processor lock, never during process). */
    void setParameter (int id, float value) noexcept;
    void setNumInputChannels (int channels) noexcept { sidechainChannelCount = channels; }
    void setSidechainHighPassMode (int mode) noexcept { sidechainFilterMode = mode; }
    /** The Sc/HPF section switch; 0 keeps the sidechain high-pass out of the key path. */
    void setSidechainHighPassEnabled (int enabled) noexcept { sidechainSectionOn.store (enabled); }
    /** Corner of the dynamic shelf's residue high-pass (a model value), applied at once. */
    void setResidueHighPassHz (double hz) noexcept;

    /** Preparing thread: host rate, block size (at least 32) and main channel count (1 or 2).
        Allocates. */
    void prepare (double sampleRate, int blockSize, int channels);

    /** Audio thread: P is processed in place, S is the detector key (same length, as many
        channels as P). */
    void process (juce::AudioBuffer<double>& P, juce::AudioBuffer<double>& S) noexcept;

    /** Audio thread: forgets all stored audio and detector state (after a chunk whose output
        was not finite); settings, factor and latency stay. Until the next block, a new Ratio
        step applies at once, as after preparing. */
    void reset() noexcept;

    /** Stops the drift's timer; for an owner about to be destroyed on another thread. */
    void stopTimers() { driftHighPass.stopDrawing(); }

    double getLatencyInSamples() const noexcept { return (double) latency.load(); }
    /** Any thread: dB of reduction (positive), -50 at rest after prepare. */
    float getGainReductionDb (int channel) const noexcept { return meters.getPublishedChannelDb (channel); }
    float getAverageGainReductionDb() const noexcept      { return meters.getPublishedAverageDb(); }

    /** For inspection by tests and meters; audio-thread state. */
    const CompressorCore& getCore() const noexcept { return core; }
    const KeyConditioner& getKeyConditioner() const noexcept { return keyConditioner; }
    const OversamplingManager& getOversamplingManager() const noexcept { return oversampling; }
    /** The chain aligns its dry paths with the manager's delay lines 0 and 1. */
    OversamplingManager& getOversamplingManager() noexcept { return oversampling; }

    static constexpr double thresholdDb = -14.0;
    static constexpr float autoTimeScale = 0.9f;

private:
    /** The core, the key filters and (withMeters) the meters for a processing spec. */
    void prepareCompressorPart (const juce::dsp::ProcessSpec& spec, bool withMeters = true);
    void applyOversamplingMode (int mode);
    void applySettings() noexcept;
    void applyRatioDrift() noexcept;
    void processOversampled (juce::dsp::AudioBlock<double>& P, juce::dsp::AudioBlock<double>& S) noexcept;
    float mirror (int id) const noexcept { return mirrors[(size_t) id].load (std::memory_order_relaxed); }

    static constexpr int numMirrors = 16;
    std::array<std::atomic<float>, numMirrors> mirrors {};
    std::atomic<bool> settingsChanged { true };
    int osMode = 0;
    juce::String name;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    RatioDrift ratioDrift;
    int appliedRatioIndex = -1, appliedKneeIndex = -1; // the Ratio step the core runs at; -1: none yet
    // Until a block has run since prepare or reset, a Ratio step applies without a glide and an
    // OS Mode switch prepares the meters afresh too.
    bool processedSincePrepare = false;
    CompressorCore core;
    KeyConditioner keyConditioner;
    GainReductionMeters meters;
    int channelCount = 2;
    int sidechainFilterMode = 0;
    API5500<double> driftHighPass { "TXHP" };
    OversamplingManager oversampling;
    DynamicShelf shelf;
    std::atomic<int> latency { 0 };
    int sidechainChannelCount = 0;
    std::atomic<int> sidechainSectionOn { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubProcessor)
};

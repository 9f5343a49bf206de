#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Automatic output level matching: per channel, the wet gain that gives the dry/wet mix the
    power of the dry input, found from long-term dry, wet and cross averages (taking the sin6dB
    mix law and the dry/wet correlation into account). A tracking mode follows program changes
    faster. The gains always track; they are applied only while Match is on.

    All calls run on the audio thread (prepare on the preparing thread). */
class MatchStage
{
public:
    MatchStage();

    /** Clears the statistics and the mode, and snaps both gains to unity with 500 ms glides. */
    void prepare (double sampleRate);

    /** dry: the aligned input; wet: the processed signal, changed in place. wetProportion is the
        mixer's wet share (1 − Mix/100), clamped to [0, 1]. */
    void process (const juce::AudioBuffer<double>& dry, juce::AudioBuffer<double>& wet,
                  double wetProportion, bool matchOn) noexcept;

    /** Moves what the gains apply into an output level of outDb: returns the new output level
        (clamped to ±24 dB) and leaves the gains at the part the clamp could not take, gliding
        back to unity. The chain's gain does not step. */
    double foldIntoOut (double outDb) noexcept;

    double getRampValue (int channel) const noexcept;
    double getMatchGainDb (int channel) const noexcept;
    bool isTracking() const noexcept { return tracking; }

    static constexpr double rampSeconds = 0.5;
    static constexpr double outLimitDb = 24.0;

private:
    struct ChannelStatistics
    {
        double slowDry = 0, slowWet = 0, slowCross = 0;
        double fastDry = 0, fastWet = 0, fastCross = 0;
        double gainDb = 0;
    };

    struct ChunkMoments
    {
        double dry = 0, wet = 0, cross = 0;
    };

    static ChunkMoments measure (const double* dry, const double* wet, int numSamples) noexcept;
    void updateChannel (ChannelStatistics& st, const ChunkMoments& chunk, double slowFactor,
                        double fastFactor, double dryGain, double wetGain, double& deviationDb) noexcept;
    double mismatchDb (int numChannels) const noexcept;
    void updateMode (double chunkSeconds, double deviationDb, double mismatch) noexcept;

    double sampleRate = 48000.0;
    std::array<ChannelStatistics, 2> channels;
    double mismatchSeconds = 0, settleSeconds = 0;
    bool tracking = false;
    std::array<juce::SmoothedValue<double>, 2> ramps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatchStage)
};

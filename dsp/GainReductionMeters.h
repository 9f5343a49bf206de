#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The sub-processor's gain-reduction meters, in dB of reduction (positive): one per channel
    and one for the average of both. Each jumps up to a deeper reduction at once and glides back
    toward a lighter one (ramps of 0.5 s for the channels, 0.4 s for the average, restarted at
    each block). The audio thread updates them per block; the latest values can be read from
    any thread. */
class GainReductionMeters
{
public:
    GainReductionMeters();

    /** Preparing thread: every meter back to the rest value with ramps for the rate. */
    void prepare (double sampleRate) noexcept;

    /** Every meter back to the rest value; the ramps keep their lengths. */
    void reset() noexcept;

    /** Audio thread: one block's reductions of channel 0 and 1 over numSamples samples. */
    void update (double reduction0, double reduction1, int numSamples) noexcept;

    double getChannelDb (int channel) const noexcept { return channelMeters[channel == 1 ? 1 : 0].getCurrentValue(); }
    double getAverageDb() const noexcept             { return averageMeter.getCurrentValue(); }

    /** Any thread. */
    float getPublishedChannelDb (int channel) const noexcept { return published[channel == 1 ? 1 : 0].load(); }
    float getPublishedAverageDb() const noexcept             { return published[2].load(); }

    static constexpr double restDb = -50.0;
    static constexpr double channelRampSeconds = 0.5;
    static constexpr double averageRampSeconds = 0.4;

private:
    using Meter = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;
    Meter channelMeters[2], averageMeter;
    std::atomic<float> published[3];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainReductionMeters)
};

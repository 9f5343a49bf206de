#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <limits>

/** The colour stage after the sub-processor. Placeholder with the final interface: passes audio
    through; the run-time model values and the inputs are stored. */
class ColourModel
{
public:
    ColourModel() = default;

    void prepare (double rate, int block, int channels) { juce::ignoreUnused (rate, block, channels); }
    void updateCoefficients() noexcept {}
    void reset() noexcept {}

    /** Audio thread. */
    void process (juce::AudioBuffer<double>& buffer) noexcept { juce::ignoreUnused (buffer); }

    // Run-time model values (Hz and Q), NaN until the processor copies them in.
    double c1 = std::numeric_limits<double>::quiet_NaN(), q1 = std::numeric_limits<double>::quiet_NaN();
    double c2 = std::numeric_limits<double>::quiet_NaN(), q2 = std::numeric_limits<double>::quiet_NaN();
    double fc = std::numeric_limits<double>::quiet_NaN();

    std::atomic<double> gainReductionInput { 0.0 }; // dB
    std::atomic<double> driveInput { 0.0 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourModel)
};

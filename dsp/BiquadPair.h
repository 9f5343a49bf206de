#pragma once

#include "dsp/SmoothedIIRFilter.h"

/** A two-channel second-order filter of one fixed type whose coefficients glide to each new
    design. Channel 0 runs through the left section, channel 1 through the right; any further
    channels pass untouched. */
class BiquadPair
{
public:
    /** Filter types; any other value designs nothing (the sections stay wires). */
    enum Type
    {
        lowPass = 1,
        highPass = 3,
        peak = 4,
        bandPass = 5,
        lowShelf = 7,
        highShelf = 8
    };

    explicit BiquadPair (int filterType);

    /** Preparing thread: stores the processing spec, restarts both sections as wires and designs. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Designs both sections from the fields below and hands them over as glide targets. */
    void updateCoefficients() noexcept;

    /** A left frequency of 0 Hz or less becomes 5 Hz; a right one of 0 or less follows the left. */
    void setFrequency (float leftHz, float rightHz) noexcept;
    void setQ (float left, float right) noexcept;
    void setGain (float leftLinear, float rightLinear) noexcept;
    float getGain (int channel) const noexcept { return channel == 1 ? gainRight : gainLeft; }

    /** Audio thread. */
    void processBuffer (juce::AudioBuffer<double>& buffer) noexcept;
    void processBlock (juce::dsp::AudioBlock<double>& block) noexcept;

    /** Zeroes both sections' memory (after a non-finite chunk). */
    void resetState() noexcept;

    SmoothedIIRFilter& getSection (int channel) noexcept { return channel == 1 ? right : left; }

    /** Both sections have settled on their designs and nothing is bypassed, so a caller may run
        the plain recursion on the targets itself. */
    bool isSettled() const noexcept
    {
        return ! bypassed && ! left.isBypassed() && ! right.isBypassed()
            && left.hasSettled (left.getTargets()) && right.hasSettled (right.getTargets());
    }

    /** Highest design frequency as a fraction of the sample rate, just below Nyquist. */
    static constexpr float maximumFrequencyRatio = 0.476f;
    static constexpr float minimumFrequencyHz = 5.0f;

    /** The normalised design {b0, b1, b2, a1, a2} of a type, or a wire for an unknown type. */
    static SmoothedIIRFilter::Coefficients design (int type, double rate, float frequencyHz, float q, float gainLinear) noexcept;

    bool bypassed = false;
    double sampleRate = 44100.0;
    juce::uint32 blockSize = 512;
    juce::uint32 numChannels = 1;
    float frequencyLeft = 100.0f, frequencyRight = 100.0f;
    float qLeft = 0.707f, qRight = 0.707f;
    float gainLeft = 1.0f, gainRight = 1.0f;

private:
    void processChannel (SmoothedIIRFilter& section, double* samples, int numSamples) noexcept;

    const int type;
    SmoothedIIRFilter left, right;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BiquadPair)
};

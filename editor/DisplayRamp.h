#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A meter number's ballistics: jumps up to a new peak at once, holds it until its hold timer
    has fired, then glides down a fixed share of the way each tick. The owner runs the hold
    timer and calls releaseHold when it fires. Message thread. */
class DisplayRamp
{
public:
    explicit DisplayRamp (float initialValue = 0.0f);

    /** One tick with the latest reading. Returns true when the hold must restart (a new peak). */
    bool update (float reading, int fallSteps) noexcept;

    /** The hold time is over: the next readings below the display may pull it down. */
    void releaseHold() noexcept { released = true; }
    void advance (int steps) noexcept { ramp.skip (steps); }

    float getValue() const noexcept { return ramp.getCurrentValue(); }
    bool isReleased() const noexcept { return released; }

    /** 5 ms at 44.1 kHz: a fall of N steps per tick covers N / 220 of the way. */
    static constexpr int rampSteps = 220;
    /** More than rampSteps, so a rise lands on the reading in one tick. */
    static constexpr int jumpSteps = 300;

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ramp;
    bool released = false;
};

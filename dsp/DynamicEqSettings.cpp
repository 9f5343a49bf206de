/*
 * Prepares the processor's two dynamic-EQ bands for the stream and then gives each a fixed set of
 * values. Each band gets its own peak frequency, Q, mode, threshold and key low-pass. Both share
 * the attack, release, a zero knee, a zero peak offset, a 60 Hz key high-pass and listen off.
 */
#include "core/PluginProcessor.h"

namespace
{
    constexpr float goldenRatio = 1.6180339f;
    constexpr float coreThresholdDb = -14.0f;
    constexpr float attackMs = 24.1f, releaseMs = 5.3f;
    constexpr float keyHighPassHz = 60.0f;

    struct BandSettings
    {
        float frequencyHz, q, mode, thresholdDb, keyLowPassHz;
    };

    // A low-mid band that rises as the low end is driven, and a narrow presence band in cut
    // mode that stays flat while nothing gives it a ratio.
    constexpr BandSettings lowMidBand { 130.155f, 1.0f, 0.0f, coreThresholdDb, 320.31f };
    // The presence threshold is the core threshold times the ratio constant: -14 × 1.6180339 ≈
    // -22.65 dB. With a Q of 10 against the low-mid's 1, the band is ten times narrower for its
    // centre.
    constexpr BandSettings presenceBand { 6012.7f, 10.0f, 1.0f, coreThresholdDb * goldenRatio, 20000.0f };

    // Every parameter is written on each call, so a band is left with the same settings however it
    // was set before.
    void configure (T31& band, const BandSettings& s)
    {
        band.setParameter (T31::peakOn, 1.0f);
        band.setParameter (T31::peakFrequency, s.frequencyHz);
        band.setParameter (T31::peakQ, s.q);
        band.setParameter (T31::peakOffsetDb, 0.0f);
        band.setParameter (T31::bandMode, s.mode);
        band.setParameter (T31::threshold, s.thresholdDb);
        band.setParameter (T31::attack, attackMs);
        band.setParameter (T31::release, releaseMs);
        band.setParameter (T31::knee, 0.0f);
        band.setParameter (T31::keyHighPassFrequency, keyHighPassHz);
        band.setParameter (T31::keyLowPassFrequency, s.keyLowPassHz);
        band.setParameter (T31::listen, 0.0f);
    }
}

void PluginProcessor::prepareDynamicEq (const juce::dsp::ProcessSpec& spec)
{
    dynamicEq1.prepare (spec);
    configure (dynamicEq1, lowMidBand);
    dynamicEq2.prepare (spec);
    configure (dynamicEq2, presenceBand);
}

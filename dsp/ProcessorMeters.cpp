/*
 * Feeds the processor's level displays. Each chunk first lets the fall ticks counted since the
 * last chunk move the peak meters. It then gives the peak meters the chunk's peak in dB and the
 * held meters its RMS in dB. The readers return rest values unless audio runs unbypassed. Fall
 * lengths follow the sample rate, and history length follows the host block size.
 */
#include "core/PluginProcessor.h"

#include <cmath>

namespace
{
    constexpr double meterFloorDb = -100.0;
    constexpr double peakFallSeconds = 4.0;      // from any peak down to rest
    constexpr double meterTickSeconds = 0.1;     // each tick moves the fall by this much audio
    constexpr int maximumTicksPerChunk = 100;
    constexpr double historyReferenceBlock = 1024.0;
    constexpr double historyLengthScale = 2.0;
    constexpr double historyLengthExponent = 0.2;
    constexpr int fallbackHistoryLength = 16;

    double toDecibels (double level) noexcept
    {
        return juce::Decibels::gainToDecibels (level, meterFloorDb);
    }
}

void PluginProcessor::resetMeterBallistics()
{
    const auto rate = sanitiseSampleRate (currentSampleRate);
    // At 44.1 kHz the four-second fall is 176400 samples long.
    const auto length = (int) std::floor (peakFallSeconds * rate);
    for (auto& meter : peakMeters)
        meter.reset (length, meterRestDb);
}

void PluginProcessor::prepareMeters (double sampleRate, int hostBlockSize)
{
    juce::ignoreUnused (sampleRate);
    jassert (hostBlockSize > 0);

    const auto block = (double) juce::jmax (1, hostBlockSize);
    // The length is 2 * (1024 / block)^0.2, truncated: a 1024-sample block gives 2, a 32-sample
    // block gives 4 (32^0.2 is 2), and a 4096-sample block gives 1. A block large enough to
    // truncate to 0 gets the fallback length.
    historyLength = (int) (historyLengthScale * std::pow (historyReferenceBlock / block, historyLengthExponent));
    if (historyLength < 1)
        historyLength = fallbackHistoryLength;

    for (auto& meter : heldMeters)
        meter.prepare (historyLength, historyRestDb);
}

void PluginProcessor::advanceMeterFalls()
{
    // Takes every tick counted since the last chunk at once; the cap limits a long stall to 100
    // ticks, ten seconds of fall, more than the four-second fall needs.
    const auto ticks = juce::jmin (meterTickCounter.exchange (0), maximumTicksPerChunk);
    if (ticks <= 0)
        return;

    // At 48 kHz a tick moves each meter on by 4800 samples.
    const auto samplesPerTick = (int) (float) (sanitiseSampleRate (currentSampleRate) * meterTickSeconds);
    for (int t = 0; t < ticks; ++t)
        for (auto& meter : peakMeters)
            meter.advance (samplesPerTick);
}

void PluginProcessor::updatePeakMeter (const juce::AudioBuffer<double>& W, int channel, PeakMeter& meter)
{
    // The rest level goes in unless there is main input and the channel exists, so the meter
    // starts its fall.
    auto peakDb = (double) meterRestDb;
    if (getMainInputChannelCount() > 0 && channel < W.getNumChannels())
        peakDb = toDecibels (W.getMagnitude (channel, 0, W.getNumSamples()));
    meter.update (peakDb);
}

void PluginProcessor::meterInputLeft (const juce::AudioBuffer<double>& W)
{
    updatePeakMeter (W, 0, peakMeters[inputLeftMeter]);
}

void PluginProcessor::meterInputRight (const juce::AudioBuffer<double>& W)
{
    if (getMainInputChannelCount() > 1)
        updatePeakMeter (W, 1, peakMeters[inputRightMeter]);
}

void PluginProcessor::meterOutputLeft (const juce::AudioBuffer<double>& W)
{
    updatePeakMeter (W, 0, peakMeters[outputLeftMeter]);
}

void PluginProcessor::meterOutputRight (const juce::AudioBuffer<double>& W)
{
    if (getMainInputChannelCount() > 1)
        updatePeakMeter (W, 1, peakMeters[outputRightMeter]);
}

void PluginProcessor::updateLevelHistory (const juce::AudioBuffer<double>& W, int channel, HeldLevelMeter& meter)
{
    // A mono input feeds both the left and the right history from channel 0.
    const auto source = getMainInputChannelCount() < 2 ? 0 : channel;
    if (source >= W.getNumChannels() || W.getNumSamples() < 1)
        return;

    meter.push (toDecibels (W.getRMSLevel (source, 0, W.getNumSamples())));
}

bool PluginProcessor::metersAreLive() const noexcept
{
    return mirrors.bypass.load() == 0.0f && isProcessingAudio();
}

float PluginProcessor::getMeterLevel (int which) const
{
    jassert (which == 0 || which == 1);
    if (! metersAreLive())
        return meterRestDb;

    const auto& left = peakMeters[which == 0 ? inputLeftMeter : outputLeftMeter];
    const auto& right = peakMeters[which == 0 ? inputRightMeter : outputRightMeter];
    // Stereo shows the mean of the two sides taken in dB, not in gain.
    if (getMainInputChannelCount() > 1)
        return (float) ((left.getPublishedDb() + right.getPublishedDb()) * 0.5);
    return (float) left.getPublishedDb();
}

float PluginProcessor::getHeldLevel (int which, int channel)
{
    jassert ((which == 0 || which == 1) && (channel == 0 || channel == 1));
    if (! metersAreLive())
        return historyRestDb;

    // The right meter of each pair is taken as the index just after its left one.
    const auto index = (which == 0 ? inputLeftMeter : outputLeftMeter) + (channel == 1 ? 1 : 0);
    return (float) heldMeters[(size_t) index].take();
}

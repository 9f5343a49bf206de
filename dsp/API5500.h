#pragma once

#include "dsp/RandomFraction.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

/** A state-variable high-pass band whose output gain wanders: a timer redraws it at random, by
    less than the drift percentage, and the audio thread takes the new gain at its next block.
    Used as the subsonic high-pass on the wet signal.

    Threads: the timer callback (message thread, or whoever calls drawNow) only writes the
    atomics; everything else belongs to the thread that prepares and processes. */
template <typename SampleType>
class API5500 : private juce::MultiTimer
{
public:
    explicit API5500 (juce::String nameToUse = {}) : name (std::move (nameToUse))
    {
        updateCoefficients();
        startTimer (timerId, 10000);
    }

    ~API5500() override { stopTimer (timerId); }

    /** Call updateCoefficients afterwards. */
    void setFrequencyHz (double hz) noexcept { jassert (hz > 0.0); frequencyHz = hz; }
    void setQ (double q) noexcept            { jassert (q > 0.0); Q = q > 0.0 ? q : 0.7071; }
    void setDriftPercent (double percent) noexcept { driftPercent = percent; }
    void setEnabled (bool on) noexcept       { enabled = on; }

    /** Stores the rate and zeroes one state pair per channel (allocates). */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        jassert (spec.sampleRate > 0.0);
        sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
        s1.assign (juce::jmax<size_t> (1, spec.numChannels), SampleType (0));
        s2.assign (juce::jmax<size_t> (1, spec.numChannels), SampleType (0));
        updateCoefficients();
    }

    void updateCoefficients() noexcept
    {
        const auto hz = juce::jlimit (1.0e-3, 0.49 * sampleRate, frequencyHz);
        g = (SampleType) std::tan (juce::MathConstants<double>::pi * hz / sampleRate);
        k = (SampleType) (1.0 / Q);
        a1 = SampleType (1) / (SampleType (1) + g * k + g * g);
    }

    /** Draws new gains now and redraws every intervalMs from then on. */
    void restartDrawing (int intervalMs)
    {
        jassert (intervalMs > 0);
        drawNow();
        startTimer (timerId, juce::jmax (1, intervalMs));
    }

    /** No more draws from the timer (before the owner goes away on another thread). */
    void stopDrawing() { stopTimer (timerId); }

    /** Draws two gains within the drift and flags them for the audio thread. */
    void drawNow() noexcept
    {
        const auto u1 = nextRandomFraction (driftPercent);
        const auto u2 = nextRandomFraction (driftPercent);
        drawnGains[0].store ((1.0 + u1) * baseGain);
        drawnGains[1].store ((1.0 + u2) * baseGain);
        newDraw.store (true, std::memory_order_release);
    }

    /** Audio thread, once per block: adopts a pending draw. True when the gain changed. */
    bool applyNewDraw() noexcept
    {
        if (! newDraw.exchange (false, std::memory_order_acq_rel))
            return false;
        outputGain = (SampleType) drawnGains[1].load();
        return true;
    }

    /** Audio thread. */
    SampleType processSample (int channel, SampleType x) noexcept
    {
        if (! enabled || ! juce::isPositiveAndBelow (channel, (int) s1.size()))
            return x;

        auto& z1 = s1[(size_t) channel];
        auto& z2 = s2[(size_t) channel];
        const auto hp = (x - (g + k) * z1 - z2) * a1;
        const auto bp = g * hp + z1;
        z1 = bp + g * hp;
        const auto lp = g * bp + z2;
        z2 = lp + g * bp;
        return outputGain * hp;
    }

    /** Audio thread: processSample over n samples of each channel, in place; two channels of
        doubles run side by side in one register pair, each lane as its own loop would. */
    void processChannels (SampleType* const* channels, int numChannels, int n) noexcept
    {
        if (! enabled)
            return;
        const auto count = juce::jmin (numChannels, (int) s1.size());
        int ch = 0;
        if constexpr (std::is_same_v<SampleType, double>)
        {
            if (count >= 2)
            {
                using Pair = double __attribute__ ((vector_size (16)));
                const Pair gk { g + k, g + k }, gg { g, g }, a { a1, a1 }, gain { outputGain, outputGain };
                Pair z1 { s1[0], s1[1] }, z2 { s2[0], s2[1] };
                auto* left = channels[0];
                auto* right = channels[1];
                for (int i = 0; i < n; ++i)
                {
                    const Pair x { left[i], right[i] };
                    const auto hp = (x - gk * z1 - z2) * a;
                    const auto bp = gg * hp + z1;
                    z1 = bp + gg * hp;
                    const auto lp = gg * bp + z2;
                    z2 = lp + gg * bp;
                    const auto out = gain * hp;
                    left[i] = out[0];
                    right[i] = out[1];
                }
                s1[0] = z1[0];
                s1[1] = z1[1];
                s2[0] = z2[0];
                s2[1] = z2[1];
                ch = 2;
            }
        }
        for (; ch < count; ++ch)
            for (int i = 0; i < n; ++i)
                channels[ch][i] = processSample (ch, channels[ch][i]);
    }

    /** Audio thread: zeroes the filter's memory. */
    void reset() noexcept
    {
        std::fill (s1.begin(), s1.end(), SampleType (0));
        std::fill (s2.begin(), s2.end(), SampleType (0));
    }

    /** Audio thread: state values this small are set to 0 so that silence stays clean. */
    void flushTinyStates() noexcept
    {
        constexpr auto threshold = (SampleType) 1.0e-8f;
        for (auto* states : { &s1, &s2 })
            for (auto& s : *states)
                if (std::abs (s) <= threshold)
                    s = SampleType (0);
    }

    SampleType getOutputGain() const noexcept { return outputGain; }

private:
    void timerCallback (int id) override
    {
        if (id == timerId)
            drawNow();
    }

    static constexpr int timerId = 1;
    std::atomic<double> drawnGains[2] { { 1.0 }, { 1.0 } };
    std::atomic<bool> newDraw { false };
    SampleType g {}, a1 {}, k {};
    std::vector<SampleType> s1 { SampleType (0) }, s2 { SampleType (0) };
    double sampleRate = 44100.0;
    double frequencyHz = 1000.0;
    double Q = 0.7071;
    double baseGain = 1.0;
    double driftPercent = 0.0;
    SampleType outputGain = SampleType (1);
    bool enabled = true;
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (API5500)
};

#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <limits>
#include <vector>

/** Colours the compressed signal in proportion to the gain reduction: a 3500 Hz high shelf that
    rises toward +12 dB as the reduction grows, smoothed over 0.4 s, and a soft saturation whose
    drive follows the shelf and whose high-passed residue is mixed back in. Flat and transparent
    with no reduction and no offset. Double precision, run at the oversampled rate.

    The owner per block: setLevelDb / setOffsetDb, setSampleRate (base rate x factor), then
    updateHighPass when takeRedesignRequest() is true, then process. */
class DynamicShelf
{
public:
    DynamicShelf() = default;

    /** Reduction in dB (>= 0) that drives the shelf; audio thread, per block. */
    void setLevelDb (double dB) noexcept  { level = dB; }
    /** Constant lift in dB added to the shelf target (0.35 with Hammer). */
    void setOffsetDb (double dB) noexcept { offset = dB; }
    /** Corner of the saturation residue's high-pass in Hz; call updateHighPass afterwards. */
    void setResidueHighPassHz (double hz) noexcept { residueHighPassHz = hz; }

    /** rate <= 0 becomes 48000, block and channels at least 1. Allocates. */
    void prepare (double rate, int blockSize, int channels);
    /** A rate <= 0 means the base rate; a real change re-arms the filters. */
    void setSampleRate (double rate) noexcept;
    void reset() noexcept;

    /** True once after the filters were re-armed (rate change, prepare, reset). */
    bool takeRedesignRequest() noexcept { return redesignRequested.exchange (false); }

    /** Designs the residue high-pass (a corner that was never set leaves it a wire) and makes
        the shelf redesign at the next block. */
    void updateHighPass() noexcept;

    /** Audio thread: processes the block in place. */
    void process (juce::dsp::AudioBlock<double> block) noexcept;

    double getSmoothedShelfGainDb() const noexcept { return smoothedShelfGainDb; }
    double getCurrentRate() const noexcept         { return currentRate; }

    static constexpr double shelfCornerHz = 3500.0;
    static constexpr double shelfSlope = 0.9;
    static constexpr double redesignStepDb = 0.02;

private:
    struct Coefficients { double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0; };

    /** Transposed direct form II, for a double or a pair of them (each lane on its own). */
    template <typename Sample>
    static Sample runFilter (Sample b0, Sample b1, Sample b2, Sample a1, Sample a2, Sample in, Sample& s1, Sample& s2) noexcept
    {
        const auto out = b0 * in + s1;
        s1 = b1 * in - a1 * out + s2;
        s2 = b2 * in - a2 * out;
        return out;
    }

    /** Samples the passes of process work through at a time (their scratch lives on the stack). */
    static constexpr int runLength = 64;
    void processStereoRun (double* left, double* right, int n, double drive) noexcept;
    void processMonoRun (double* samples, int n, double drive, std::array<double, 4>& state) noexcept;

    void designShelf (double gainDb) noexcept;
    double clampCorner (double hz) const noexcept { return juce::jlimit (10.0, 0.49 * currentRate, hz); }

    double baseRate = 48000.0;
    int blockSize = 512, numChannels = 2;
    double currentRate = 48000.0;
    double levelScale = 0.2;
    double shelfRangeDb = 12.0;
    double residueMix = 0.7;
    double smoothingSeconds = 0.4;
    double driveRange = 4.0;
    double residueHighPassHz = std::numeric_limits<double>::quiet_NaN();
    double level = 0.0;
    double offset = 0.0;
    std::atomic<bool> redesignRequested { true };
    double smoothedShelfGainDb = 0.0;
    double lastDesignedGainDb = -1e9;
    Coefficients residueHighPass, shelf;
    std::vector<std::array<double, 4>> channelStates { 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicShelf)
};

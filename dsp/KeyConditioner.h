#pragma once

#include "dsp/BiquadPair.h"

/** Shapes the compressor's detector key at the oversampled rate: a fixed 20 Hz high-pass, the
    user's stepped sidechain high-pass, two mid peaks added back in parallel, and fixed shelves
    and a low peak that tilt what the detector hears. Hammer trims the mid copies and lifts the
    top. Double precision; no allocation after prepare. */
class KeyConditioner
{
public:
    KeyConditioner();

    /** Preparing thread: prepares every filter for the processing spec (the oversampled rate) and sizes the
        copy buffers for blocks of up to maxSamples. Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec, int maxSamples);

    /** Corner of the stepped sidechain high-pass in Hz; 0 or less becomes 5 Hz. The design
        glides, so this may be set between blocks on the audio thread. */
    void setSidechainHighPassHz (float hz) noexcept;
    void setHammer (bool on) noexcept;

    /** Audio thread: conditions the key in place. The sidechain high-pass runs only when
        sidechainHighPassOn. */
    void process (juce::dsp::AudioBlock<double>& key, bool sidechainHighPassOn) noexcept;

    /** Audio thread: zeroes every filter's memory. */
    void reset() noexcept;

    const BiquadPair& getSidechainHighPass() const noexcept { return sidechainHighPass; }
    const BiquadPair& getPeak639() const noexcept           { return peak639; }
    const BiquadPair& getHighShelf10080() const noexcept    { return highShelf10080; }

    static constexpr float hammerMidGain = 0.8093f;   // -1.84 dB on both mid copies
    static constexpr float hammerTopGain = 1.30903f;  // +2.34 dB above 10 kHz

private:
    /** The settled stereo case in one pass; false (and nothing done) when it does not apply. */
    bool processSettledStereo (juce::dsp::AudioBlock<double>& key, bool sidechainHighPassOn) noexcept;

    BiquadPair sidechainHighPass { BiquadPair::highPass };
    BiquadPair peak639 { BiquadPair::peak }, peak757 { BiquadPair::peak };
    BiquadPair highShelf10080 { BiquadPair::highShelf };
    BiquadPair lowShelf9000 { BiquadPair::lowShelf };
    BiquadPair highShelf45 { BiquadPair::highShelf };
    BiquadPair peak45 { BiquadPair::peak };
    BiquadPair highPass20 { BiquadPair::highPass };
    juce::AudioBuffer<double> copy639, copy757;
    bool hammer = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyConditioner)
};

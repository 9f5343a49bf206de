#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

/** A held history meter for one channel: the audio side keeps a short history of chunk RMS
    levels and holds the loudest mean since the editor last looked; the editor side takes that
    value and asks the audio side to start holding afresh.

    push runs on the audio thread, take on the editor's timer thread; they meet only in
    atomics. */
class HeldLevelMeter
{
public:
    HeldLevelMeter() = default;

    /** Preparing thread: a history of the given length at the rest value, and the hold back at
        rest. */
    void prepare (int historyLength, float restDb);

    /** Audio thread: one chunk's RMS level in dB. */
    void push (double rmsDb) noexcept;

    /** Editor thread: the loudest mean since the previous take, or the value last taken when
        the audio side has not published since. */
    double take() noexcept;

    int getHistoryLength() const noexcept { return (int) history.size(); }
    double getPublishedDb() const noexcept { return published.load(); }

private:
    // Audio side
    std::vector<float> history;
    double held = -63.0;
    double restDb = -63.0;

    // Shared
    std::atomic<double> published { -63.0 };
    std::atomic<int> updateCounter { 0 };
    std::atomic<int> restartRequested { 0 };

    // Editor side
    double valueHandedToEditor = -63.0;
    int counterLastSeen = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeldLevelMeter)
};

#pragma once

#include <atomic>
#include <cstdint>

/** The state an OS Mode switch shares between threads: the mode the signal path runs in, the
    mode waiting to be applied, and the output mute that covers a switch during playback, in one
    atomic word. Host automation on the audio thread, the panel on the message thread and the
    delayed un-mute all change it; each change is one compare-exchange, so nobody acts on half
    of another thread's change (a mode taken for applying but not yet marked applied, a mute
    cleared just after a new mode was asked for). Modes are 0 (ECO) and 1 (HD), any value
    above 0.5 counting as HD; none is -1. Lock-free; any thread. */
class OsModeState
{
public:
    static constexpr int none = -1;

    /** Asks for a mode. False when there is nothing to do: the mode runs already, no other is
        pending and the output is not muted for a switch. */
    bool request (float mode) noexcept
    {
        const auto wanted = mode > 0.5f ? 1 : 0;
        auto seen = word.load();
        for (;;)
        {
            if (appliedOf (seen) == wanted && pendingOf (seen) == none && ! mutedOf (seen))
                return false;
            if (word.compare_exchange_weak (seen, pack (appliedOf (seen), wanted, mutedOf (seen))))
                return true;
        }
    }

    /** Takes the pending mode and, in the same step, marks it as the mode the path runs in;
        none when nothing was pending. */
    int takePending() noexcept
    {
        auto seen = word.load();
        for (;;)
        {
            const auto mode = pendingOf (seen);
            if (mode == none)
                return none;
            if (word.compare_exchange_weak (seen, pack (mode, none, mutedOf (seen))))
                return mode;
        }
    }

    void mute() noexcept { word.fetch_or (mutedBit); }

    /** Clears the mute unless a mode is pending (its switch still needs the silence, and the
        process core will ask for it to be applied); true when it cleared. */
    bool unmuteUnlessPending() noexcept
    {
        auto seen = word.load();
        for (;;)
        {
            if (pendingOf (seen) != none)
                return false;
            if (word.compare_exchange_weak (seen, seen & ~mutedBit))
                return true;
        }
    }

    /** Preparing thread: the output plays again; a pending mode stays pending. */
    void clearMute() noexcept { word.fetch_and (~mutedBit); }

    int getApplied() const noexcept { return appliedOf (word.load()); }
    /** The pending mode as the parameter value, -1 when none. */
    float getPending() const noexcept { return (float) pendingOf (word.load()); }
    bool isMuted() const noexcept { return mutedOf (word.load()); }

private:
    // Bits 0-1: applied mode + 1; bits 2-3: pending mode + 1; bit 4: muted.
    static constexpr std::uint32_t modeMask = 3, pendingShift = 2, mutedBit = 16;

    static int appliedOf (std::uint32_t w) noexcept { return (int) (w & modeMask) - 1; }
    static int pendingOf (std::uint32_t w) noexcept { return (int) ((w >> pendingShift) & modeMask) - 1; }
    static bool mutedOf (std::uint32_t w) noexcept { return (w & mutedBit) != 0; }
    static std::uint32_t pack (int applied, int pending, bool muted) noexcept
    {
        return (std::uint32_t) (applied + 1) | ((std::uint32_t) (pending + 1) << pendingShift) | (muted ? mutedBit : 0u);
    }

    std::atomic<std::uint32_t> word { pack (none, none, false) };
};

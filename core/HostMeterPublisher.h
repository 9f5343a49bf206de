#pragma once

#include <atomic>

/** What a host hears of the gain reduction through the Gain Reduction meter parameter: when a
    reduction is worth a parameter change, and who may send one.

    Every change a host hears goes to its GUI thread (automation lane, generic view, control
    surface), for each instance. A reduction is therefore sent only when it differs by at least
    the readouts' resolution (0.1 dB) from the one the host was last sent, and a reduction below
    that resolution is sent as 0. Measuring from what was sent, rather than rounding each value
    on its own, is the hysteresis: a reduction that wavers by less than 0.1 dB around any level,
    0.1 dB itself included, sends nothing after its first value.

    Two threads send: the audio thread, which publishes while audio runs under VST3, and the
    message thread, which lays the meter to rest when the audio stops (and publishes under the
    other wrappers). A sender holds the publication for the whole of its parameter change; the
    other finds it busy and tries again at its next turn, so the value a host saw last is always
    the one recorded here. Lock-free; any thread. */
class HostMeterPublisher
{
public:
    enum class Outcome { sent, unchanged, busy };

    /** The readouts' resolution, in dB of reduction. */
    static constexpr float resolutionDb = 0.1f;

    /** Whether a host that was last sent lastSentDb (negative: nothing since construction or the
        last restore) should hear of reductionDb. */
    static bool isNews (float lastSentDb, float reductionDb) noexcept;

    /** The reduction a host is sent for reductionDb: 0 below the resolution (NaN included). */
    static float shownDb (float reductionDb) noexcept;

    /** Calls send (shown reduction in dB) when reductionDb is news and nobody else is sending,
        and records what was sent. send changes the parameter and notifies whoever must hear. */
    template <typename Send>
    Outcome offer (float reductionDb, Send&& send)
    {
        auto seen = state.load();
        do
        {
            if (isSending (seen))
                return Outcome::busy;
            if (! isNews (seen, reductionDb))
                return Outcome::unchanged;
        } while (! state.compare_exchange_weak (seen, sending));

        const auto shown = shownDb (reductionDb);
        send (shown);
        finishSending (shown);
        return Outcome::sent;
    }

    /** After a state restore, which may have set the parameter itself: the next offer reaches
        the host whatever it was sent before, also when a send is under way now. */
    void forget() noexcept;

    /** The reduction last sent in dB; negative when nothing was, or while a send is under way. */
    float getLastSentDb() const noexcept { return state.load(); }

private:
    static constexpr float nothingSent = -1.0f;
    static constexpr float sending = -2.0f;          // a sender holds the publication
    static constexpr float sendingForgotten = -3.0f; // ... and a restore came meanwhile

    static bool isSending (float s) noexcept { return s == sending || s == sendingForgotten; }
    void finishSending (float shown) noexcept;

    std::atomic<float> state { nothingSent };
};

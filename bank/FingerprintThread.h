#pragma once

#include "bank/BankIndexReceiver.h"
#include "bank/BankScan.h"

#include <functional>
#include <memory>

/** The bank's background index thread: each start runs one pass over the bank folder on a
    thread of its own ("Halvessa preset bank poll") and posts the new index and fingerprint to
    the receiver. A pass owns everything it touches (its hooks, the previous index, the new
    one), so a pass that does not stop in time is left to finish on its own rather than killed
    inside a file read or an allocation; it then posts nothing. */
class FingerprintThread
{
public:
    static constexpr const char* threadName = "Halvessa preset bank poll";
    /** How long the owner waits for a running pass when it is destroyed. */
    static constexpr int stopTimeoutMs = 4000;

    /** Replaceable parts, for tests and benchmarks. Empty members use the real ones. */
    struct Seams
    {
        /** Runs the pass somewhere; true when it will run. Default: a new juce::Thread. */
        std::function<bool (std::function<void()> pass)> launch;
        /** Default: getBankRoot. Called on the pass's thread. */
        std::function<juce::File()> bankRoot;
        /** Default: readPresetFile. Called on the pass's thread. */
        std::function<bool (const juce::File&, PresetSnapshot&)> readPreset;
    };

    /** Message thread: the weak reference to the receiver is made here, once. */
    explicit FingerprintThread (BankIndexReceiver& receiver, Seams seams = {});
    /** Message thread: stop (stopTimeoutMs). */
    ~FingerprintThread();

    /** Message thread. Starts one pass with the index the receiver installed last (may be
        null) and the receiver's generation; false, starting nothing, while a pass runs. */
    bool start (std::shared_ptr<const BankIndex> previousIndex, int generation);

    /** True from start until the pass ends. Any thread. */
    bool isRunning() const noexcept;

    /** Message thread. Asks the running pass to give up (it will post nothing) and waits up to
        timeoutMs for it. True when no pass runs any more; false when it is still running,
        abandoned to finish alone. */
    bool stop (int timeoutMs);

private:
    struct Pass;

    juce::WeakReference<BankIndexReceiver> receiver;
    Seams seams;
    std::shared_ptr<Pass> current;

    JUCE_DECLARE_NON_COPYABLE (FingerprintThread)
};

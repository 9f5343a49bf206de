#pragma once

#include "bank/BankIndexReceiver.h"
#include "bank/BankScan.h"

#include <functional>
#include <memory>
#include <thread>

/** The bank's background index thread: each start runs one pass over the bank folder on a
    thread of its own ("Halvessa preset bank poll") and posts the new index and fingerprint to
    the receiver. A pass owns everything it touches (its hooks, the previous index, the new
    one), so a pass that does not stop in time (a read stuck on a hung network folder) is left
    to finish on its own rather than killed inside a file read or an allocation; it then posts
    nothing, and the library it runs in stays loaded for the rest of the process, since the
    host may unload it once the last instance is gone. A pass that stops in time is joined, so
    none of its code runs after the owner is gone. */
class FingerprintThread
{
public:
    static constexpr const char* threadName = "Halvessa preset bank poll";
    /** How long the owner waits for a running pass when it is destroyed. */
    static constexpr int stopTimeoutMs = 4000;

    /** Replaceable parts, for tests and benchmarks. Empty members use the real ones. */
    struct Seams
    {
        /** Runs the pass somewhere; true when it will run. Default: a thread of its own,
            joined once the pass has ended. */
        std::function<bool (std::function<void()> pass)> launch;
        /** Default: getBankRoot. Called on the pass's thread. */
        std::function<juce::File()> bankRoot;
        /** Default: readPresetFile. Called on the pass's thread. */
        std::function<bool (const juce::File&, PresetSnapshot&)> readPreset;
        /** Called once on the message thread when a pass is abandoned to finish alone.
            Default: Platform::keepThisLibraryLoaded. */
        std::function<void()> keepCodeLoaded;
    };

    /** Message thread: the weak reference to the receiver is made here, once. */
    explicit FingerprintThread (BankIndexReceiver& receiver, Seams seams = {});
    /** Message thread: stop (stopTimeoutMs), which waits only when no stop was asked yet. */
    ~FingerprintThread();

    /** Message thread. Starts one pass with the index the receiver installed last (may be
        null) and the receiver's generation; false, starting nothing, while a pass runs. */
    bool start (std::shared_ptr<const BankIndex> previousIndex, int generation);

    /** True from start until the pass ends. Any thread. */
    bool isRunning() const noexcept;

    /** Message thread. Asks the running pass to give up (it will post nothing) and waits up to
        timeoutMs for it, once: a pass already asked to stop is not waited for again. True when
        no pass runs any more; false when it is still running, abandoned to finish alone. */
    bool stop (int timeoutMs);

private:
    struct Pass;

    void joinEndedPass();
    void abandonPass();

    juce::WeakReference<BankIndexReceiver> receiver;
    Seams seams;
    std::shared_ptr<Pass> current;
    /** The thread of the default launch: joined once its pass has ended, detached when the
        pass is abandoned. */
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (FingerprintThread)
};

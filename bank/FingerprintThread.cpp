#include "bank/FingerprintThread.h"

#include "core/storage/BankFolder.h"
#include "platform/LibraryLifetime.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <system_error>

struct FingerprintThread::Pass
{
    std::atomic<bool> exitRequested { false };
    juce::WaitableEvent finished { true };
};

namespace
{
    /** The result of one pass, delivered on the message thread. */
    class IndexReadyMessage final : public juce::CallbackMessage
    {
    public:
        IndexReadyMessage (juce::WeakReference<BankIndexReceiver> receiverToUse, juce::int64 fingerprintOfBank,
                           std::shared_ptr<const BankIndex> newIndex, int generationAtStart)
            : receiver (std::move (receiverToUse)), fingerprint (fingerprintOfBank),
              index (std::move (newIndex)), generation (generationAtStart) {}

        void messageCallback() override
        {
            if (auto* target = receiver.get())
                target->installIndex (fingerprint, std::move (index), generation);
        }

    private:
        juce::WeakReference<BankIndexReceiver> receiver;
        juce::int64 fingerprint;
        std::shared_ptr<const BankIndex> index;
        int generation;
    };

    class ViewRefreshMessage final : public juce::CallbackMessage
    {
    public:
        explicit ViewRefreshMessage (juce::WeakReference<BankIndexReceiver> receiverToUse) : receiver (std::move (receiverToUse)) {}

        void messageCallback() override
        {
            if (auto* target = receiver.get())
                target->refreshView();
        }

    private:
        juce::WeakReference<BankIndexReceiver> receiver;
    };

    void nameThisThread()
    {
        // Linux keeps at most 15 bytes of a thread's name and refuses longer ones outright.
        constexpr int linuxThreadNameBytes = 15;
        juce::Thread::setCurrentThreadName (juce::String (FingerprintThread::threadName).substring (0, linuxThreadNameBytes));
    }
}

void postViewRefresh (juce::WeakReference<BankIndexReceiver> receiver)
{
    (new ViewRefreshMessage (std::move (receiver)))->post();
}

FingerprintThread::FingerprintThread (BankIndexReceiver& receiverToUse, Seams seamsToUse)
    : receiver (&receiverToUse), seams (std::move (seamsToUse))
{
}

FingerprintThread::~FingerprintThread()
{
    stop (stopTimeoutMs);
}

bool FingerprintThread::isRunning() const noexcept
{
    return current != nullptr && ! current->finished.wait (0);
}

bool FingerprintThread::start (std::shared_ptr<const BankIndex> previousIndex, int generation)
{
    if (isRunning())
        return false;
    joinEndedPass();

    auto pass = std::make_shared<Pass>();
    // Everything the pass uses is copied into it: the owner may be gone before it ends.
    auto run = [pass, target = receiver, previous = std::move (previousIndex), generation,
                bankRoot = seams.bankRoot, readPreset = seams.readPreset]() mutable
    {
        nameThisThread();
        BankScanHooks hooks;
        hooks.shouldExit = [&pass] { return pass->exitRequested.load(); };
        hooks.readPreset = readPreset;
        auto index = std::make_shared<BankIndex>();
        const auto ok = buildBankIndex (bankRoot ? bankRoot() : storage::getBankRoot(), &hooks, *index, previous.get());
        previous.reset();

        if (! pass->exitRequested.load())
        {
            const auto fingerprint = ok ? index->fingerprint : 0;
            (new IndexReadyMessage (std::move (target), fingerprint, ok ? std::move (index) : nullptr, generation))->post();
        }
        pass->finished.signal();
    };

    current = pass;
    auto launched = false;
    if (seams.launch)
    {
        launched = seams.launch (std::move (run));
    }
    else
    {
        try
        {
            // As juce::Thread does for its threads, an exception ends the pass, not the host.
            worker = std::thread ([run = std::move (run)]() mutable { try { run(); } catch (...) { jassertfalse; } });
            launched = true;
        }
        catch (const std::system_error&) {}
    }

    if (! launched)
        pass->finished.signal();
    return launched;
}

bool FingerprintThread::stop (int timeoutMs)
{
    if (current == nullptr)
        return true;

    // Never killed: a pass that does not end in time finishes on its own, posting nothing, and
    // counts as running until then. Asked once, waited for once.
    const bool firstRequest = ! current->exitRequested.exchange (true);
    if (current->finished.wait (firstRequest ? timeoutMs : 0))
    {
        joinEndedPass();
        return true;
    }

    if (firstRequest)
        abandonPass();
    return false;
}

void FingerprintThread::joinEndedPass()
{
    // The pass has signalled its end; what is left of its thread is returning from it.
    if (worker.joinable())
        worker.join();
}

void FingerprintThread::abandonPass()
{
    if (seams.keepCodeLoaded)
        seams.keepCodeLoaded();
    else
        Platform::keepThisLibraryLoaded();

    if (worker.joinable())
        worker.detach();
}

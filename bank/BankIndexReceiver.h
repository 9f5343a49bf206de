#pragma once

#include "bank/BankIndex.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The side of the browser that the index thread talks to. Everything arrives as a posted
    message on the message thread, addressed through a weak reference: a receiver destroyed
    before delivery receives nothing. */
class BankIndexReceiver
{
public:
    virtual ~BankIndexReceiver() = default;

    /** Message thread: a pass over the bank finished. index is null (and fingerprint 0) when
        the bank root was missing; generation is the one the pass was started with. */
    virtual void installIndex (juce::int64 fingerprint, std::shared_ptr<const BankIndex> index, int generation) = 0;

    /** Message thread: delivery of postViewRefresh. */
    virtual void refreshView() {}

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (BankIndexReceiver)
};

/** Posts refreshView to the receiver; nothing happens when it is gone by then. Any thread, but
    the weak reference must have been made on the message thread. */
void postViewRefresh (juce::WeakReference<BankIndexReceiver> receiver);

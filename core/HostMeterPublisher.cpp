#include "core/HostMeterPublisher.h"

#include <cmath>

bool HostMeterPublisher::isNews (float lastSentDb, float reductionDb) noexcept
{
    if (lastSentDb < 0.0f)
        return true;
    return std::abs (reductionDb - lastSentDb) >= resolutionDb; // false for NaN
}

float HostMeterPublisher::shownDb (float reductionDb) noexcept
{
    return reductionDb >= resolutionDb ? reductionDb : 0.0f;
}

void HostMeterPublisher::forget() noexcept
{
    auto seen = state.load();
    while (! state.compare_exchange_weak (seen, isSending (seen) ? sendingForgotten : nothingSent))
    {
    }
}

void HostMeterPublisher::finishSending (float shown) noexcept
{
    // Only a restore changes the state while a send is under way; then the sent value is not
    // what the host must be measured from.
    auto expected = sending;
    if (! state.compare_exchange_strong (expected, shown))
        state.store (nothingSent);
}

#include "dsp/HeldLevelMeter.h"

#include <algorithm>
#include <numeric>

void HeldLevelMeter::prepare (int historyLength, float newRestDb)
{
    jassert (historyLength > 0);
    restDb = newRestDb;
    // Filled at rest rather than at 0 dB, so that the first chunks after a prepare cannot
    // report a level that was never there.
    history.assign ((size_t) juce::jmax (1, historyLength), newRestDb);
    held = restDb;
    published.store (restDb);
}

void HeldLevelMeter::push (double rmsDb) noexcept
{
    if (history.empty())
        return;

    std::rotate (history.begin(), history.begin() + 1, history.end());
    history.back() = (float) rmsDb;
    const auto mean = std::accumulate (history.begin(), history.end(), 0.0) / (double) history.size();

    if (restartRequested.exchange (0) != 0)
        held = restDb;
    if (held < mean)
        held = mean;

    published.store (held);
    ++updateCounter;
}

double HeldLevelMeter::take() noexcept
{
    const auto counter = updateCounter.load();
    if (counter != counterLastSeen)
    {
        counterLastSeen = counter;
        valueHandedToEditor = published.load();
        restartRequested.store (1);
    }
    return valueHandedToEditor;
}

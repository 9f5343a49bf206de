#include "core/PluginProcessor.h"

void PluginProcessor::applyOversamplingMode()
{
    const auto mode = pendingOsMode.exchange (-1.0f);
    if (mode >= 0.0f)
    {
        const juce::ScopedLock sl (stateLock);
        subProcessor.setParameter (SubProcessor::osModeId, mode);
    }
    // The latency is that of the largest factor for the rate in either mode, so this reports
    // only when the sub-processor's latency really moved.
    reportLatency ((int) subProcessor.getLatencyInSamples());
}

void PluginProcessor::handleAsyncUpdate()
{
    applyOversamplingMode();

    juce::WeakReference<PluginProcessor> weakThis (this);
    juce::Timer::callAfterDelay (unmuteDelayMs, [weakThis]
    {
        if (auto* p = weakThis.get())
            p->muted = false;
    });
}

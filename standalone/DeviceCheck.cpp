/*
 * start records the wanted names, marks the answer running, then launches the thread. run scans
 * the type it owns and stores listed or notListed. takeAnswer hands that result to the message
 * thread once. The answer atomic is the only state both threads touch while the look runs.
 */
#include "standalone/DeviceCheck.h"

DeviceCheck::DeviceCheck (std::unique_ptr<juce::AudioIODeviceType> typeToScan)
    : juce::Thread ("Audio device check"), type (std::move (typeToScan))
{
}

DeviceCheck::~DeviceCheck()
{
    stopThread (stopTimeoutMs);
}

bool DeviceCheck::start (const juce::String& inputName, const juce::String& outputName)
{
    if (type == nullptr || answer.load (std::memory_order_acquire) == Answer::running)
        return false;

    // The thread of the last look has answered; it may still be on its way out.
    stopThread (stopTimeoutMs);
    wantedInput = inputName;
    wantedOutput = outputName;
    // Set before the thread starts, so takeAnswer can never read an old answer in the gap.
    answer.store (Answer::running, std::memory_order_release);
    if (! startThread())
    {
        // Reset so a later start is not refused as still running.
        answer.store (Answer::none, std::memory_order_release);
        return false;
    }
    return true;
}

DeviceCheck::Answer DeviceCheck::takeAnswer()
{
    auto current = answer.load (std::memory_order_acquire);
    // A finished answer is cleared, so each answer is returned only once.
    if (current != Answer::running)
        answer.store (Answer::none, std::memory_order_release);
    return current;
}

void DeviceCheck::run()
{
    type->scanForDevices();
    const auto listed = [this] (const juce::String& name, bool isInput) {
        return name.isEmpty() || type->getDeviceNames (isInput).contains (name);
    };
    // With both names empty there is nothing to look for, and the result is notListed.
    const auto found = (wantedInput.isNotEmpty() || wantedOutput.isNotEmpty())
                    && listed (wantedInput, true) && listed (wantedOutput, false);
    answer.store (found ? Answer::listed : Answer::notListed, std::memory_order_release);
}

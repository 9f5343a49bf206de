#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

/** Asks a device type, on a thread of its own, whether a device is listed: for a JACK type,
    whether the server runs and has the device's ports. Looking means opening a client on the
    server, and a server that hangs never answers: the thread waits for it, the caller never
    does. The type is this object's own, so its lists change under nobody else.

    Message thread (the type is used only on the check's thread). */
class DeviceCheck : private juce::Thread
{
public:
    enum class Answer { none, running, listed, notListed };

    explicit DeviceCheck (std::unique_ptr<juce::AudioIODeviceType> typeToScan);
    ~DeviceCheck() override;

    /** Starts a look for the devices (an empty name is not looked for). False, and nothing
        started, while the previous look has not answered. */
    bool start (const juce::String& inputName, const juce::String& outputName);

    /** running while the look goes on, then its answer once; none when no look was started. */
    Answer takeAnswer();

private:
    void run() override;

    /** A thread stuck in a hung server at the app's end is given this long, then stopped. */
    static constexpr int stopTimeoutMs = 2000;

    std::unique_ptr<juce::AudioIODeviceType> type;
    juce::String wantedInput, wantedOutput;
    std::atomic<Answer> answer { Answer::none };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceCheck)
};

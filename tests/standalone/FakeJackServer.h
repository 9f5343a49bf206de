#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

/** A JACK server the test starts and stops, and a device type named "JACK" on it that behaves
    as JUCE's does where the app depends on it: the server's device is listed while the server
    runs (a scan opens a client on it), a device keeps its client from creation on, and when the
    server stops, every open device drops its client, reads 0 Hz and closes itself, telling its
    callback from the server's thread, as libjack does. A scan can be made to hang, as one on a
    server that stopped answering does. */
class FakeJackServer
{
public:
    static constexpr const char* deviceName = "system";
    static constexpr double sampleRate = 48000.0;
    static constexpr int bufferSize = 256;

    FakeJackServer();
    ~FakeJackServer();

    void start();
    /** Stops the server: each device it serves is told on a thread of the server's own, and this
        returns once they have been. */
    void stop();
    bool isRunning() const noexcept { return running; }
    /** The server, running on, drops its clients and their devices tell nobody: as when it
        drops the client of a device the manager is still opening, which closes before it has
        started. */
    void dropClientsQuietly();

    /** From now on scans wait until release() (or this server's end). */
    void hangScans();
    void release();

    /** How many scans have begun (on any thread). */
    int getScanCount() const noexcept { return scans; }

    /** A type on this server, as the AudioDeviceManager or the watch's look owns one; under
        another name it stands for another kind of device (a sound card that stays). */
    std::unique_ptr<juce::AudioIODeviceType> makeType (const juce::String& nameOfType = "JACK");

    class Device;

private:
    friend class FakeJackType;
    /** A scan: true when the server runs. */
    bool scan();
    void attach (Device*);
    void detach (Device*);

    std::atomic<bool> running { true }, hanging { false };
    std::atomic<int> scans { 0 };
    juce::WaitableEvent released { true };
    std::mutex devicesLock;
    std::vector<Device*> devices;
};

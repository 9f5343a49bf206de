/*
 * Implements the fake JACK server. Each Device registers with the server when made and unregisters
 * when destroyed, so the server reaches every live device under devicesLock. A Device fixes at
 * creation whether it has a client, and without one it lists no channels, rates or sizes and
 * refuses to open. FakeJackType lists the single device name only after a scan made while the
 * server runs, and creates devices only for a listed name. stop() closes the registered devices
 * and tells their callbacks, while dropClientsQuietly() only marks them closed.
 */
#include "standalone/FakeJackServer.h"

#include <algorithm>
#include <thread>

class FakeJackServer::Device : public juce::AudioIODevice
{
public:
    // hasClient is read once here, so a device made while the server is stopped stays without a
    // client after start().
    Device (FakeJackServer& serverToUse, const juce::String& nameOfType)
        : juce::AudioIODevice (deviceName, nameOfType), server (serverToUse), hasClient (server.isRunning())
    {
        server.attach (this);
    }

    ~Device() override
    {
        // Detaching first, under the server's lock, keeps a stop() on another thread from calling
        // into a device being torn down; close() then stops any callback.
        server.detach (this);
        close();
    }

    juce::StringArray getOutputChannelNames() override { return hasClient ? juce::StringArray { "playback_1", "playback_2" } : juce::StringArray(); }
    juce::StringArray getInputChannelNames() override { return hasClient ? juce::StringArray { "capture_1", "capture_2" } : juce::StringArray(); }
    juce::Array<double> getAvailableSampleRates() override { return hasClient ? juce::Array<double> { sampleRate } : juce::Array<double>(); }
    juce::Array<int> getAvailableBufferSizes() override { return hasClient ? juce::Array<int> { bufferSize } : juce::Array<int>(); }
    int getDefaultBufferSize() override { return getCurrentBufferSizeSamples(); }
    int getCurrentBufferSizeSamples() override { return hasClient ? bufferSize : 0; }
    double getCurrentSampleRate() override { return hasClient ? sampleRate : 0.0; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    bool isOpen() override { return isOpenNow; }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }

    // Only the channel masks are kept; the rate and size asked for are ignored, since the device
    // reads the server's fixed sampleRate and bufferSize.
    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double, int) override
    {
        if (! hasClient)
            return "No JACK client running";
        activeInputs = inputs;
        activeOutputs = outputs;
        isOpenNow = true;
        return {};
    }

    void close() override
    {
        stop();
        isOpenNow = false;
    }

    // The new callback is told before it is installed, and the one it replaces after, so none runs
    // unprepared; restarting the same callback, or starting while closed, does nothing.
    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (! isOpenNow || newCallback == callback)
            return;
        if (newCallback != nullptr)
            newCallback->audioDeviceAboutToStart (this);
        auto* old = callback.exchange (newCallback);
        if (old != nullptr)
            old->audioDeviceStopped();
    }

    void stop() override
    {
        // exchange lets only one of two racing stops, the server's thread and the owner's, tell
        // the old callback.
        if (auto* old = callback.exchange (nullptr))
            old->audioDeviceStopped();
    }

    /** The server's thread, at its shutdown. */
    void serverShutDown()
    {
        // Cleared before closing, so the device already reads 0 Hz and no channels when its
        // callback hears it stopped.
        hasClient = false;
        close();
    }

    void loseClientQuietly()
    {
        // The callback stays installed and is not told, so isPlaying() keeps its value while
        // isOpen() reads false.
        hasClient = false;
        isOpenNow = false;
    }

private:
    FakeJackServer& server;
    std::atomic<bool> hasClient, isOpenNow { false };
    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };
    juce::BigInteger activeInputs, activeOutputs;
};

class FakeJackType : public juce::AudioIODeviceType
{
public:
    FakeJackType (FakeJackServer& serverToUse, const juce::String& nameOfType) : juce::AudioIODeviceType (nameOfType), server (serverToUse) {}

    // Names change only on a scan; between scans the last result stands even if the server stopped
    // since.
    void scanForDevices() override { names = server.scan() ? juce::StringArray { FakeJackServer::deviceName } : juce::StringArray(); }
    juce::StringArray getDeviceNames (bool) const override { return names; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? names.indexOf (device->getName()) : -1; }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        // Either name is enough, since inputs and outputs are listed separately and a caller may
        // give only one.
        if (names.contains (outputName) || names.contains (inputName))
            return new FakeJackServer::Device (server, getTypeName());
        return nullptr;
    }

private:
    FakeJackServer& server;
    juce::StringArray names;
};

FakeJackServer::FakeJackServer() = default;

FakeJackServer::~FakeJackServer()
{
    // Releasing here lets a scan still hanging on another thread return before the server goes.
    release();
}

void FakeJackServer::start()
{
    running = true;
}

void FakeJackServer::stop()
{
    running = false;
    // Devices are told on a thread of their own, as from a real server, and join() makes stop()
    // return only after each one has closed.
    std::thread serverThread ([this] {
        const std::lock_guard<std::mutex> guard (devicesLock);
        for (auto* device : devices)
            device->serverShutDown();
    });
    serverThread.join();
}

void FakeJackServer::dropClientsQuietly()
{
    const std::lock_guard<std::mutex> guard (devicesLock);
    for (auto* device : devices)
        device->loseClientQuietly();
}

void FakeJackServer::hangScans()
{
    // The event is reset before hanging is set, so any scan that sees hanging waits on an
    // unsignalled event.
    released.reset();
    hanging = true;
}

void FakeJackServer::release()
{
    // The event resets only manually, so once signalled it wakes every waiting scan and lets later
    // waits pass.
    hanging = false;
    released.signal();
}

std::unique_ptr<juce::AudioIODeviceType> FakeJackServer::makeType (const juce::String& nameOfType)
{
    return std::make_unique<FakeJackType> (*this, nameOfType);
}

bool FakeJackServer::scan()
{
    // Counted before any wait, so a scan that is hanging already counts.
    ++scans;
    if (hanging)
        released.wait();
    return running;
}

void FakeJackServer::attach (Device* device)
{
    const std::lock_guard<std::mutex> guard (devicesLock);
    devices.push_back (device);
}

void FakeJackServer::detach (Device* device)
{
    const std::lock_guard<std::mutex> guard (devicesLock);
    devices.erase (std::remove (devices.begin(), devices.end(), device), devices.end());
}

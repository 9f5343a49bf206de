#pragma once

// What the JACK watch's tests share: the app's device manager with a JACK type on a fake server
// and a sound card beside it, a stand-in for the app's player, and the watch on the manager.

#include <gtest/gtest.h>

#include "standalone/FakeJackServer.h"
#include "standalone/JackServerWatch.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

#include <functional>

/** A kind of device beside JACK, whose device stays (a sound card). */
inline constexpr const char* soundCardType = "Sound card";

/** What the user picks in the audio settings. */
using DevicePick = std::function<void (juce::AudioDeviceManager&)>;

/** Stands in for the app's player: what the device told it, from whichever thread. */
struct PlayerStandIn : public juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override {}
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        preparedRate = device->getCurrentSampleRate();
        ++starts;
    }
    void audioDeviceStopped() override { ++stops; }

    std::atomic<int> starts { 0 }, stops { 0 };
    std::atomic<double> preparedRate { 0.0 };
};

class JackWatchFixture : public ::testing::Test
{
protected:
    /** The app's start: the manager restores the saved choice as JUCE's standalone does (any
        device rather than none when it fails), then the app's window makes the watch. */
    void startTheApp()
    {
        manager.addAudioDeviceType (server.makeType());
        manager.addAudioDeviceType (soundCard.makeType (soundCardType));
        const auto choice = usersChoice();
        manager.initialise (2, 2, choice.get(), true);
        manager.addAudioCallback (&player);
        watch = std::make_unique<JackServerWatch> (manager, [this] { return server.makeType(); });
        choiceAtStart = JackServerWatch::savedChoiceOf (manager);
    }

    void TearDown() override
    {
        watch.reset();
        manager.removeAudioCallback (&player);
        manager.closeAudioDevice();
    }

    /** As the app's settings hold it once the user has picked JACK and the server's device. */
    static std::unique_ptr<juce::XmlElement> usersChoice()
    {
        auto choice = std::make_unique<juce::XmlElement> ("DEVICESETUP");
        choice->setAttribute ("deviceType", JackServerWatch::jackTypeName);
        choice->setAttribute ("audioOutputDeviceName", FakeJackServer::deviceName);
        choice->setAttribute ("audioInputDeviceName", FakeJackServer::deviceName);
        return choice;
    }

    bool isPlayingTheServersDevice()
    {
        auto* device = manager.getCurrentAudioDevice();
        return device != nullptr && device->getTypeName() == JackServerWatch::jackTypeName && device->isOpen() && device->isPlaying()
            && device->getName() == FakeJackServer::deviceName;
    }

    /** The clock moves on by the interval between looks; the watch's timer sees it at its next tick. */
    static void nextLook() { TestHelpers::FakeClock::advance (JackServerWatch::retryIntervalMs); }

    /** While the server is away the user picks a device, which ends the notice; then the server
        runs for two looks. */
    void pickThenLetTheServerRun (const DevicePick& pick)
    {
        pick (manager);
        EXPECT_TRUE (GuiHarness::waitFor ([this] { return ! watch->isDeviceLost(); }));
        EXPECT_TRUE (watch->getMessage().isEmpty());

        server.start();
        for (int look = 0; look < 2; ++look)
        {
            nextLook();
            GuiHarness::pump (fewTicksMs);
        }
    }

    /** Long enough for the watch's timer to tick a few times. */
    static constexpr int fewTicksMs = 400;

    TestHelpers::FakeClock clock;
    FakeJackServer server, soundCard;
    juce::AudioDeviceManager manager;
    PlayerStandIn player;
    std::unique_ptr<JackServerWatch> watch;
    juce::String choiceAtStart;
};

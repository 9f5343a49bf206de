// The standalone app started while its saved JACK server is not running yet (a session manager
// or a tray tool starts it later): JUCE falls back to no device, or to another kind of device
// when there is one. The app says so as for a server that went away, keeps the user's choice
// for the next start, and opens the saved device by itself once the server runs, unless the
// user picked another device meanwhile.
#include <gtest/gtest.h>

#include "standalone/JackWatchFixture.h"
#include "support/GuiHarness.h"

/** What the manager could play when the app starts without the server, and what the user
    could pick instead in the audio settings. */
struct StartCase
{
    const char* name;
    bool soundCardPresent;
    juce::String typeAtStart;
    bool playsAtStart;
    DevicePick usersPick;
    juce::String typeAfterPick;
};

static void PrintTo (const StartCase& startCase, std::ostream* out)
{
    *out << startCase.name;
}

class JackServerAfterTheApp : public JackWatchFixture, public ::testing::WithParamInterface<StartCase>
{
protected:
    void SetUp() override
    {
        server.stop();
        if (! GetParam().soundCardPresent)
            soundCard.stop();
        startTheApp();
        ASSERT_EQ (manager.getCurrentAudioDeviceType(), GetParam().typeAtStart);
        auto* device = manager.getCurrentAudioDevice();
        ASSERT_EQ (device != nullptr && device->isPlaying(), GetParam().playsAtStart);
    }

    /** The user's choice as the app saves it when it quits. */
    juce::String choiceTheAppSaves() const { return JackServerWatch::savedChoiceOf (manager); }
    static juce::String usersSavedChoice()
    {
        return usersChoice()->toString (juce::XmlElement::TextFormat().singleLine());
    }
};

TEST_P (JackServerAfterTheApp, SaysSoKeepsTheChoiceAndOpensTheSavedDeviceOnceTheServerRuns)
{
    EXPECT_TRUE (watch->isDeviceLost());
    EXPECT_EQ (watch->getMessage(), JackServerWatch::noServerYetMessage());
    EXPECT_EQ (choiceTheAppSaves(), usersSavedChoice());

    // Nothing to open before the server runs, nor before the next look once it does.
    nextLook();
    GuiHarness::pump (fewTicksMs);
    server.start();
    GuiHarness::pump (fewTicksMs);
    EXPECT_TRUE (watch->isDeviceLost());
    EXPECT_FALSE (isPlayingTheServersDevice());

    nextLook();
    ASSERT_TRUE (GuiHarness::waitFor ([this] { return ! watch->isDeviceLost(); }));
    EXPECT_TRUE (isPlayingTheServersDevice());
    EXPECT_TRUE (watch->getMessage().isEmpty());
    EXPECT_EQ (player.preparedRate.load(), FakeJackServer::sampleRate);
    EXPECT_EQ (manager.getAudioDeviceSetup().inputChannels.countNumberOfSetBits(), 2);
    EXPECT_EQ (manager.getAudioDeviceSetup().outputChannels.countNumberOfSetBits(), 2);
    EXPECT_EQ (choiceTheAppSaves(), usersSavedChoice());
}

TEST_P (JackServerAfterTheApp, ADevicePickedMeanwhileWins)
{
    pickThenLetTheServerRun (GetParam().usersPick);
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), GetParam().typeAfterPick);
    EXPECT_NE (choiceTheAppSaves(), usersSavedChoice());
}

/** What the manager holds at the start in place of a saved JACK device the running server
    does not list. */
struct InPlaceOfTheSavedDevice
{
    const char* name;
    /** JUCE's standalone asks for any device rather than none: the server's own. Without it
        (or when that fails to open too) the manager holds no device at all. */
    bool anyDeviceRatherThanNone;
};

static void PrintTo (const InPlaceOfTheSavedDevice& c, std::ostream* out)
{
    *out << c.name;
}

class JackServerAtStart : public ::testing::TestWithParam<InPlaceOfTheSavedDevice> {};

TEST_P (JackServerAtStart, AServerWithoutTheSavedDeviceIsNoServerGoneAway)
{
    // The server runs, yet lists another device than the one saved: nothing to say, nothing to
    // look for, whatever device the manager holds instead.
    TestHelpers::FakeClock clock;
    FakeJackServer server;
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (server.makeType());
    juce::XmlElement choice ("DEVICESETUP");
    choice.setAttribute ("deviceType", JackServerWatch::jackTypeName);
    choice.setAttribute ("audioOutputDeviceName", "another client");
    manager.initialise (2, 2, &choice, GetParam().anyDeviceRatherThanNone);
    ASSERT_EQ (manager.getCurrentAudioDevice() != nullptr, GetParam().anyDeviceRatherThanNone);

    JackServerWatch watch (manager, [&] { return server.makeType(); });
    EXPECT_FALSE (watch.isDeviceLost());
    EXPECT_TRUE (watch.getMessage().isEmpty()) << watch.getMessage();
    manager.closeAudioDevice();
}

INSTANTIATE_TEST_SUITE_P (InPlaceOfTheSavedDevice, JackServerAtStart, ::testing::Values (
    InPlaceOfTheSavedDevice { "theServersOwnDevice", true },
    InPlaceOfTheSavedDevice { "noDevice", false }),
    [] (const ::testing::TestParamInfo<InPlaceOfTheSavedDevice>& testCase) { return std::string (testCase.param.name); });

INSTANTIATE_TEST_SUITE_P (StartCases, JackServerAfterTheApp, ::testing::Values (
    StartCase { "nothingElseToPlay", false, JackServerWatch::jackTypeName, false,
                [] (juce::AudioDeviceManager& m) { m.setCurrentAudioDeviceType (soundCardType, true); }, soundCardType },
    StartCase { "aSoundCardMeanwhile", true, soundCardType, true,
                [] (juce::AudioDeviceManager& m) {
                    auto setup = m.getAudioDeviceSetup();
                    setup.inputDeviceName = setup.outputDeviceName = {};
                    m.setAudioDeviceSetup (setup, true);
                }, soundCardType }),
    [] (const ::testing::TestParamInfo<StartCase>& testCase) { return std::string (testCase.param.name); });

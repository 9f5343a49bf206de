// The standalone app's audio device when its JACK server goes away and comes back: the watch
// says so at once, lets the dead device go only once libjack is done with it, looks for the
// server at a bounded rate without ever waiting on it, opens the same device again when it is
// back, and leaves alone a device the user picked meanwhile. The audio settings show the notice
// while the device is lost. A fake server and JACK type (FakeJackServer) and the clock seam
// make every step repeatable.
#include <gtest/gtest.h>

#include "standalone/AudioSettingsPanel.h"
#include "standalone/JackWatchFixture.h"
#include "support/GuiHarness.h"

class JackServerWatchTest : public JackWatchFixture
{
protected:
    void SetUp() override
    {
        startTheApp();
        ASSERT_TRUE (isPlayingTheServersDevice());
    }

    void stopTheServer()
    {
        server.stop();
        ASSERT_TRUE (GuiHarness::waitFor ([this] { return watch->isDeviceLost(); }));
    }
};

TEST_F (JackServerWatchTest, SaysTheServerWentAwayAtOnceAndKeepsTheUsersChoice)
{
    EXPECT_FALSE (watch->isDeviceLost());
    EXPECT_TRUE (watch->getMessage().isEmpty());

    stopTheServer();
    EXPECT_EQ (watch->getMessage(), JackServerWatch::lostServerMessage());
    EXPECT_EQ (player.stops.load(), 1);
    // What the app saves when it quits now still names the JACK device.
    EXPECT_EQ (JackServerWatch::savedChoiceOf (manager), choiceAtStart);
}

TEST_F (JackServerWatchTest, NoticesADeviceThatLostItsServerWithoutAWordAndOpensItAgain)
{
    server.dropClientsQuietly();
    ASSERT_TRUE (GuiHarness::waitFor ([this] { return watch->isDeviceLost(); }));
    EXPECT_EQ (watch->getMessage(), JackServerWatch::lostServerMessage());

    nextLook();
    EXPECT_TRUE (GuiHarness::waitFor ([this] { return ! watch->isDeviceLost(); }));
    EXPECT_TRUE (isPlayingTheServersDevice());
}

TEST_F (JackServerWatchTest, LetsTheDeadDeviceGoAtTheFirstLookAndNotBefore)
{
    stopTheServer();
    // libjack calls the dead device once more from another thread, a few milliseconds on.
    GuiHarness::pump (fewTicksMs);
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDevice()->getCurrentSampleRate(), 0.0);

    nextLook();
    EXPECT_TRUE (GuiHarness::waitFor ([this] { return manager.getCurrentAudioDevice() == nullptr; }));
    // The setup stays, so picking the device in the settings opens it again.
    EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName, FakeJackServer::deviceName);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), JackServerWatch::jackTypeName);
    EXPECT_TRUE (watch->isDeviceLost());
}

TEST_F (JackServerWatchTest, OpensTheSameDeviceAgainOnceTheServerIsBack)
{
    stopTheServer();
    nextLook();
    ASSERT_TRUE (GuiHarness::waitFor ([this] { return server.getScanCount() > 0 && manager.getCurrentAudioDevice() == nullptr; }));
    GuiHarness::pump (fewTicksMs);
    EXPECT_TRUE (watch->isDeviceLost()) << "no server yet, nothing to open";

    server.start();
    nextLook();
    ASSERT_TRUE (GuiHarness::waitFor ([this] { return ! watch->isDeviceLost(); }));
    EXPECT_TRUE (isPlayingTheServersDevice());
    EXPECT_TRUE (watch->getMessage().isEmpty());
    EXPECT_EQ (player.starts.load(), 2);
    EXPECT_EQ (player.preparedRate.load(), FakeJackServer::sampleRate);
    EXPECT_EQ (manager.getAudioDeviceSetup().inputChannels.countNumberOfSetBits(), 2);
    EXPECT_EQ (manager.getAudioDeviceSetup().outputChannels.countNumberOfSetBits(), 2);
    EXPECT_EQ (JackServerWatch::savedChoiceOf (manager), choiceAtStart);
}

TEST_F (JackServerWatchTest, LooksOncePerIntervalAndNeverWaitsOnAServerThatHangs)
{
    stopTheServer();
    const auto scansBefore = server.getScanCount();
    GuiHarness::pump (fewTicksMs);
    EXPECT_EQ (server.getScanCount(), scansBefore) << "a look before the interval has passed";

    nextLook();
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return server.getScanCount() == scansBefore + 1; }));
    GuiHarness::pump (fewTicksMs);
    EXPECT_EQ (server.getScanCount(), scansBefore + 1) << "a second look within one interval";

    // A look that never returns holds its own thread: the message thread runs on (this wait
    // pumps it), and no second look starts beside the first.
    server.hangScans();
    nextLook();
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return server.getScanCount() == scansBefore + 2; }));
    for (int interval = 0; interval < 3; ++interval)
    {
        nextLook();
        GuiHarness::pump (fewTicksMs);
    }
    EXPECT_EQ (server.getScanCount(), scansBefore + 2);
    EXPECT_TRUE (watch->isDeviceLost());

    // The server answers at last, running again: the look that waited brings the device back.
    server.start();
    server.release();
    EXPECT_TRUE (GuiHarness::waitFor ([this] { return ! watch->isDeviceLost(); }));
    EXPECT_TRUE (isPlayingTheServersDevice());
}

/** What the user picks in the audio settings while the server is away. */
struct UsersPick
{
    const char* name;
    DevicePick pick;
    juce::String typeAfter;
    bool deviceAfter;
};

static void PrintTo (const UsersPick& usersPick, std::ostream* out)
{
    *out << usersPick.name;
}

class WhileTheServerIsAway : public JackServerWatchTest, public ::testing::WithParamInterface<UsersPick> {};

TEST_P (WhileTheServerIsAway, TheUsersPickEndsTheNoticeAndIsNeverReopenedOver)
{
    stopTheServer();
    nextLook();
    ASSERT_TRUE (GuiHarness::waitFor ([this] { return manager.getCurrentAudioDevice() == nullptr; }));

    pickThenLetTheServerRun (GetParam().pick);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), GetParam().typeAfter);
    auto* device = manager.getCurrentAudioDevice();
    EXPECT_EQ (device != nullptr && device->isOpen(), GetParam().deviceAfter);
    EXPECT_NE (JackServerWatch::savedChoiceOf (manager), choiceAtStart);
}

INSTANTIATE_TEST_SUITE_P (UsersPicks, WhileTheServerIsAway, ::testing::Values (
    UsersPick { "anotherKindOfDevice", [] (juce::AudioDeviceManager& m) { m.setCurrentAudioDeviceType (soundCardType, true); }, soundCardType, true },
    UsersPick { "noDeviceAtAll", [] (juce::AudioDeviceManager& m) {
        auto setup = m.getAudioDeviceSetup();
        setup.inputDeviceName = setup.outputDeviceName = {};
        m.setAudioDeviceSetup (setup, true);
    }, JackServerWatch::jackTypeName, false }),
    [] (const ::testing::TestParamInfo<UsersPick>& testCase) { return std::string (testCase.param.name); });

TEST_F (JackServerWatchTest, AJackDeviceLeftWithoutChannelsIsNotLost)
{
    // The manager makes the device and never opens it, yet it keeps its server: nothing to say,
    // nothing to reopen.
    auto setup = manager.getAudioDeviceSetup();
    setup.inputChannels.clear();
    setup.outputChannels.clear();
    setup.useDefaultInputChannels = setup.useDefaultOutputChannels = false;
    manager.closeAudioDevice();
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    ASSERT_FALSE (manager.getCurrentAudioDevice()->isOpen());

    GuiHarness::pump (fewTicksMs);
    EXPECT_FALSE (watch->isDeviceLost());
    EXPECT_TRUE (watch->getMessage().isEmpty());
}

TEST_F (JackServerWatchTest, TheAudioSettingsShowTheNoticeWhileTheDeviceIsLost)
{
    juce::Value muteInput (true);
    AudioSettingsPanel panel (manager, *watch, muteInput, true, { 2, 2, false });
    const auto& notice = panel.getNotice();
    EXPECT_FALSE (notice.isVisible());

    stopTheServer();
    nextLook();
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return notice.isVisible() && manager.getCurrentAudioDevice() == nullptr; }));
    GuiHarness::pump (fewTicksMs);
    EXPECT_EQ (notice.getMessage(), JackServerWatch::lostServerMessage());
    // Across the top, tall enough for the whole message, with everything else below it.
    EXPECT_EQ (notice.getBounds(), juce::Rectangle<int> (0, 0, panel.getWidth(), notice.getHeightForWidth (panel.getWidth())));
    for (auto* child : panel.getChildren())
    {
        if (child != &notice && child->isVisible())
        {
            EXPECT_GE (child->getY(), notice.getBottom()) << child->getName();
        }
    }
    EXPECT_GE (panel.getHeight(), notice.getBottom() + AudioDeviceNotice::minimumHeight);

    server.start();
    nextLook();
    ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! watch->isDeviceLost(); }));
    EXPECT_TRUE (GuiHarness::waitFor ([&] { return ! notice.isVisible(); }));
}

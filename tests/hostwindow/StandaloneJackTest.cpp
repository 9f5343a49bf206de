// The built standalone app on a JACK server of the test's own (the dummy driver, no sound card):
// JACK is offered beside ALSA, and with JACK chosen in the app's audio settings the app opens the
// server's device, its ports appear on the server and are connected to the server's own. When
// the server stops, the app stays, says so in its window and its audio settings, and connects
// again once the server is back. Started before the server, it says the same and connects once
// the server runs, keeping JACK as the device it opens next time.
#include <gtest/gtest.h>

#include "editor/HLVSFontLookAndFeel.h"
#include "hostwindow/JalvSession.h"
#include "standalone/AudioDeviceNotice.h"
#include "standalone/JackServerWatch.h"
#include "support/GuiHarness.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <map>

namespace
{
    /** An app starting on a loaded machine: its window, the processor, the device scan. */
    constexpr int appStartTimeoutMs = 60000;

    /** The dummy server's device: JACK names a device after the client that owns the ports. */
    const juce::String serverDevice { "system" };

    /** The standalone app's settings file, where its audio settings keep the chosen device. */
    juce::PropertiesFile::Options appSettingsOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Halvessa";
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        return options;
    }

    /** What the audio settings store once the user has picked JACK and the server's device. */
    juce::XmlElement jackChoice()
    {
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "JACK");
        setup.setAttribute ("audioOutputDeviceName", serverDevice);
        setup.setAttribute ("audioInputDeviceName", serverDevice);
        return setup;
    }

    void chooseJackInTheAppsSettings()
    {
        juce::PropertiesFile settings (appSettingsOptions());
        const auto setup = jackChoice();
        settings.setValue ("audioSetup", &setup);
        ASSERT_TRUE (settings.saveIfNeeded()) << settings.getFile().getFullPathName();
    }

    /** The device choice in the app's settings file as it is on disk now. */
    std::unique_ptr<juce::XmlElement> savedDeviceChoice()
    {
        return juce::PropertiesFile (appSettingsOptions()).getXmlValue ("audioSetup");
    }

    /** jack_lsp -c: each port on a line of its own, the ports it is connected to below it,
        indented. Returns, per port, what it is connected to. */
    std::map<juce::String, juce::StringArray> connectionsOf (const juce::String& listing)
    {
        std::map<juce::String, juce::StringArray> ports;
        juce::String current;
        for (const auto& line : juce::StringArray::fromLines (listing))
        {
            if (line.trim().isEmpty())
                continue;
            if (juce::CharacterFunctions::isWhitespace (line[0]))
                ports[current].add (line.trim());
            else
                ports[current = line.trim()];
        }
        return ports;
    }

    juce::StringArray portsOfClient (const std::map<juce::String, juce::StringArray>& ports, const juce::String& client)
    {
        juce::StringArray names;
        for (const auto& [name, connections] : ports)
            if (name.startsWith (client + ":"))
                names.add (name);
        return names;
    }

    /** The app registers stereo in and out ports under its own name and connects them to the
        server's capture and playback ports once the device is open. */
    const std::map<juce::String, juce::StringArray> appConnections {
        { "Halvessa:in_1", { "system:capture_1" } },
        { "Halvessa:in_2", { "system:capture_2" } },
        { "Halvessa:out_1", { "system:playback_1" } },
        { "Halvessa:out_2", { "system:playback_2" } },
    };

    /** Waits until the app's ports are on the server, each connected to the server's own; ports
        holds the server's ports as last listed. */
    bool waitForAppPorts (JalvSession& session, std::map<juce::String, juce::StringArray>& ports, int timeoutMs)
    {
        return JalvSession::waitFor ([&] {
            ports = connectionsOf (session.toolOutput ({ "jack_lsp", "-c" }));
            for (const auto& [port, connections] : appConnections)
                if (ports.count (port) == 0 || ports[port] != connections)
                    return false;
            return true;
        }, timeoutMs);
    }


    /** The longest run of a colour along a row of the picture. */
    juce::Range<int> longestRun (const juce::Image& image, int y, juce::Colour colour)
    {
        juce::Range<int> longest, current;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, y).withAlpha ((juce::uint8) 255) == colour)
                current = current.isEmpty() ? juce::Range<int> (x, x + 1) : current.withEnd (x + 1);
            else
                current = {};
            if (current.getLength() > longest.getLength())
                longest = current;
        }
        return longest;
    }

    /** The topmost notice bar in a window: from a row filled with the bar's colour for at least
        half the window's width down to the edge line below it. Empty when there is none. JUCE's
        input-muted bar and the app's device notice, which looks like it, share those colours.
        (Asked for here, not kept at namespace scope: the colours come from JUCE's constants of
        another source, which may not be set up yet while this one's statics are.) */
    juce::Rectangle<int> findTopNoticeBar (const juce::Image& window)
    {
        for (int y = 0; y < window.getHeight(); ++y)
        {
            const auto top = longestRun (window, y, AudioDeviceNotice::getFillColour());
            if (top.getLength() < window.getWidth() / 2)
                continue;
            for (int bottom = y + 1; bottom < window.getHeight(); ++bottom)
                if (longestRun (window, bottom, AudioDeviceNotice::getEdgeColour()) == top)
                    return { top.getStart(), y, top.getLength(), bottom + 1 - y };
            return {};
        }
        return {};
    }

    /** How the app draws its notice at that width (with the app's fonts): the reference the
        windows are compared with. */
    juce::Image drawNotice (const juce::String& message, int width, bool withSettingsButton, juce::Rectangle<int>& textArea)
    {
        const auto fonts = HLVSFontLookAndFeel::getSharedInstance();
        fonts->installAsDesktopDefault();
        AudioDeviceNotice notice (withSettingsButton ? std::function<void()> ([] {}) : std::function<void()>());
        notice.setMessage (message);
        notice.setSize (width, notice.getHeightForWidth (width));
        textArea = notice.getTextArea();
        return notice.createComponentSnapshot (notice.getLocalBounds(), true, 1.0f);
    }

    /** True when the window's topmost notice bar shows the message as the app draws it: the
        text's pixels, exactly. */
    bool showsNotice (const juce::String& message, const juce::Image& window, bool withSettingsButton,
                      juce::Rectangle<int>* barFound = nullptr)
    {
        const auto bar = findTopNoticeBar (window);
        if (bar.isEmpty())
            return false;
        juce::Rectangle<int> textArea;
        const auto reference = drawNotice (message, bar.getWidth(), withSettingsButton, textArea);
        if (reference.getHeight() != bar.getHeight())
            return false;
        if (barFound != nullptr)
            *barFound = bar;
        for (int y = textArea.getY(); y < textArea.getBottom(); ++y)
            for (int x = textArea.getX(); x < textArea.getRight(); ++x)
                if (window.getPixelAt (bar.getX() + x, bar.getY() + y).getARGB() != reference.getPixelAt (x, y).withAlpha ((juce::uint8) 255).getARGB())
                    return false;
        return true;
    }

    bool showsLostServerNotice (const juce::Image& window, bool withSettingsButton, juce::Rectangle<int>* barFound = nullptr)
    {
        return showsNotice (JackServerWatch::lostServerMessage(), window, withSettingsButton, barFound);
    }
}

TEST (StandaloneAudioDevices, OfferJackBesideAlsa)
{
    juce::AudioDeviceManager manager;
    juce::StringArray typeNames;
    for (auto* type : manager.getAvailableDeviceTypes())
        typeNames.add (type->getTypeName());
    EXPECT_TRUE (typeNames.contains ("ALSA")) << typeNames.joinIntoString (", ").toStdString();
    EXPECT_TRUE (typeNames.contains ("JACK")) << typeNames.joinIntoString (", ").toStdString();
}

/** The built app started on the session's JACK server, with JACK chosen in its settings. */
class StandaloneOnJack : public ::testing::Test
{
protected:
    void SetUp() override { startTheApp (true); }

    void startTheApp (bool withJackServerRunning)
    {
        if (const auto missing = JalvSession::findMissingTool(); missing.isNotEmpty())
            GTEST_SKIP() << missing << " is not installed: tools/install-deps.sh installs it";
        const juce::File app { HALVESSA_STANDALONE_APP };
        ASSERT_TRUE (app.existsAsFile()) << app.getFullPathName();

        juce::String whyNot;
        ASSERT_TRUE (session.startServers (whyNot)) << whyNot;
        if (! withJackServerRunning)
            session.stopJackServer();
        chooseJackInTheAppsSettings();
        ASSERT_TRUE (standalone.start ({ app.getFullPathName() }, session.getEnvironment()));
    }

    /** Starts the session's JACK server (again): the running app connects to it by itself. */
    void startTheServerAndExpectTheAppConnected()
    {
        juce::String whyNot;
        ASSERT_TRUE (session.startJackServer (whyNot)) << whyNot;
        const auto connected = waitForAppPorts (session, ports, appStartTimeoutMs);
        EXPECT_TRUE (connected) << "ports of the app: " << portsOfClient (ports, "Halvessa").joinIntoString (", ")
                                << "\nthe app printed:\n" << standalone.getOutput().loadFileAsString();
        EXPECT_EQ (portsOfClient (ports, "Halvessa").size(), (int) appConnections.size());
    }

    XWindowProbe::WindowId waitForTheAppsWindow()
    {
        XWindowProbe::WindowId window = 0;
        JalvSession::waitFor ([&] { return (window = session.getProbe().findTopLevel ("Halvessa")) != 0; }, appStartTimeoutMs);
        return window;
    }

    JalvSession session;
    JalvSession::Program standalone;
    std::map<juce::String, juce::StringArray> ports;
};

TEST_F (StandaloneOnJack, OpensTheServersDeviceWithItsPortsConnected)
{
    const auto connected = waitForAppPorts (session, ports, appStartTimeoutMs);
    const auto appOutput = standalone.stop();
    EXPECT_TRUE (connected) << "ports of the app: " << portsOfClient (ports, "Halvessa").joinIntoString (", ")
                            << "\nthe app printed:\n" << appOutput;
    EXPECT_EQ (portsOfClient (ports, "Halvessa").size(), (int) appConnections.size());
}

TEST_F (StandaloneOnJack, SaysTheServerWentAwayAndConnectsAgainOnceItIsBack)
{
    ASSERT_TRUE (waitForAppPorts (session, ports, appStartTimeoutMs)) << "the app printed:\n" << standalone.stop();
    auto& probe = session.getProbe();
    const auto window = waitForTheAppsWindow();
    ASSERT_NE (window, 0u);
    const auto heightBefore = probe.getScreenBounds (window).getHeight();
    EXPECT_FALSE (showsLostServerNotice (probe.capture (window), true));

    session.stopJackServer();
    juce::Rectangle<int> bar;
    const auto said = JalvSession::waitFor ([&] { return showsLostServerNotice (probe.capture (window), true, &bar); });
    GuiHarness::writeScreenshot (probe.capture (window), "standalone-jack-server-gone");
    ASSERT_TRUE (said) << "the app printed:\n" << standalone.stop();
    EXPECT_TRUE (standalone.isRunning());
    // The window grew by the notice: the panel below keeps its size.
    EXPECT_EQ (probe.getScreenBounds (window).getHeight(), heightBefore + bar.getHeight());

    // The notice's button opens the audio settings, which say it too.
    const auto buttonCentre = bar.getTopRight() + juce::Point<int> (-AudioDeviceNotice::marginPx - AudioDeviceNotice::buttonWidth / 2, bar.getHeight() / 2);
    ASSERT_TRUE (session.click (window, buttonCentre));
    XWindowProbe::WindowId dialog = 0;
    ASSERT_TRUE (JalvSession::waitFor ([&] { return (dialog = probe.findTopLevel ("Audio/MIDI Settings")) != 0; }));
    const auto dialogSays = JalvSession::waitFor ([&] { return showsLostServerNotice (probe.capture (dialog), false); });
    GuiHarness::writeScreenshot (probe.capture (dialog), "standalone-jack-server-gone-settings");
    EXPECT_TRUE (dialogSays);

    // Back with the dialog open: the app connects by itself, and both places stop saying it.
    startTheServerAndExpectTheAppConnected();
    EXPECT_TRUE (JalvSession::waitFor ([&] { return ! showsLostServerNotice (probe.capture (dialog), false); }));
    GuiHarness::writeScreenshot (probe.capture (dialog), "standalone-jack-server-back-settings");
    EXPECT_TRUE (session.key ("Escape"));
    EXPECT_TRUE (JalvSession::waitFor ([&] { return probe.findTopLevel ("Audio/MIDI Settings") == 0; }));
    EXPECT_TRUE (JalvSession::waitFor ([&] { return probe.getScreenBounds (window).getHeight() == heightBefore; }));
    EXPECT_FALSE (showsLostServerNotice (probe.capture (window), true));
    GuiHarness::writeScreenshot (probe.capture (window), "standalone-jack-server-back");
    EXPECT_TRUE (standalone.isRunning());
}

/** The built app started with JACK chosen in its settings while the JACK server is not running
    yet, as when a session manager starts the server after it. */
class StandaloneBeforeJack : public StandaloneOnJack
{
protected:
    void SetUp() override { startTheApp (false); }
};

TEST_F (StandaloneBeforeJack, SaysSoAndConnectsOnceTheServerRuns)
{
    auto& probe = session.getProbe();
    const auto window = waitForTheAppsWindow();
    ASSERT_NE (window, 0u) << "the app printed:\n" << standalone.stop();
    juce::Rectangle<int> bar;
    const auto noServerYet = JackServerWatch::noServerYetMessage();
    const auto said = JalvSession::waitFor ([&] { return showsNotice (noServerYet, probe.capture (window), true, &bar); }, appStartTimeoutMs);
    GuiHarness::writeScreenshot (probe.capture (window), "standalone-jack-started-before-server");
    ASSERT_TRUE (said) << "the app printed:\n" << standalone.stop();
    const auto heightWithNotice = probe.getScreenBounds (window).getHeight();

    startTheServerAndExpectTheAppConnected();
    // The notice goes, and the window shrinks by it: the panel keeps its size.
    EXPECT_TRUE (JalvSession::waitFor ([&] { return probe.getScreenBounds (window).getHeight() == heightWithNotice - bar.getHeight(); }));
    EXPECT_FALSE (showsNotice (noServerYet, probe.capture (window), true));
    GuiHarness::writeScreenshot (probe.capture (window), "standalone-jack-started-before-server-connected");

    // Quit as the user does: the choice the app saves still names the server's device.
    EXPECT_TRUE (standalone.quit());
    const auto saved = savedDeviceChoice();
    ASSERT_NE (saved, nullptr);
    const auto choice = jackChoice();
    EXPECT_TRUE (saved->isEquivalentTo (&choice, false)) << saved->toString();
}

// The built standalone app on a JACK server of the test's own (the dummy driver, no sound card):
// JACK is offered beside ALSA, and with JACK chosen in the app's audio settings the app opens the
// server's device, its ports appear on the server and are connected to the server's own.
#include <gtest/gtest.h>

#include "hostwindow/JalvSession.h"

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
    void chooseJackInTheAppsSettings()
    {
        juce::PropertiesFile settings (appSettingsOptions());
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "JACK");
        setup.setAttribute ("audioOutputDeviceName", serverDevice);
        setup.setAttribute ("audioInputDeviceName", serverDevice);
        settings.setValue ("audioSetup", &setup);
        ASSERT_TRUE (settings.saveIfNeeded()) << settings.getFile().getFullPathName();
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

TEST (StandaloneOnJack, OpensTheServersDeviceWithItsPortsConnected)
{
    if (const auto missing = JalvSession::findMissingTool(); missing.isNotEmpty())
        GTEST_SKIP() << missing << " is not installed: tools/install-deps.sh installs it";
    const juce::File app { HALVESSA_STANDALONE_APP };
    ASSERT_TRUE (app.existsAsFile()) << app.getFullPathName();

    JalvSession session;
    juce::String whyNot;
    ASSERT_TRUE (session.startServers (whyNot)) << whyNot;
    chooseJackInTheAppsSettings();

    JalvSession::Program standalone;
    ASSERT_TRUE (standalone.start ({ app.getFullPathName() }, session.getEnvironment()));

    // The app registers stereo in and out ports under its own name and connects them to the
    // server's capture and playback ports once the device is open.
    const std::map<juce::String, juce::StringArray> expected {
        { "Halvessa:in_1", { "system:capture_1" } },
        { "Halvessa:in_2", { "system:capture_2" } },
        { "Halvessa:out_1", { "system:playback_1" } },
        { "Halvessa:out_2", { "system:playback_2" } },
    };
    std::map<juce::String, juce::StringArray> ports;
    const auto connected = JalvSession::waitFor ([&] {
        ports = connectionsOf (session.toolOutput ({ "jack_lsp", "-c" }));
        for (const auto& [port, connections] : expected)
            if (ports.count (port) == 0 || ports[port] != connections)
                return false;
        return true;
    }, appStartTimeoutMs);
    const auto appOutput = standalone.stop();
    EXPECT_TRUE (connected) << "ports of the app: " << portsOfClient (ports, "Halvessa").joinIntoString (", ")
                            << "\nthe app printed:\n" << appOutput;
    EXPECT_EQ (portsOfClient (ports, "Halvessa").size(), (int) expected.size());
}

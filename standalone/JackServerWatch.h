#pragma once

#include "standalone/DeviceCheck.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

/** Notices when the JACK server behind the standalone app's audio device goes away, says so,
    and opens the same device again once the server is back.

    JUCE's JACK device closes itself when its server shuts down, yet stays the manager's current
    device with no client behind it: the settings show 0 Hz, nothing plays, and choosing JACK
    again changes nothing, since JACK is already the current type. The watch says so at once and
    closes that dead device a little later (the manager keeps its setup, and the setup the user
    chose stays the one saved). While the server is away it looks for the server and the device's
    ports every retryIntervalMs, one look at a time on a thread of its own (DeviceCheck), so a
    server that hangs never holds the message thread; once they are back, the manager opens the
    setup again. A device the user picks in the meantime ends the watch's part: it never reopens
    over the user's choice.

    The app started before the server is the same case: the saved choice names a JACK device
    the manager could not open, and JUCE's fallback (no device, or another kind of device) is
    not the user's choice. The watch says so from the start, keeps the saved choice, and opens
    that device once the server runs.

    Message thread only. Listeners hear of every change of isDeviceLost(). */
class JackServerWatch : public juce::ChangeBroadcaster,
                        private juce::ChangeListener,
                        private juce::Timer
{
public:
    using TypeFactory = std::function<std::unique_ptr<juce::AudioIODeviceType>()>;

    /** JUCE's name for its JACK device type. */
    static constexpr const char* jackTypeName = "JACK";

    /** How often the server is looked for while it is away, at most (Clock milliseconds). The
        dead device is closed at the first look: libjack tells a client of the shutdown from two
        of its threads, the second a few milliseconds after the first (1 to 13 ms measured with
        jackd 1.9.21), and JUCE's device must outlive both. */
    static constexpr juce::uint32 retryIntervalMs = 1000;

    /** makeProbeType makes the type the looks scan (by default JUCE's JACK type); a type of
        the manager's own is never scanned off the message thread. */
    explicit JackServerWatch (juce::AudioDeviceManager&, TypeFactory makeProbeType = makeJackType);
    ~JackServerWatch() override;

    /** True from the moment the server took the device away (or from the app's start, when no
        server ran for the saved JACK device) until it runs again or the user chose another
        device. */
    bool isDeviceLost() const noexcept { return lost; }

    /** What the app says while the device is lost; empty otherwise. */
    juce::String getMessage() const;

    /** The words for a device whose JACK server went away. */
    static juce::String lostServerMessage();

    /** The words for a saved JACK device that no server ran for when the app started: the
        server never went away, it has not come yet. */
    static juce::String noServerYetMessage();

    static std::unique_ptr<juce::AudioIODeviceType> makeJackType();

    /** The user's device choice as the manager would save it, in one line: the watch tells by
        it whether the user picked another device while the server was away. */
    static juce::String savedChoiceOf (const juce::AudioDeviceManager& manager);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    /** Is the device lost, back, or replaced by the user's choice? */
    void checkDevice();

    /** The JACK device the manager holds has lost its server (no client left). */
    static bool hasLostItsServer (juce::AudioIODevice&);
    /** The saved choice names a JACK device the manager could not open, since no server ran. */
    void checkSavedChoice();
    /** The setup the manager restores from a saved choice, as JUCE reads it. */
    static juce::AudioDeviceManager::AudioDeviceSetup setupSavedIn (const juce::XmlElement&);
    juce::AudioIODeviceType* findJackType();
    void loseDevice (const juce::AudioDeviceManager::AudioDeviceSetup& setupToReopen);
    /** Lets the manager delete the dead device, if it still holds it. */
    void closeDeadDevice();
    void reopen();
    /** The user chose something else since the device was lost: another type, another device,
        or none. */
    bool userChoseOtherwise();
    void setLost (bool);

    /** How often the timer asks whether a look is due or has answered. */
    static constexpr int tickMs = 100;
    /** How often a running device is checked besides the manager's change messages: a server
        that drops the client while the manager is opening the device stops it before it has
        started, and the manager then says nothing. */
    static constexpr int runningCheckMs = 500;

    juce::AudioDeviceManager& manager;
    DeviceCheck check;
    bool lost = false;
    bool lostAtStart = false; // no server ran for the saved device when the app started
    juce::AudioDeviceManager::AudioDeviceSetup lostSetup;
    juce::String choiceWhenLost; // the manager's saved choice (its state XML) at the loss
    juce::String typeWhenLost; // JACK, or the kind JUCE fell back to when the app started
    juce::AudioIODevice* deadDevice = nullptr; // compared, never used: the manager owns it
    juce::uint32 lastLookMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JackServerWatch)
};

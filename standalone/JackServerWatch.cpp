#include "standalone/JackServerWatch.h"

#include "core/Clock.h"

juce::String JackServerWatch::savedChoiceOf (const juce::AudioDeviceManager& manager)
{
    const auto xml = manager.createStateXml();
    return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
}

JackServerWatch::JackServerWatch (juce::AudioDeviceManager& managerToWatch, TypeFactory makeProbeType)
    : manager (managerToWatch), check (makeProbeType != nullptr ? makeProbeType() : nullptr)
{
    manager.addChangeListener (this);
    startTimer (runningCheckMs);
    checkSavedChoice();
    checkDevice();
}

JackServerWatch::~JackServerWatch()
{
    stopTimer();
    manager.removeChangeListener (this);
}

std::unique_ptr<juce::AudioIODeviceType> JackServerWatch::makeJackType()
{
    return std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
}

juce::String JackServerWatch::lostServerMessage()
{
    return "The audio device stopped: the JACK server has gone away. "
           "Halvessa reconnects as soon as the server is back.";
}

juce::String JackServerWatch::noServerYetMessage()
{
    return "No JACK server runs for the saved audio device. "
           "Halvessa connects as soon as the server starts.";
}

juce::String JackServerWatch::getMessage() const
{
    if (! lost)
        return {};
    return lostAtStart ? noServerYetMessage() : lostServerMessage();
}

bool JackServerWatch::hasLostItsServer (juce::AudioIODevice& device)
{
    // JUCE's JACK device drops its client first thing when the server shuts down, and reads
    // 0 Hz from then on. Whether it reads as open depends on how far libjack's thread has got
    // closing it, and a device the manager made for a setup without channels is never opened
    // at all, yet keeps its client and its rate.
    return device.getTypeName() == jackTypeName && device.getCurrentSampleRate() <= 0.0;
}

juce::AudioIODeviceType* JackServerWatch::findJackType()
{
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == jackTypeName)
            return type;
    return nullptr;
}

juce::AudioDeviceManager::AudioDeviceSetup JackServerWatch::setupSavedIn (const juce::XmlElement& saved)
{
    // As AudioDeviceManager::initialiseFromXML reads it, so the device opened later is the one
    // the manager would have opened at the start.
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    const auto sharedName = saved.getStringAttribute ("audioDeviceName");
    setup.inputDeviceName = sharedName.isNotEmpty() ? sharedName : saved.getStringAttribute ("audioInputDeviceName");
    setup.outputDeviceName = sharedName.isNotEmpty() ? sharedName : saved.getStringAttribute ("audioOutputDeviceName");
    setup.bufferSize = saved.getIntAttribute ("audioDeviceBufferSize", setup.bufferSize);
    setup.sampleRate = saved.getDoubleAttribute ("audioDeviceRate", setup.sampleRate);
    setup.inputChannels.parseString (saved.getStringAttribute ("audioDeviceInChans", "11"), 2);
    setup.outputChannels.parseString (saved.getStringAttribute ("audioDeviceOutChans", "11"), 2);
    setup.useDefaultInputChannels = ! saved.hasAttribute ("audioDeviceInChans");
    setup.useDefaultOutputChannels = ! saved.hasAttribute ("audioDeviceOutChans");
    return setup;
}

void JackServerWatch::checkSavedChoice()
{
    const auto saved = manager.createStateXml();
    if (saved == nullptr || saved->getStringAttribute ("deviceType") != jackTypeName)
        return;
    const auto setup = setupSavedIn (*saved);
    if (setup.inputDeviceName.isEmpty() && setup.outputDeviceName.isEmpty())
        return;
    auto* device = manager.getCurrentAudioDevice();
    if (device != nullptr && device->getTypeName() == jackTypeName)
        return;
    // A JACK type that lists devices has a server behind it: the saved device is missing from
    // it, which is no server going away.
    auto* jack = findJackType();
    if (jack == nullptr || ! jack->getDeviceNames (false).isEmpty() || ! jack->getDeviceNames (true).isEmpty())
        return;
    loseDevice (setup);
    lostAtStart = true;
}

void JackServerWatch::changeListenerCallback (juce::ChangeBroadcaster*)
{
    checkDevice();
}

void JackServerWatch::checkDevice()
{
    auto* device = manager.getCurrentAudioDevice();
    if (device != nullptr && hasLostItsServer (*device))
    {
        if (! lost)
            loseDevice (manager.getAudioDeviceSetup());
        return;
    }
    const auto jackIsBack = device != nullptr && device->isOpen() && device->getTypeName() == jackTypeName;
    if (lost && (jackIsBack || userChoseOtherwise()))
        setLost (false);
}

void JackServerWatch::loseDevice (const juce::AudioDeviceManager::AudioDeviceSetup& setupToReopen)
{
    lostSetup = setupToReopen;
    choiceWhenLost = savedChoiceOf (manager);
    typeWhenLost = manager.getCurrentAudioDeviceType();
    auto* device = manager.getCurrentAudioDevice();
    deadDevice = device != nullptr && hasLostItsServer (*device) ? device : nullptr;
    lastLookMs = Clock::getMillisecondCounter();
    setLost (true);
}

void JackServerWatch::closeDeadDevice()
{
    auto* device = manager.getCurrentAudioDevice();
    const auto stillHeld = device != nullptr && device == deadDevice && hasLostItsServer (*device);
    deadDevice = nullptr;
    if (! stillHeld)
        return;
    // The manager keeps the setup of a device it closes: the settings show no device instead
    // of a dead one at 0 Hz, and picking the device there opens it again.
    manager.closeAudioDevice();
    manager.sendChangeMessage();
}

bool JackServerWatch::userChoseOtherwise()
{
    return manager.getCurrentAudioDeviceType() != typeWhenLost || savedChoiceOf (manager) != choiceWhenLost;
}

void JackServerWatch::setLost (bool isLost)
{
    if (lost == isLost)
        return;
    lost = isLost;
    lostAtStart = false;
    startTimer (lost ? tickMs : runningCheckMs);
    sendChangeMessage();
}

void JackServerWatch::timerCallback()
{
    if (! lost)
    {
        checkDevice();
        return;
    }

    switch (check.takeAnswer())
    {
        case DeviceCheck::Answer::running:
            return; // a server that hangs holds the look's thread, never this one
        case DeviceCheck::Answer::listed:
            reopen();
            if (! lost)
                return;
            break;
        case DeviceCheck::Answer::notListed:
        case DeviceCheck::Answer::none:
            break;
    }

    const auto now = Clock::getMillisecondCounter();
    if (now - lastLookMs < retryIntervalMs)
        return;
    lastLookMs = now;
    closeDeadDevice();
    check.start (lostSetup.inputDeviceName, lostSetup.outputDeviceName);
}

void JackServerWatch::reopen()
{
    auto* type = findJackType();
    if (type == nullptr)
        return;
    // The look may answer before the manager's message of the user's pick has reached the watch.
    if (userChoseOtherwise())
    {
        setLost (false);
        return;
    }
    closeDeadDevice();

    // The manager opens only devices its own type lists, and that list is from before the
    // server went away (or from the app's start, before the server ran).
    type->scanForDevices();
    if (manager.getCurrentAudioDeviceType() != jackTypeName)
    {
        // JUCE fell back to another kind of device at the start. Closed first: switching away
        // from an open device, the manager holds the message thread for a second and a half.
        manager.closeAudioDevice();
        manager.setCurrentAudioDeviceType (jackTypeName, false);
        typeWhenLost = manager.getCurrentAudioDeviceType();
    }
    auto setup = lostSetup;
    // Not recorded as the user's choice: the choice saved is still the one the user made.
    if (manager.setAudioDeviceSetup (setup, false).isEmpty())
        setLost (false);
}

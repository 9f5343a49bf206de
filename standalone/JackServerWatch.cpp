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

bool JackServerWatch::hasLostItsServer (juce::AudioIODevice& device)
{
    // JUCE's JACK device drops its client first thing when the server shuts down, and reads
    // 0 Hz from then on. Whether it reads as open depends on how far libjack's thread has got
    // closing it, and a device the manager made for a setup without channels is never opened
    // at all, yet keeps its client and its rate.
    return device.getTypeName() == jackTypeName && device.getCurrentSampleRate() <= 0.0;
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
            loseDevice();
        return;
    }
    if (lost && ((device != nullptr && device->isOpen()) || userChoseOtherwise()))
        setLost (false);
}

void JackServerWatch::loseDevice()
{
    lostSetup = manager.getAudioDeviceSetup();
    choiceWhenLost = savedChoiceOf (manager);
    deadDevice = manager.getCurrentAudioDevice();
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
    return manager.getCurrentAudioDeviceType() != jackTypeName || savedChoiceOf (manager) != choiceWhenLost;
}

void JackServerWatch::setLost (bool isLost)
{
    if (lost == isLost)
        return;
    lost = isLost;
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
    auto* type = manager.getCurrentDeviceTypeObject();
    if (type == nullptr || type->getTypeName() != jackTypeName)
        return;
    closeDeadDevice();

    // The manager opens only devices its own type lists, and that list is from before the
    // server went away.
    type->scanForDevices();
    auto setup = lostSetup;
    // Not recorded as the user's choice: the choice saved is still the one the user made.
    if (manager.setAudioDeviceSetup (setup, false).isEmpty())
        setLost (false);
}

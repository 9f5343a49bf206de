#include "core/PluginProcessor.h"

#include "core/Clock.h"
#include "core/EditorFactory.h"
#include "core/ParameterIds.h"
#include "core/ParameterText.h"
#include "core/storage/GlobalSettings.h"

#include <cmath>
#include <mutex>

namespace
{
    bool isMonoOrStereo (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    }

}

//==============================================================================
PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withInput ("sidechain", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, nullptr, StateKeys::stateType, createParameterLayout())
{
    wrapperTypeName = juce::AudioProcessor::getWrapperTypeDescription (wrapperType);
    operatingSystemName = juce::SystemStats::getOperatingSystemName();

    subProcessor.setNumInputChannels (getMainInputChannelCount());
    subProcessor.setSidechainHighPassMode (0);

    reportLatency ((int) subProcessor.getLatencyInSamples());

    // The first instance of a process reads the help-bar mode; later ones share what it read
    // or what an editor set since.
    static std::once_flag tooltipModeRead;
    std::call_once (tooltipModeRead, [] { storage::loadTooltipModeFromSettings(); });

    bypassParameter = parameterState.getParameter (ParameterIds::bypass);
    resetMeterBallistics();

    for (const auto& id : parameterIds)
        if (id != ParameterIds::gainReduction)
            parameterState.addParameterListener (id, this);

    writeDefaultPresetIfMissing();

    // Under AAX the editor loads the Default when it opens on a new instance.
    if (! wrapperTypeName.equalsIgnoreCase ("AAX"))
        applyDefaultPresetOnce();

    setProcessingPrecision (juce::AudioProcessor::doublePrecision);
}

PluginProcessor::~PluginProcessor()
{
    // LV2 and VST3 hosts on Linux may destroy the processor on their own thread while JUCE's
    // message thread inside the plug-in is running one of its callbacks (timers, the slot seeder,
    // the OS Mode switch, the delayed un-mute). Stop every source of callbacks first, then let the
    // message thread finish whatever it is running before any member goes away.
    masterReference.clear();
    stopTimer (meterTimerId);
    stopTimer (gainReductionTimerId);
    cancelPendingUpdate();
    slotSeeder.cancelPendingUpdate();
    subProcessor.stopTimers();
    // The parameter state flushes its values from a timer of its own, which would otherwise
    // keep firing until the member itself is destroyed, after the wait below. JUCE keeps that
    // timer a private base, hence the cast.
    ((juce::Timer&) parameterState).stopTimer();
    waitForMessageThreadCallbacks();

    for (const auto& id : parameterIds)
        if (id != ParameterIds::gainReduction)
            parameterState.removeParameterListener (id, this);
}

void PluginProcessor::waitForMessageThreadCallbacks()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
        return;

    // A thread that holds the message manager lock (JUCE's VST3 wrapper on Linux releases the
    // processor under it) has the message thread parked in the lock, between two callbacks: none
    // is running, and a posted message could only run after the wait had timed out.
    if (messageManager->currentThreadHasLockedMessageManager())
        return;

    // The message thread runs one message at a time: once it reaches this one, the callback it
    // was in the middle of has returned. Bounded, so a stalled message thread cannot hang the host.
    constexpr int maximumWaitMs = 2000;
    auto reached = std::make_shared<juce::WaitableEvent>();
    if (juce::MessageManager::callAsync ([reached] { reached->signal(); }))
        reached->wait (maximumWaitMs);
}

const juce::String PluginProcessor::getName() const
{
    return ProductInfo::productName;
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return createPluginEditor (*this);
}

double PluginProcessor::sanitiseSampleRate (double rate) noexcept
{
    // A rate that is not a positive finite number would divide by zero in every ramp length;
    // the ramps then assume the most common studio rate instead.
    constexpr double fallbackSampleRate = 48000.0;
    return (std::isfinite (rate) && rate > 0.0) ? rate : fallbackSampleRate;
}

bool PluginProcessor::hasGainReductionParameter (const juce::String& typeName)
{
    return typeName.equalsIgnoreCase ("AAX") || typeName.equalsIgnoreCase ("VST3");
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    using namespace ParameterIds;
    wrapperTypeName = juce::AudioProcessor::getWrapperTypeDescription (wrapperType);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    auto& m = mirrors;

    addFloatParameter (layout, infoDump, "InfoDump", m.infoDump, 0, 1, 1, 1, false);

    parameterIds.add (bypass);
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { bypass, 1 }, "Bypass",
                                                            m.bypass.load() != 0.0f));

    addFloatParameter (layout, phaseFlip, "Phase Flip", m.phaseFlip, 0, 1, 1, 1, false);
    addFloatParameter (layout, osMode, "OS Mode", m.osMode, 0, 1, 1, 1, false);
    addFloatParameter (layout, scSwitch, "SC SW", m.scSwitch, 0, 1, 1, 1, false);
    addFloatParameter (layout, attack, "Attack", m.attack, -100, 100, 0.1f, 0.6f, true);
    addFloatParameter (layout, release, "Release", m.release, -100, 100, 0.1f, 0.6f, true);
    addFloatParameter (layout, ratio, "Ratio", m.ratio, 0, 6, 1, 1, false);
    addFloatParameter (layout, in, "IN", m.in, -24, 24, 0.01f, 1, false);
    addFloatParameter (layout, out, "Out", m.out, -24, 24, 0.01f, 1, false);
    addFloatParameter (layout, mix, "Mix", m.mix, 0, 100, 0.1f, 1, false);
    addFloatParameter (layout, stereoLink, "Link", m.link, 0, 1, 0.01f, 1, false);
    addFloatParameter (layout, scHpf, "Sc/HPF", m.scHpf, 0, 9, 1, 1, false);
    addFloatParameter (layout, hammer, "Hammer SW", m.hammer, 0, 1, 1, 1, false);

    parameterIds.add (match);
    layout.add (std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID { match, 1 }, "Match", false,
        juce::AudioParameterBoolAttributes()
            .withAutomatable (false)
            .withMeta (true)
            .withStringFromValueFunction ([] (bool v, int) { return juce::String (v ? "ON" : "OFF"); })));

    if (hasGainReductionParameter (wrapperTypeName))
        addFloatParameter (layout, gainReduction, "Gain Reduction", m.gainReduction, 0, 1, 0.001f, 1, false);

    return layout;
}

void PluginProcessor::addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                         const juce::String& id, const juce::String& name,
                                         const std::atomic<float>& mirror, float start, float end,
                                         float interval, float skew, bool symmetricSkew)
{
    parameterIds.add (id);
    const juce::NormalisableRange<float> range (start, end, interval, skew, symmetricSkew);
    const auto defaultValue = mirror.load();

    if (id == ParameterIds::gainReduction)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 1 }, name, range, defaultValue,
            juce::AudioParameterFloatAttributes()
                .withLabel ({})
                .withCategory (juce::AudioProcessorParameter::compressorLimiterGainReductionMeter)
                .withAutomatable (false)));
        return;
    }

    auto toText = ParameterText::makeValueToText (id);
    auto ownParse = ParameterText::makeTextToValue (id);
    auto fromText = [this, id, ownParse] (const juce::String& text)
    {
        return ParameterText::parseParameterText (text, ownParse, getCurrentParameterValue (id));
    };

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 }, name, range, defaultValue,
        juce::AudioParameterFloatAttributes()
            .withCategory (juce::AudioProcessorParameter::genericParameter)
            .withAutomatable (id != ParameterIds::osMode)
            .withStringFromValueFunction (toText)
            .withValueFromStringFunction (fromText)));
}

float PluginProcessor::getCurrentParameterValue (const juce::String& id) const
{
    if (auto* raw = parameterState.getRawParameterValue (id))
        return raw->load();
    return 0.0f;
}

//==============================================================================
bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOut = layouts.getMainOutputChannelSet();
    if (! isMonoOrStereo (mainOut))
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto sidechain = layouts.getChannelSet (true, 1);
        if (! sidechain.isDisabled() && ! isMonoOrStereo (sidechain))
            return false;
    }

    return layouts.getMainInputChannelSet() == mainOut;
}

void PluginProcessor::numChannelsChanged()
{
    sidechainChannelCount = getBusCount (true) >= 2 ? getChannelCountOfBus (true, 1) : 0;
}

int PluginProcessor::getMainInputChannelCount() const
{
    return getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
}

void PluginProcessor::reportLatency (int samples)
{
    if (samples != getLatencySamples())
        setLatencySamples (samples);
}

//==============================================================================
//==============================================================================
//==============================================================================
//==============================================================================
void PluginProcessor::setSectionEnabled (const juce::String& id, int value)
{
    using namespace ParameterIds;
    if (id.equalsIgnoreCase (scHpf))
    {
        sectionScHpf = value;
        subProcessor.setSidechainHighPassEnabled (value);
    }
    else if (id.equalsIgnoreCase (in))
        sectionIn = value;
    else if (id.equalsIgnoreCase (out))
        sectionOut = value;
    else if (id.equalsIgnoreCase (mix))
    {
        sectionMix = value;
        parameterChanged (mix, mirrors.mix.load());
    }
}

bool PluginProcessor::isSectionEnabled (const juce::String& id) const
{
    using namespace ParameterIds;
    if (id.equalsIgnoreCase (scHpf)) return sectionScHpf != 0;
    if (id.equalsIgnoreCase (in))    return sectionIn != 0;
    if (id.equalsIgnoreCase (out))   return sectionOut != 0;
    if (id.equalsIgnoreCase (mix))   return sectionMix != 0;
    return true;
}

bool PluginProcessor::isProcessingAudio() const noexcept
{
    return (juce::uint32) (Clock::getMillisecondCounter() - lastBlockTime.load()) < audioArrivingWindowMs;
}

bool PluginProcessor::isPlayingAudio() const noexcept
{
    return playState.load() && isProcessingAudio();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}

#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "dsp/DspTestSupport.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using WrapperType = juce::AudioProcessor::WrapperType;
using TestHelpers::FakeClock;
using TestHelpers::setPlain;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int reactionBlockSize = 512;
    constexpr float hdMode = 1.0f;
    constexpr float meterFullScaleDb = 35.0f;

    /** The meter parameter's normalised value for a reduction: a power curve over the full scale. */
    float meterValueFor (float reductionDb)
    {
        constexpr float meterCurve = 0.43f;
        return std::pow (reductionDb / meterFullScaleDb, meterCurve);
    }

    void processOneBlock (PluginProcessor& p)
    {
        juce::AudioBuffer<float> buffer (4, 64);
        TestHelpers::fillNoise (buffer, 0.5f);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

    struct CountingListener : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
        int count = 0;
    };
}

//==============================================================================
/** A prepared processor on a fake clock, for switching the oversampling mode around it. */
class OsModeChangeWhilePlaying : public ::testing::Test
{
protected:
    void SetUp() override { p->prepareToPlay (sampleRate, reactionBlockSize); }

    /** Plays a block, so the processor counts as running, then asks for HD. */
    void switchToHdWhilePlaying()
    {
        processOneBlock (*p);
        setPlain (*p, ParameterIds::osMode, hdMode);
    }

    /** What the process core does once its fade-out has reached silence. */
    void endTheFadeOut()
    {
        p->triggerAsyncUpdate();
        p->handleUpdateNowIfNeeded();
    }

    /** Generous: the un-mute is a 30 ms timer on a possibly busy machine. */
    void waitForTheUnmute()
    {
        for (int waitedMs = 0; p->osModeState.isMuted() && waitedMs < 5000; waitedMs += 10)
            TestHelpers::pumpMessages (10);
    }

    /** Lets the delayed un-mute run before the next chunk, as it may when the message thread
        gets there first: runs the message loop until a call posted later with a longer delay
        has run. */
    void letTheUnmuteComeFirst()
    {
        auto ran = std::make_shared<std::atomic<bool>> (false);
        juce::Timer::callAfterDelay (PluginProcessor::osModeUnmuteDelayMs + 1, [ran] { *ran = true; });
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return ran->load(); }));
    }

    /** Plays blocks and runs the message loop until the path runs in the given mode with the
        output un-muted; false when that never happens. */
    bool playUntilTheSwitchEnds (int mode)
    {
        return GuiHarness::waitFor ([&]
        {
            processOneBlock (*p);
            return p->subProcessor.getOversamplingManager().getMode() == mode && ! p->osModeState.isMuted()
                && p->osModeState.getPending() < 0.0f && TestHelpers::plain (*p, ParameterIds::osMode) == (float) mode;
        });
    }

    FakeClock clock;
    std::unique_ptr<PluginProcessor> p = TestHelpers::makeProcessor();
};

struct OsModeIdleCase { juce::uint32 idleMs; bool switchesAtOnce; };

class OsModeChange : public OsModeChangeWhilePlaying,
                     public ::testing::WithParamInterface<OsModeIdleCase> {};

TEST_P (OsModeChange, SwitchesAtOnceOnlyAfter150MsWithoutABlock)
{
    processOneBlock (*p);
    FakeClock::advance (GetParam().idleMs);

    setPlain (*p, ParameterIds::osMode, hdMode);

    EXPECT_EQ (p->mirrors.osMode.load(), hdMode);
    EXPECT_EQ (p->osModeState.isMuted(), ! GetParam().switchesAtOnce);
    EXPECT_EQ (p->osModeState.getPending(), GetParam().switchesAtOnce ? -1.0f : hdMode);
}

INSTANTIATE_TEST_SUITE_P (IdleTimes, OsModeChange,
                          ::testing::Values (OsModeIdleCase { 0, false }, OsModeIdleCase { 149, false },
                                             OsModeIdleCase { 150, true }, OsModeIdleCase { 5000, true }));

TEST_F (OsModeChangeWhilePlaying, AppliesAfterTheFadeAndUnmutesLater)
{
    switchToHdWhilePlaying();
    ASSERT_TRUE (p->osModeState.isMuted());

    endTheFadeOut();
    EXPECT_EQ (p->osModeState.getPending(), -1.0f);
    EXPECT_TRUE (p->osModeState.isMuted()) << "stays silent until the delayed un-mute";

    waitForTheUnmute();
    EXPECT_FALSE (p->osModeState.isMuted());
}

TEST_F (OsModeChangeWhilePlaying, TheModeAlreadyRunningSentAgainAfterANaNNeitherFadesNorWaits)
{
    // A host that sent NaN sends the mode again: JUCE reports it as a change (from NaN), but the
    // signal path runs in that mode already. Fading out would wait on the message thread for
    // nothing: a dropout in a host, silence in an offline render.
    processOneBlock (*p);
    auto* parameter = p->parameterState.getParameter (ParameterIds::osMode);
    const auto running = parameter->getValue();
    parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    parameter->setValueNotifyingHost (running);

    EXPECT_FALSE (p->osModeState.isMuted());
    EXPECT_EQ (p->osModeState.getPending(), -1.0f);

    setPlain (*p, ParameterIds::osMode, running > 0.5f ? 0.0f : 1.0f);
    EXPECT_TRUE (p->osModeState.isMuted()) << "another mode still fades out and switches on the message thread";
}

// Host automation on the audio thread sends OS Mode back to ECO while the switch to HD is in its
// silence, and the message thread's delayed un-mute comes before the next chunk. The un-mute must
// not drop the new switch: playing on, the path ends in the parameter's mode, and plays again.
TEST_F (OsModeChangeWhilePlaying, AModeAskedForJustBeforeTheUnmuteIsNotLost)
{
    switchToHdWhilePlaying();
    endTheFadeOut();
    setPlain (*p, ParameterIds::osMode, 0.0f);
    letTheUnmuteComeFirst();

    EXPECT_TRUE (playUntilTheSwitchEnds (0));
}

// As above, and then the message thread takes the pending ECO for applying while a chunk holds
// the processor lock, and the host sends HD again before the lock is free. The early return must
// see the taken ECO as the mode that runs, or HD is dropped as "already running".
TEST_F (OsModeChangeWhilePlaying, AModeSentBackWhileTheSwitchWaitsForTheLockIsNotLost)
{
    switchToHdWhilePlaying();
    endTheFadeOut();
    setPlain (*p, ParameterIds::osMode, 0.0f);
    letTheUnmuteComeFirst();

    std::thread messageThread;
    {
        const juce::ScopedLock chunk (p->stateLock);
        messageThread = std::thread ([this] { p->applyOversamplingMode(); });
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return p->osModeState.getPending() < 0.0f; })) << "ECO taken for applying";
        setPlain (*p, ParameterIds::osMode, hdMode);
    }
    messageThread.join();

    EXPECT_TRUE (playUntilTheSwitchEnds (1));
}

// A second switch while the first one's silence runs: the first switch's un-mute, due about
// 19 ms into the second's silence, must leave it alone; the second keeps its full 30 ms. (JUCE's
// timers may also call an un-mute early, which cut a silence shorter still; three rounds, so
// that such a cut shows.)
TEST_F (OsModeChangeWhilePlaying, ASecondSwitchKeepsItsOwnFullSilence)
{
    constexpr int secondSwitchAfterMs = 11;
    for (int round = 0; round < 3; ++round)
    {
        switchToHdWhilePlaying();
        endTheFadeOut();
        juce::Thread::sleep (secondSwitchAfterMs); // no message runs meanwhile

        setPlain (*p, ParameterIds::osMode, 0.0f);
        endTheFadeOut();
        const auto secondSwitchMs = juce::Time::getMillisecondCounterHiRes();
        ASSERT_EQ (p->osModeState.getPending(), -1.0f) << "ECO applied";
        ASSERT_TRUE (GuiHarness::waitFor ([&] { return ! p->osModeState.isMuted(); }));

        // Taken after the switch returned, so up to a millisecond short of the true silence.
        const auto silenceMs = juce::Time::getMillisecondCounterHiRes() - secondSwitchMs;
        EXPECT_GE (silenceMs, PluginProcessor::osModeUnmuteDelayMs - 1) << "round " << round;
    }
}

TEST_F (OsModeChangeWhilePlaying, ProcessorDestroyedBeforeTheUnmuteIsHarmless)
{
    switchToHdWhilePlaying();
    endTheFadeOut();
    p.reset();

    TestHelpers::pumpMessages (200);
    SUCCEED();
}

TEST_F (OsModeChangeWhilePlaying, PreparationReplayAppliesAPendingModeAtOnce)
{
    switchToHdWhilePlaying();
    ASSERT_TRUE (p->osModeState.isMuted());

    p->prepareToPlay (sampleRate, reactionBlockSize);
    EXPECT_EQ (p->osModeState.getPending(), -1.0f);
    EXPECT_FALSE (p->osModeState.isMuted());
}

TEST_F (OsModeChangeWhilePlaying, FadesToSilenceSwitchesOnTheMessageThreadAndComesBack)
{
    juce::AudioBuffer<float> buffer (4, 64);
    juce::MidiBuffer midi;
    const auto runBlock = [&]
    {
        TestHelpers::fillNoise (buffer, 0.5f);
        p->processBlock (buffer, midi);
        return buffer.getMagnitude (0, 0, buffer.getNumSamples());
    };
    for (int i = 0; i < 20; ++i)
        runBlock();

    setPlain (*p, ParameterIds::osMode, hdMode);
    float lastMagnitude = 1.0f;
    for (int i = 0; i < 20; ++i) // 10 ms of fade is 480 samples
        lastMagnitude = runBlock();
    EXPECT_EQ (lastMagnitude, 0.0f);
    EXPECT_EQ (p->osModeState.getPending(), hdMode) << "applied on the message thread, not the audio thread";

    waitForTheUnmute();
    EXPECT_EQ (p->osModeState.getPending(), -1.0f);
    EXPECT_FALSE (p->osModeState.isMuted());

    float magnitude = 0.0f;
    for (int i = 0; i < 40; ++i) // past the latency and the fade-in
        magnitude = runBlock();
    EXPECT_GT (magnitude, 0.01f);
}

//==============================================================================
/** A host sends NaN for one parameter (VST3 normalised values and LV2 patch:Set messages pass
    it through JUCE's range clamp), then a valid value. */
struct NamedParameter { const char* name; const juce::String* id; };
void PrintTo (const NamedParameter& p, std::ostream* os) { *os << p.name; }

class NaNFromTheHost : public ::testing::TestWithParam<NamedParameter>
{
protected:
    /** Noise in 512-sample blocks; between the first and the second block the parameter gets
        NaN (when sendNaN), after 0.25 s its valid value, then 0.5 s more. */
    std::vector<float> render (bool sendNaN)
    {
        auto p = TestHelpers::makeProcessor();
        p->prepareToPlay (sampleRate, reactionBlockSize);
        auto* parameter = p->parameterState.getParameter (*GetParam().id);
        juce::AudioBuffer<float> buffer (4, reactionBlockSize);
        juce::MidiBuffer midi;
        std::vector<float> out;
        constexpr int blocks = 72; // 0.77 s
        constexpr int validValueAtBlock = 24;
        constexpr float validValue = 0.8f; // normalised; Ratio 5, IN and Out +14.4 dB, Bypass on
        for (int b = 0; b < blocks; ++b)
        {
            if (b == 1 && sendNaN)
                parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
            if (b == validValueAtBlock)
            {
                FakeClock::advance (PluginProcessor::osModeIdleMs); // as if the host had stopped: OS Mode switches at once
                parameter->setValueNotifyingHost (validValue);
            }
            TestHelpers::fillNoise (buffer, 0.3f, b);
            p->processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + reactionBlockSize);
        }
        return out;
    }

    FakeClock clock; // the drifts draw the same values at the same times in both renders
    DspTestSupport::FrozenRandom random { 0.5 };
};

TEST_P (NaNFromTheHost, IsIgnoredAndTheNextValidValueTakesFullEffect)
{
    // Ignored, the NaN leaves no trace: the output is that of a host that never sent it.
    const auto withNaN = render (true);
    const auto without = render (false);
    ASSERT_EQ (withNaN.size(), without.size());
    for (size_t i = 0; i < withNaN.size(); ++i)
        ASSERT_EQ (withNaN[i], without[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (EveryParameter, NaNFromTheHost, ::testing::Values (
    NamedParameter { "InfoDump", &ParameterIds::infoDump }, NamedParameter { "Bypass", &ParameterIds::bypass },
    NamedParameter { "PhaseFlip", &ParameterIds::phaseFlip }, NamedParameter { "OsMode", &ParameterIds::osMode },
    NamedParameter { "ScSw", &ParameterIds::scSwitch }, NamedParameter { "Attack", &ParameterIds::attack },
    NamedParameter { "Release", &ParameterIds::release }, NamedParameter { "Ratio", &ParameterIds::ratio },
    NamedParameter { "In", &ParameterIds::in }, NamedParameter { "Out", &ParameterIds::out },
    NamedParameter { "Mix", &ParameterIds::mix }, NamedParameter { "Link", &ParameterIds::stereoLink },
    NamedParameter { "ScHpf", &ParameterIds::scHpf }, NamedParameter { "HammerSw", &ParameterIds::hammer },
    NamedParameter { "Match", &ParameterIds::match }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (MixReaction, SectionSwitchedOffCountsMixAsZero)
{
    auto p = TestHelpers::makeProcessor();
    setPlain (*p, ParameterIds::mix, 100.0f);
    EXPECT_FLOAT_EQ (p->wetProportion.load(), 0.0f);
    p->setSectionEnabled ("VX_HALVESA_MIX_SLDR", 0);
    EXPECT_FLOAT_EQ (p->wetProportion.load(), 1.0f);
}

//==============================================================================
class GainReductionPublication : public ::testing::Test
{
protected:
    std::unique_ptr<PluginProcessor> prepared (WrapperType type)
    {
        auto p = TestHelpers::makeProcessor (type);
        p->prepareToPlay (sampleRate, reactionBlockSize);
        return p;
    }

    /** One block through the processor, then the message-thread publication. */
    static void processAndPublish (PluginProcessor& p)
    {
        processOneBlock (p);
        p.publishGainReductionToHost();
    }

    FakeClock clock;
};

TEST_F (GainReductionPublication, RunsOnlyUnderAaxAndVst3)
{
    for (auto type : { WrapperType::wrapperType_LV2, WrapperType::wrapperType_Standalone })
    {
        auto p = prepared (type);
        EXPECT_FALSE (p->isTimerRunning (PluginProcessor::gainReductionTimerId));
        processAndPublish (*p);
        EXPECT_EQ (p->gainReductionExtension.getGainReductionDb(), 0.0f);
    }
    for (auto type : { WrapperType::wrapperType_AAX, WrapperType::wrapperType_VST3 })
        EXPECT_TRUE (prepared (type)->isTimerRunning (PluginProcessor::gainReductionTimerId));
}

TEST_F (GainReductionPublication, MeterParameterFollowsUnderAaxOnly)
{
    for (auto type : { WrapperType::wrapperType_AAX, WrapperType::wrapperType_VST3 })
    {
        auto p = prepared (type);
        auto* meter = p->parameterState.getParameter (ParameterIds::gainReduction);
        ASSERT_NE (meter, nullptr);
        meter->setValueNotifyingHost (0.5f);
        processAndPublish (*p);

        const auto g = p->gainReductionExtension.getGainReductionDb();
        if (type == WrapperType::wrapperType_AAX)
            EXPECT_NEAR (meter->getValue(), meterValueFor (g), 1e-3f);
        else
            EXPECT_FLOAT_EQ (meter->getValue(), 0.5f) << "the process core publishes under VST3";
    }
}

TEST_F (GainReductionPublication, PublishesZeroWhileBypassedOrIdle)
{
    auto p = prepared (WrapperType::wrapperType_AAX);
    auto* meter = p->parameterState.getParameter (ParameterIds::gainReduction);
    ASSERT_NE (meter, nullptr);

    setPlain (*p, ParameterIds::bypass, 1.0f);
    meter->setValueNotifyingHost (0.7f);
    processAndPublish (*p);
    EXPECT_EQ (p->gainReductionExtension.getGainReductionDb(), 0.0f);
    EXPECT_EQ (meter->getValue(), 0.0f);

    setPlain (*p, ParameterIds::bypass, 0.0f);
    meter->setValueNotifyingHost (0.7f);
    p->hostMeterPublisher.forget();
    FakeClock::advance (PluginProcessor::audioArrivingWindowMs);
    p->publishGainReductionToHost();
    EXPECT_EQ (p->gainReductionExtension.getGainReductionDb(), 0.0f);
    EXPECT_EQ (meter->getValue(), 0.0f);
}

TEST_F (GainReductionPublication, Vst3MeterRestsOnceTheAudioStops)
{
    auto p = prepared (WrapperType::wrapperType_VST3);
    auto* meter = p->parameterState.getParameter (ParameterIds::gainReduction);
    ASSERT_NE (meter, nullptr);
    setPlain (*p, ParameterIds::ratio, 6.0f);
    setPlain (*p, ParameterIds::in, 24.0f);
    for (int i = 0; i < 100; ++i)
        processOneBlock (*p);
    p->publishGainReductionToHost();
    ASSERT_GT (p->gainReductionExtension.getGainReductionDb(), 3.0f);
    ASSERT_GT (meter->getValue(), 0.3f) << "the process core published the reduction";

    CountingListener listener;
    meter->addListener (&listener);
    FakeClock::advance (PluginProcessor::audioArrivingWindowMs); // the host deactivated the plug-in
    p->publishGainReductionToHost();
    EXPECT_EQ (p->gainReductionExtension.getGainReductionDb(), 0.0f);
    EXPECT_EQ (meter->getValue(), 0.0f);
    EXPECT_EQ (listener.count, 1) << "the host hears of the rest";

    FakeClock::advance (PluginProcessor::timerIntervalMs);
    p->publishGainReductionToHost();
    EXPECT_EQ (listener.count, 1) << "and only once";
    meter->removeListener (&listener);
}

namespace
{
    /** The meter parameter as the host sees it, whose next change first lets another thread's
        step run: that thread arriving in the middle of a send. */
    class InterruptedMeter : public juce::AudioProcessorParameter
    {
    public:
        std::function<void()> beforeNextChange;

        float getValue() const override { return value; }
        void setValue (float newValue) override
        {
            if (auto step = std::exchange (beforeNextChange, nullptr))
                step();
            value = newValue;
        }
        float getDefaultValue() const override { return 0.0f; }
        juce::String getName (int) const override { return "Gain Reduction"; }
        juce::String getLabel() const override { return {}; }
        float getValueForText (const juce::String&) const override { return 0.0f; }

    private:
        float value = 0.0f;
    };
}

// The host stopped the audio, so the message thread lays the VST3 meter to rest; the audio comes
// back just then, and the audio thread publishes the reduction in the middle of the rest. The
// host must end up showing the reduction, not the rest's 0, which stood until the reduction
// moved by 0.1 dB: for a steady reduction, for good.
TEST_F (GainReductionPublication, AudioComingBackAsTheMeterIsLaidToRestKeepsItsReduction)
{
    auto p = prepared (WrapperType::wrapperType_VST3);
    setPlain (*p, ParameterIds::ratio, 6.0f);
    setPlain (*p, ParameterIds::in, 24.0f);
    for (int i = 0; i < 100; ++i)
        processOneBlock (*p);
    ASSERT_GT (p->subProcessor.getAverageGainReductionDb(), 3.0f);

    InterruptedMeter hostSide;
    hostSide.setValue (p->hostMeterParameter->getValue());
    p->hostMeterParameter = &hostSide;

    FakeClock::advance (PluginProcessor::audioArrivingWindowMs); // the host stopped
    hostSide.beforeNextChange = [&p]
    {
        p->publicationCounter = p->publicationPeriod; // this block publishes
        processOneBlock (*p);
    };
    p->publishGainReductionToHost();
    ASSERT_FALSE (hostSide.beforeNextChange) << "the rest changed the meter, and the audio came back meanwhile";

    const auto halfASecond = (int) (sampleRate / 2) / 64;
    for (int i = 0; i < halfASecond; ++i)
        processOneBlock (*p);
    const auto shownDb = -20.0f * std::log10 (1.0f - hostSide.getValue());
    EXPECT_NEAR (shownDb, juce::jmin (p->subProcessor.getAverageGainReductionDb(), meterFullScaleDb), 0.1f);
}

TEST_F (GainReductionPublication, RepeatsReachTheHostOnlyWhenTheValueMovedOrWasReset)
{
    auto p = prepared (WrapperType::wrapperType_AAX);
    auto* meter = p->parameterState.getParameter (ParameterIds::gainReduction);
    ASSERT_NE (meter, nullptr);
    CountingListener listener;
    meter->addListener (&listener);

    processAndPublish (*p);
    EXPECT_EQ (listener.count, 1) << "the first publication always reaches the host";
    p->publishGainReductionToHost();
    EXPECT_EQ (listener.count, 1);

    p->hostMeterPublisher.forget(); // as after a session restore
    p->publishGainReductionToHost();
    EXPECT_EQ (listener.count, 2);
    meter->removeListener (&listener);
}

TEST_F (GainReductionPublication, PublishesTheSubProcessorsReductionInBothForms)
{
    auto p = prepared (WrapperType::wrapperType_AAX);
    setPlain (*p, ParameterIds::ratio, 6.0f);
    setPlain (*p, ParameterIds::in, 24.0f);

    // Loud noise straight through the compressor engine, as the chain would feed it.
    juce::AudioBuffer<double> wet (2, PluginProcessor::chunkSize), key (2, PluginProcessor::chunkSize);
    for (int i = 0; i < 200; ++i)
    {
        TestHelpers::fillNoise (wet, 1.0f, i + 1);
        key.makeCopyOf (wet);
        p->subProcessor.process (wet, key);
    }
    processAndPublish (*p);

    const auto engineDb = p->subProcessor.getAverageGainReductionDb();
    ASSERT_GT (engineDb, 0.0f);
    const auto g = juce::jmin (engineDb, meterFullScaleDb);
    EXPECT_FLOAT_EQ (p->gainReductionExtension.getGainReductionDb(), g);
    EXPECT_DOUBLE_EQ (p->gainReductionExtension.getGainReductionValueInDb(), -(double) g);
    EXPECT_NEAR (p->parameterState.getParameter (ParameterIds::gainReduction)->getValue(), meterValueFor (g), 1e-3f);
}

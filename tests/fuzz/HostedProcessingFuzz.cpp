// libFuzzer target: drives the processor the way a host does, from arbitrary bytes. A session is
// a sequence of bus layout changes, preparations (8 to 384 kHz, maximum blocks of 1 to 8192),
// blocks of any size up to the prepared maximum in float and double, processed or bypassed by
// the host, holding noise, silence and samples no real signal holds (NaN, infinities, 1e30,
// subnormals), and parameter values a host might send (NaN, infinities, out of range).
//
// Beyond the sanitizers' findings it checks what a user would hear: no block ever comes out
// non-finite or subnormal, and once the host sends valid values and clean audio again, a second
// later the level is that of a fresh instance (within 1 dB), or gets there while the release
// forgets a deep reduction. The audio itself stays within full scale: a compressor remembers
// audio far louder than that for longer by design.
#include "core/Clock.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/RandomSource.h"
#include "tests/support/TemporaryHome.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace
{
    //==========================================================================
    // Time and randomness follow the audio, so a finding replays exactly.
    std::atomic<juce::uint32> audioClockMs { 1000000 };
    double audioClockFraction = 0.0;
    juce::Random drawSource;

    juce::uint32 readAudioClock() { return audioClockMs.load(); }
    int draw (int range) { return drawSource.nextInt (range); }

    void advanceAudioClock (int numSamples, double rate)
    {
        audioClockFraction += 1000.0 * numSamples / rate;
        const auto whole = std::floor (audioClockFraction);
        audioClockFraction -= whole;
        audioClockMs += (juce::uint32) whole;
    }

    //==========================================================================
    constexpr double rates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 50000.0,
                                 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };
    constexpr int largestBlock = 8192;
    constexpr int maximumEvents = 48;
    constexpr double historySeconds = 0.5;   // audio per session before the recovery check
    constexpr double settleSeconds = 1.0;    // clean audio before the level is compared
    // IN can drive the detector 24 dB past full scale; the compressor's release, slower the
    // deeper the reduction was, then takes more than a second to forget it. That is by design,
    // so a level still on its way back gets until then; a state that sticks never gets there.
    constexpr double longestSettleSeconds = 5.0;
    constexpr double windowSeconds = 0.25;   // the compared window
    constexpr double toleranceDb = 1.0;
    constexpr float checkNoisePeak = 1.0f;   // full-scale noise: strongly compressed
    constexpr int checkBlock = 512;

    struct Layout { juce::AudioChannelSet main, sidechain; };

    juce::AudioProcessor::BusesLayout busesLayout (const Layout& l)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (l.main);
        layout.inputBuses.add (l.sidechain);
        layout.outputBuses.add (l.main);
        return layout;
    }

    Layout pickLayout (FuzzedDataProvider& in)
    {
        using Set = juce::AudioChannelSet;
        const Set mains[] = { Set::mono(), Set::stereo(), Set::create5point1() }; // 5.1 is refused
        const Set sidechains[] = { Set::disabled(), Set::mono(), Set::stereo() };
        return { mains[in.ConsumeIntegralInRange (0, 2)], sidechains[in.ConsumeIntegralInRange (0, 2)] };
    }

    std::unique_ptr<PluginProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        auto p = std::make_unique<PluginProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return p;
    }

    //==========================================================================
    /** A sample no real signal holds, or a full-scale one. */
    float oddSample (FuzzedDataProvider& in)
    {
        constexpr float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f,
                                     std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(), -1.0e-40f, 1.0e-39f,
                                     1.0e3f, -1.0e12f, 1.0f, -1.0f, 0.0f };
        return values[in.ConsumeIntegralInRange<size_t> (0, std::size (values) - 1)];
    }

    template <typename T>
    void fillBlock (FuzzedDataProvider& in, juce::AudioBuffer<T>& b, juce::Random& noise)
    {
        const auto kind = in.ConsumeIntegralInRange (0, 3);
        const auto peak = in.ConsumeProbability<float>(); // up to full scale
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, kind == 0 ? (T) 0 : (T) (peak * (noise.nextFloat() * 2.0f - 1.0f)));
        if (kind == 3) // DC at the edge of full scale
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill (b.getWritePointer (ch), (T) (peak > 0.5f ? 1 : -1), b.getNumSamples());

        // A few odd samples anywhere in the block.
        for (int k = in.ConsumeIntegralInRange (0, 4); --k >= 0 && b.getNumSamples() > 0;)
            b.setSample (in.ConsumeIntegralInRange (0, b.getNumChannels() - 1),
                         in.ConsumeIntegralInRange (0, b.getNumSamples() - 1), (T) oddSample (in));
    }

    template <typename T>
    void requireCleanOutput (const juce::AudioBuffer<T>& b, const char* where)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                const auto s = b.getSample (ch, i);
                if (! std::isfinite (s) || std::fpclassify (s) == FP_SUBNORMAL)
                {
                    std::fprintf (stderr, "%s: channel %d sample %d is %g\n", where, ch, i, (double) s);
                    std::abort();
                }
            }
    }

    /** A normalised value a host might send: mostly valid, else NaN, infinite or out of range. */
    float hostValue (FuzzedDataProvider& in)
    {
        switch (in.ConsumeIntegralInRange (0, 7))
        {
            case 0:  return std::numeric_limits<float>::quiet_NaN();
            case 1:  return std::numeric_limits<float>::infinity();
            case 2:  return -std::numeric_limits<float>::infinity();
            case 3:  return in.ConsumeFloatingPointInRange (-1.0e6f, 1.0e6f);
            default: return in.ConsumeProbability<float>();
        }
    }

    //==========================================================================
    struct Session
    {
        std::unique_ptr<PluginProcessor> processor;
        double rate = 0.0;
        int maximumBlock = 0;
        bool prepared = false;
        double renderedSeconds = 0.0;
        juce::Random noise { 7 };
    };

    template <typename T>
    void processBlocks (FuzzedDataProvider& in, Session& s, bool hostBypassed)
    {
        auto& p = *s.processor;
        const auto channels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
        const auto blocks = in.ConsumeIntegralInRange (1, 8);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            const auto n = in.ConsumeIntegralInRange (0, juce::jmax (1, s.maximumBlock));
            juce::AudioBuffer<T> buffer (channels, n);
            fillBlock (in, buffer, s.noise);
            if (hostBypassed)
                p.processBlockBypassed (buffer, midi);
            else
                p.processBlock (buffer, midi);
            const auto rate = s.rate > 0.0 ? s.rate : 48000.0;
            advanceAudioClock (n, rate);
            s.renderedSeconds += n / rate;
            // Before its first preparation a host has no business calling; what comes out then
            // is the host's own audio.
            if (s.prepared)
                requireCleanOutput (buffer, hostBypassed ? "bypassed block" : "block");
        }
    }

    void setParameter (FuzzedDataProvider& in, PluginProcessor& p)
    {
        const auto& parameters = p.getParameters();
        const auto index = in.ConsumeIntegralInRange (0, parameters.size()); // one past: the host's bypass
        auto* parameter = index < parameters.size() ? parameters[index] : p.getBypassParameter();
        const auto value = hostValue (in);
        if (in.ConsumeBool())
            audioClockMs += PluginProcessor::osModeIdleMs; // the host stopped for a while first
        parameter->setValueNotifyingHost (value);
    }

    //==========================================================================
    /** Lets the message thread do what it would have done by now: switch a pending OS Mode and
        un-mute 30 ms later. A mute that never ends is a finding. */
    void letTheMessageThreadCatchUp (PluginProcessor& p)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), checkBlock);
        juce::MidiBuffer midi;
        constexpr int limitMs = 2000;
        for (int waited = 0; p.osModeState.isMuted(); waited += 5)
        {
            if (waited > limitMs)
            {
                std::fprintf (stderr, "the output stays muted\n");
                std::abort();
            }
            buffer.clear();
            p.processBlock (buffer, midi); // the fade runs out and asks for the switch
            p.handleUpdateNowIfNeeded();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }

    /** Level (dB) of full-scale noise, every parameter at its default, in the first window after
        settleSeconds of it; or, given a level to reach, in the first window from then on within
        toleranceDb of it (at most longestSettleSeconds on, the last window's level otherwise). */
    double levelAfterCleanAudio (PluginProcessor& p, double rate, std::optional<double> wanted = {})
    {
        for (auto* parameter : p.getParameters())
            if (parameter != p.parameterState.getParameter (ParameterIds::gainReduction))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
        if (auto* hostBypass = p.getBypassParameter())
            hostBypass->setValueNotifyingHost (0.0f);
        letTheMessageThreadCatchUp (p);

        const auto channels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
        const auto mainChannels = juce::jmin (2, p.getMainBusNumInputChannels());
        const auto settle = (int) (settleSeconds * rate), window = (int) (windowSeconds * rate);
        const auto longestSettle = (int) (longestSettleSeconds * rate);
        juce::AudioBuffer<float> buffer (channels, checkBlock);
        juce::MidiBuffer midi;
        juce::Random noise (11);
        drawSource.setSeed (5);
        constexpr double floorPower = 1.0e-30;
        double sum = 0.0, level = 0.0;
        long counted = 0;
        for (int done = 0;; done += checkBlock)
        {
            buffer.clear();
            for (int ch = 0; ch < mainChannels; ++ch)
                for (int i = 0; i < checkBlock; ++i)
                    buffer.setSample (ch, i, checkNoisePeak * (noise.nextFloat() * 2.0f - 1.0f));
            p.processBlock (buffer, midi);
            advanceAudioClock (checkBlock, rate);
            requireCleanOutput (buffer, "clean block");
            if (done < settle)
                continue;
            for (int ch = 0; ch < mainChannels; ++ch)
                for (int i = 0; i < checkBlock; ++i, ++counted)
                    sum += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
            if (counted < (long) window * mainChannels)
                continue;
            level = 10.0 * std::log10 (juce::jmax (floorPower, sum / (double) counted));
            if (! wanted || std::abs (level - *wanted) <= toleranceDb || done >= longestSettle)
                return level;
            sum = 0.0;
            counted = 0;
        }
    }

    /** The same for a fresh instance, once per wrapper, layout and rate. */
    double freshLevel (juce::AudioProcessor::WrapperType type, const Layout& layout, double rate)
    {
        static std::map<std::tuple<int, int, int, double>, double> cache;
        const auto key = std::make_tuple ((int) type, layout.main.size(), layout.sidechain.size(), rate);
        if (auto found = cache.find (key); found != cache.end())
            return found->second;
        auto p = makeProcessor (type);
        p->setBusesLayout (busesLayout (layout));
        p->prepareToPlay (rate, checkBlock);
        return cache[key] = levelAfterCleanAudio (*p, rate);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor writes its Default preset into the bank: keep that out of the real home.
    TemporaryHome::use ("halvessa-fuzz");
    static auto* juceRuntime = new juce::ScopedJuceInitialiser_GUI(); // never destroyed: libFuzzer exits without unwinding
    juce::ignoreUnused (juceRuntime);
    Clock::setSource (&readAudioClock);
    RandomSource::setSource (&draw);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);
    drawSource.setSeed (1);
    audioClockMs = 1000000;
    audioClockFraction = 0.0;
    using W = juce::AudioProcessor;
    const W::WrapperType wrappers[] = { W::wrapperType_VST3, W::wrapperType_LV2, W::wrapperType_Standalone };
    const auto wrapper = wrappers[in.ConsumeIntegralInRange (0, 2)];

    Session s;
    s.processor = makeProcessor (wrapper);
    auto& p = *s.processor;
    Layout layout { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() };

    for (int event = 0; event < maximumEvents && in.remaining_bytes() > 0 && s.renderedSeconds < historySeconds; ++event)
    {
        switch (in.ConsumeIntegralInRange (0, 7))
        {
            case 0:
            {
                // Hosts change buses only while stopped; a refused layout leaves the last one.
                p.releaseResources();
                const auto wanted = pickLayout (in);
                if (p.setBusesLayout (busesLayout (wanted)))
                    layout = wanted;
                s.prepared = false;
                break;
            }
            case 1:
                s.rate = rates[in.ConsumeIntegralInRange<size_t> (0, std::size (rates) - 1)];
                s.maximumBlock = in.ConsumeIntegralInRange (1, largestBlock);
                p.setRateAndBufferSizeDetails (s.rate, s.maximumBlock);
                p.prepareToPlay (s.rate, s.maximumBlock);
                s.prepared = true;
                break;
            case 2:
                setParameter (in, p);
                break;
            case 3:
                processBlocks<double> (in, s, false);
                break;
            case 4:
                processBlocks<float> (in, s, in.ConsumeBool());
                break;
            default:
                processBlocks<float> (in, s, false);
                break;
        }
    }

    if (s.prepared)
    {
        const auto fresh = freshLevel (wrapper, layout, s.rate);
        const auto level = levelAfterCleanAudio (p, s.rate, fresh);
        if (std::abs (level - fresh) > toleranceDb)
        {
            std::fprintf (stderr, "after clean audio and valid values: %.2f dB, a fresh instance %.2f dB (%g Hz, %s, main %d, sidechain %d channels)\n",
                          level, fresh, s.rate, juce::AudioProcessor::getWrapperTypeDescription (wrapper),
                          layout.main.size(), layout.sidechain.size());
            std::abort();
        }
    }
    return 0;
}

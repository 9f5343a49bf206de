#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include "dsp/BiquadPair.h"
#include "dsp/ColourModel.h"
#include "dsp/GainStage.h"
#include "dsp/MixStage.h"
#include "dsp/ModelValues.h"
#include "dsp/SubProcessor.h"
#include "dsp/T31.h"

#include <array>

#include <atomic>
#include <vector>

/** The processor the plug-in wrapper creates for every inserted instance. It owns the parameter
    tree, the signal path and the preset state, and is the one object the editor and the bank
    talk to. */
class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer,
                        public juce::AsyncUpdater
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    //==============================================================================
    // Shape and timing (preparing thread unless noted).
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void numChannelsChanged() override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    const juce::String getName() const override;
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParameter; }

    //==============================================================================
    // Block frame (audio thread).
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;

    template <typename SampleType>
    using ChunkRoutine = void (*) (PluginProcessor&, juce::AudioBuffer<SampleType>&);

    /** Cuts the buffer into chunks of at most 32 samples on the running 32-sample grid. */
    template <typename SampleType>
    void processInChunks (juce::AudioBuffer<SampleType>& buffer, juce::MidiBuffer& midi, ChunkRoutine<SampleType> routine);

    static void processDoubleChunk (PluginProcessor&, juce::AudioBuffer<double>& chunk);
    static void processFloatChunk (PluginProcessor&, juce::AudioBuffer<float>& chunk);
    static void processBypassedDoubleChunk (PluginProcessor&, juce::AudioBuffer<double>& chunk);
    static void processBypassedFloatChunk (PluginProcessor&, juce::AudioBuffer<float>& chunk);

    /** One chunk of at most 32 samples, main channels first and sidechain channels behind them,
        processed in place under stateLock. */
    void processCore (juce::AudioBuffer<double>& chunk);

    /** The two halves of the chain; called only from processCore. */
    void processChain (juce::AudioBuffer<double>& chunk);
    void compressorStage (juce::AudioBuffer<double>& W);

    /** VST3 only: hands the gain reduction to the host meter parameter every 50 ms of audio. */
    void publishGainReduction (int numSamples);

    /** Multiplies every channel by the polarity ramp, one step per sample position. */
    void applyPolarity (juce::AudioBuffer<double>& buffer) noexcept;

    /** Applies a pending OS Mode value and reports a changed latency (message or preparing thread). */
    void applyOversamplingMode();

    /** Audio thread: forgets every state of the signal path after a chunk that came out
        non-finite, so the next chunks start clean instead of staying silent or NaN. */
    void resetSignalPathStates() noexcept;

    // Meter and Match hooks of the chain (audio thread).
    void meterInputLeft (const juce::AudioBuffer<double>& W);
    void meterInputRight (const juce::AudioBuffer<double>& W);
    void meterOutputLeft (const juce::AudioBuffer<double>& W);
    void meterOutputRight (const juce::AudioBuffer<double>& W);
    void applyMatch (const juce::AudioBuffer<double>& W, juce::AudioBuffer<double>& P);
    void resetMatch (double sampleRate);

    //==============================================================================
    // State (any thread the host chooses).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Parameter reactions and timers.
    void parameterChanged (const juce::String& parameterID, float newValue) override; // any thread
    void timerCallback (int timerID) override;                                          // message thread
    void handleAsyncUpdate() override;                                                  // message thread

    //==============================================================================
    // Editor-facing accessors (message thread).
    void setSectionEnabled (const juce::String& parameterId, int value);
    bool isSectionEnabled (const juce::String& parameterId) const;
    bool isProcessingAudio() const noexcept;
    bool isPlayingAudio() const noexcept;

    //==============================================================================
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    static constexpr int chunkSize = 32;
    static constexpr int meterTimerId = 5;
    static constexpr int gainReductionTimerId = 10;
    static constexpr int timerIntervalMs = 50;
    static constexpr juce::uint32 audioArrivingWindowMs = 250;

    /** True when the wrapper type description names AAX or VST3 (ignoring case): only those
        hosts get the Gain Reduction meter parameter and its publication. */
    static bool hasGainReductionParameter (const juce::String& wrapperTypeName);

    /** A positive finite rate, or 48 kHz in place of anything else. */
    static double sanitiseSampleRate (double rate) noexcept;

    //==============================================================================
    // Members, in construction order.

    // Block frame
    int maximumBlockSize = 0;
    int chunkGridPosition = 0;

    // Parameter values: the ordered list of created IDs and one mirror per parameter.
    juce::StringArray parameterIds;
    struct Mirrors
    {
        std::atomic<float> infoDump { 0 }, bypass { 0 }, phaseFlip { 0 }, osMode { 0 }, scSwitch { 0 },
                           ratio { 2 }, attack { 0 }, release { 0 }, in { 0 }, out { 0 }, mix { 0 },
                           link { 1 }, scHpf { 0 }, gainReduction { 0 }, hammer { 0 }, match { 0 };
    } mirrors;

    // Processing state
    std::atomic<juce::uint32> lastBlockTime { 0 };
    std::atomic<bool> muted { false };
    std::atomic<bool> osModeReplay { false };
    std::atomic<float> pendingOsMode { -1.0f };
    std::atomic<float> lastPublishedMeterValue { -1.0f };
    juce::AudioProcessorParameter* hostMeterParameter = nullptr;
    int publicationPeriod = 2400;
    int publicationCounter = 0;
    std::atomic<float> wetProportion { 1.0f };
    double currentSampleRate = 0.0;

    // Editor values
    double designHeight = 577.0;
    int currentTheme = 0;
    juce::uint8 infoDumpRequest = 0;
    std::atomic<bool> matchFoldRequest { false };
    std::atomic<float> foldedOutDecibels { -1000.0f };

    // Lock: guards the preset state, the A/B slots, the pending message and the EXTRA entries;
    // held by the process core for every chunk. Take it before the tree's own lock.
    juce::CriticalSection stateLock;

    // Preset state and identity
    juce::String loadedPresetPath;
    juce::int64 loadedPresetFileTime = 0;
    juce::String loadedPresetName;
    int sessionFormat = 1;
    struct MissingPreset { juce::String path, name; } missingPreset;
    std::atomic<int> stateGeneration { 0 };
    juce::String wrapperTypeName;
    juce::String operatingSystemName;
    int sidechainChannelCount = 0;
    bool defaultApplied = false;
    juce::String pendingMessage;
    bool browserInFavouritesView = false;

    // Parameter tree, built from createParameterLayout after the members above.
    juce::AudioProcessorValueTreeState parameterState;

    // Bypass
    juce::AudioProcessorParameter* bypassParameter = nullptr;
    double bypassPosition = 1.0;
    double bypassStep = 0.0;
    bool bypassSnap = true;

    // Signal path
    juce::AudioBuffer<double> workBuffer, sidechainBuffer, dryBuffer, processingBuffer,
                              expansionBuffer, doubleScratch;
    SubProcessor subProcessor { "processor1" };
    std::unique_ptr<GainStage> inGain = makeGainStage();
    std::unique_ptr<GainStage> sidechainInGain = makeGainStage();
    std::unique_ptr<GainStage> outGain = makeGainStage();
    BiquadPair lowPass { BiquadPair::lowPass };
    std::unique_ptr<MixStage> mixStage = makeMixStage();
    T31 dynamicEq1, dynamicEq2;
    ColourModel colourModel;
    ModelValues modelValues;
    bool modelValuesPending = true;
    int mainChannelCount = 2;

    /** Silences the output while an OS Mode change waits (10 ms each way). */
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> outputFade { 1.0 };
    /** Glides between +1 and -1 over 10 ms when Phase Flip changes. */
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> polarityRamp { 1.0 };
    /** Match's two output gain ramps (left, right), 500 ms each. */
    std::array<juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>, 2> matchRamps { { 1.0, 1.0 } };

    static constexpr double lowPassCornerHz = 31100.0;
    static constexpr double lowPassQ = 0.707;
    static constexpr double lowPassAboveRateHz = 48000.0;
    static constexpr double fadeSeconds = 0.01;
    static constexpr double matchRampSeconds = 0.5;
    static constexpr double silentFadeLevel = 1.0e-4;
    static constexpr int unmuteDelayMs = 30;
    static constexpr juce::uint32 idleBeforeImmediateModeMs = 150;
    std::atomic<int> meterTickCounter { 0 };

    // Section switches: Sc/HPF, IN, Out, Mix, each 1 (on) at construction.
    int sectionScHpf = 1, sectionIn = 1, sectionOut = 1, sectionMix = 1;

    // Transport
    std::atomic<bool> playState { false };

    /** Total number of input channels the last preparation saw (main plus sidechain). */
    int workChannelCount = 2;

private:
    void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                            const juce::String& id, const juce::String& name, const std::atomic<float>& mirror,
                            float start, float end, float interval, float skew, bool symmetricSkew);
    float getCurrentParameterValue (const juce::String& id) const;
public:
    int getMainInputChannelCount() const;
    void reportLatency (int samples);

private:

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};

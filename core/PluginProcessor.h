#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include "core/HostBypassParameter.h"
#include "core/HostMeterPublisher.h"
#include "core/OsModeState.h"
#include "core/storage/PresetSnapshot.h"
#include "core/storage/StatusMessage.h"
#include "core/SlotBank.h"
#include "core/ZIVGainReductionExtension.h"
#include "dsp/BiquadPair.h"
#include "dsp/ColourModel.h"
#include "dsp/GainStage.h"
#include "dsp/HeldLevelMeter.h"
#include "dsp/MatchStage.h"
#include "dsp/MixStage.h"
#include "dsp/PeakMeter.h"
#include "dsp/SubProcessor.h"
#include "dsp/T31.h"

#include <array>
#include <atomic>
#include <map>
#include <vector>

/** The processor the plug-in wrapper creates for every inserted instance. It owns the parameter
    tree, the signal path and the preset state, and is the one object the editor and the bank
    talk to. */
class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer,
                        public juce::AsyncUpdater,
                        public juce::VST3ClientExtensions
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
    /** One nameless program, except under LV2: JUCE's LV2 wrapper lists every program as a host
        preset, and hosts would offer one without a name that changes nothing. */
    int getNumPrograms() override { return wrapperType == wrapperType_LV2 ? 0 : 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    const juce::String getName() const override;
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    /** The product's Bypass, except under LV2: there the host's "enabled" port gets a bypass
        of its own (hostBypass), because JUCE's LV2 wrapper overwrites the bypass parameter with
        the port's state before every block. */
    juce::AudioProcessorParameter* getBypassParameter() const override;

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

    /** Audio thread: forgets every state of the signal path after a chunk that came out
        non-finite, so the next chunks start clean instead of staying silent or NaN. */
    void resetSignalPathStates() noexcept;

    //==============================================================================
    // State (any thread the host chooses).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** EXTRA-style entries of the tree, keys and child types compared ignoring case. The
        editor holds stateLock around setStateValue. */
    void setStateValue (const juce::String& value, const juce::String& key, const juce::String& childType);
    juce::String getStateValue (const juce::String& key, const juce::String& childType) const;

    //==============================================================================
    // Preset state: the loaded-preset record and snapshots of the live parameters. The record
    // is guarded by stateLock; capture and apply run on the caller's thread without the lock,
    // so parameter listeners never run under it.
    void setLoadedPreset (const juce::File& path, const juce::String& name);
    juce::File getLoadedPresetPath() const;
    juce::String getLoadedPresetName() const;
    void clearLoadedPresetFile();
    void setMissingPreset (const juce::File& path, const juce::String& name);
    /** The missing path only while it belongs to the loaded name, else an empty File. */
    juce::File getMissingPresetPath() const;

    /** InfoDump and the Gain Reduction meter are no part of the sound: they never travel in a
        snapshot, and no comparison of sounds (the modified mark, the A/B slots) looks at them.
        The meter moves on its own while audio runs. */
    static bool isSnapshotExcludedParameter (const juce::String& id);
    PresetSnapshot captureSnapshot (const juce::String& name, const juce::String& description) const;
    /** A snapshot without Bypass and extras, as the A/B slots keep it. */
    PresetSnapshot captureSlotSnapshot() const;
    /** Plain values of every parameter with an ID but the excluded ones, Bypass included: what
        the modified mark compares the live values with. */
    std::map<juce::String, float> captureReferenceValues() const;
    /** Sets every known parameter whose value differs, each inside a host gesture. */
    void applySnapshotValues (const PresetSnapshot& snapshot);
    /** Parameters the snapshot lacks return to their defaults (Bypass excepted); then the A/B
        slots are seeded under name. Message thread. */
    void applyPreset (const PresetSnapshot& snapshot, const juce::String& name);
    /** Loads the Default preset once per instance; a missing or empty Default changes nothing,
        and one that cannot be read leaves the initial settings and a storage notice. */
    void applyDefaultPresetOnce();
    /** Construction: writes the live values as the Default when no Default file exists; a
        failed write leaves a message for the editor in pendingMessage. */
    void writeDefaultPresetIfMissing();

    static constexpr const char* defaultPresetName = "Default";
    static constexpr int sessionFormatNumber = 1;

    //==============================================================================
    // Parameter reactions and timers.
    void parameterChanged (const juce::String& parameterID, float newValue) override; // any thread
    void timerCallback (int timerID) override;                                          // message thread
    void handleAsyncUpdate() override;                                                  // message thread

    /** LV2 only, any thread: hands every parameter's current value to the wrapper, which sends
        each to the host after its next block. JUCE's LV2 wrapper otherwise sends a value only
        when it changes, and hosts would show and automate from values they never learnt.
        Nothing changes, so neither the host nor the editor sees anything modified. */
    void announceParameterValuesToHost();

    /** Takes the pending OS Mode (leaving none), hands it to the sub-processor under stateLock and
        reports a changed latency; true when a mode was pending. Message thread, or the thread
        of an idle parameter change. */
    bool applyOversamplingMode();

    /** Message thread: ends the silence of an OS Mode switch once the full delay has passed
        since the latest switch; otherwise asks again when it will have. */
    void unmuteAfterOsModeSwitch();
    void postOsModeUnmute (int delayMs);

    /** Timer 10: stores the gain reduction in the host extension and, outside VST3, moves the
        Gain Reduction meter parameter. Message thread. */
    void publishGainReductionToHost();

    static constexpr juce::uint32 osModeIdleMs = 150;  // no block for this long: switch at once
    static constexpr int osModeUnmuteDelayMs = 30;     // silence kept after the switch
    static constexpr double meterParameterSkew = 0.43;

    //==============================================================================
    // Host gain-reduction extension. JUCE 7.0.5's VST3 wrapper finds client extensions by a
    // dynamic_cast on the processor, so the processor answers and forwards to its member.
    juce::VST3ClientExtensions* getVST3ClientExtensions() noexcept { return &gainReductionExtension; }
    int32_t queryIAudioProcessor (const Steinberg::TUID interfaceId, void** obj) override
    {
        return gainReductionExtension.queryIAudioProcessor (interfaceId, obj);
    }
    int32_t queryIEditController (const Steinberg::TUID interfaceId, void** obj) override
    {
        return gainReductionExtension.queryIEditController (interfaceId, obj);
    }

    //==============================================================================
    // Editor-facing accessors (message thread).
    void setSectionEnabled (const juce::String& parameterId, int value);
    bool isSectionEnabled (const juce::String& parameterId) const;
    bool isProcessingAudio() const noexcept;
    bool isPlayingAudio() const noexcept;

    //==============================================================================
    /** Audio thread: glides the wet signal P toward the level of the dry signal W while Match is
        on; the statistics run either way. */
    void applyMatch (const juce::AudioBuffer<double>& W, juce::AudioBuffer<double>& P);

    //==============================================================================
    // Meters. The chain calls the updates on the audio thread under stateLock; the getters run
    // on the editor's timers and read only atomics. Levels in dB.
    void resetMeterBallistics();
    void prepareMeters (double sampleRate, int blockSize);
    /** Takes the pending meter ticks and moves every peak meter's fall on by them. */
    void advanceMeterFalls();
    void meterInputLeft (const juce::AudioBuffer<double>& W);
    void meterInputRight (const juce::AudioBuffer<double>& W);
    void meterOutputLeft (const juce::AudioBuffer<double>& W);
    void meterOutputRight (const juce::AudioBuffer<double>& W);
    void updateLevelHistory (const juce::AudioBuffer<double>& W, int channel, HeldLevelMeter& meter);
    /** which: 0 input, 1 output. */
    float getMeterLevel (int which) const;
    /** which: 0 input, 1 output; channel 0 or 1. Each read restarts the hold. */
    float getHeldLevel (int which, int channel);

    static constexpr float meterRestDb = -60.0f;
    static constexpr float historyRestDb = -63.0f;
    enum MeterIndex { inputLeftMeter, inputRightMeter, outputLeftMeter, outputRightMeter, numMeters };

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
    /** A chunk ran since the last preparation. Until one has, settings apply at once (a session
        restored after preparing sounds as one set before it); glides and fades are for changes
        while audio runs. */
    std::atomic<bool> processedSincePrepare { false };
    std::atomic<bool> osModeReplay { false };
    OsModeState osModeState; // applied and pending mode and the output mute, changed as one
    double osModeSwitchedAtMs = 0.0; // message thread: wall-clock time of the latest switch behind a fade
    HostMeterPublisher hostMeterPublisher; // what the host was last sent of the meter, and who sends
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
    juce::File loadedPresetPath;
    juce::int64 loadedPresetFileTime = 0;
    juce::String loadedPresetName;
    int sessionFormat = 1;
    struct MissingPreset { juce::File path; juce::String name; } missingPreset;
    std::atomic<int> stateGeneration { 0 };
    juce::String wrapperTypeName;
    juce::String operatingSystemName;
    int sidechainChannelCount = 0;
    bool defaultApplied = false;
    /** For the first editor to show once: why the Default could not be written. */
    StatusMessage pendingMessage;
    bool browserInFavouritesView = false;

    // Parameter tree, built from createParameterLayout after the members above.
    juce::AudioProcessorValueTreeState parameterState;

    // Bypass. The Bypass mirror is what the chain, the meters and the gain-reduction
    // publication follow: the product's Bypass, or on while the LV2 host bypasses the plug-in.
    juce::AudioProcessorParameter* bypassParameter = nullptr;
    std::atomic<float> ownBypass { 0 }; // the product's Bypass as the parameter reactions last saw it
    std::unique_ptr<HostBypassParameter> hostBypass = std::make_unique<HostBypassParameter> ([this] { refreshBypassMirror(); });
    /** Any thread: sets the Bypass mirror from ownBypass and hostBypass. */
    void refreshBypassMirror() noexcept;
    double bypassPosition = 1.0;
    double bypassStep = 0.0;
    bool bypassSnap = true;

    // A/B slots: touched on the message thread only; a restore on another thread leaves its
    // seed name in pendingSlotSeedName (guarded by stateLock) for the SlotSeeder.
    SlotBank slotBank { *this };
    juce::String pendingSlotSeedName;

    /** Seeds the A/B slots on the message thread for a restore that ran elsewhere. */
    class SlotSeeder : public juce::AsyncUpdater
    {
    public:
        explicit SlotSeeder (PluginProcessor& ownerToUse) : owner (ownerToUse) {}
        ~SlotSeeder() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override;

    private:
        PluginProcessor& owner;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotSeeder)
    };
    SlotSeeder slotSeeder { *this };

    // Signal path
    juce::AudioBuffer<double> workBuffer, sidechainBuffer, dryBuffer, processingBuffer,
                              expansionBuffer, doubleScratch;
    SubProcessor subProcessor { "processor1" };
    ColourModel colourModel;
    MatchStage matchStage;
    std::unique_ptr<GainStage> inGain = makeGainStage();
    std::unique_ptr<GainStage> sidechainInGain = makeGainStage();
    std::unique_ptr<GainStage> outGain = makeGainStage();
    BiquadPair lowPass { BiquadPair::lowPass };
    std::unique_ptr<MixStage> mixStage = makeMixStage();
    int mainChannelCount = 2;

    /** Silences the output while an OS Mode change waits (10 ms each way). */
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> outputFade { 1.0 };
    /** Glides between +1 and -1 over 10 ms when Phase Flip changes. */
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> polarityRamp { 1.0 };

    static constexpr double lowPassCornerHz = 31100.0;
    static constexpr double lowPassQ = 0.707;
    static constexpr double lowPassAboveRateHz = 48000.0;
    static constexpr double fadeSeconds = 0.01;
    static constexpr double silentFadeLevel = 1.0e-4;
    std::atomic<int> meterTickCounter { 0 };
    std::array<PeakMeter, numMeters> peakMeters;
    int historyLength = 2;
    std::array<HeldLevelMeter, numMeters> heldMeters;
    T31 dynamicEq1, dynamicEq2;

    // Model values: copied into the colour model and the dynamic shelf at the first chunk after
    // every prepare.
    ModelValues modelValues;
    bool modelValuesPending = true;

    // Section switches: Sc/HPF, IN, Out, Mix, each 1 (on) at construction.
    int sectionScHpf = 1, sectionIn = 1, sectionOut = 1, sectionMix = 1;

    // Host extension: holds the gain reduction that timer 10 publishes.
    ZIVGainReductionExtension gainReductionExtension;

    // Transport
    std::atomic<bool> playState { false };

    /** Total number of input channels the last preparation saw (main plus sidechain). */
    int workChannelCount = 2;

private:
    /** Host thread, from the destructor: returns once JUCE's message thread has finished the
        callback it may be running. */
    static void waitForMessageThreadCallbacks();

    void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                            const juce::String& id, const juce::String& name, const std::atomic<float>& mirror,
                            float start, float end, float interval, float skew, bool symmetricSkew);
    float getCurrentParameterValue (const juce::String& id) const;
public:
    int getMainInputChannelCount() const;
    void reportLatency (int samples);

private:
    void prepareDynamicEq (const juce::dsp::ProcessSpec& spec);
    void updatePeakMeter (const juce::AudioBuffer<double>& W, int channel, PeakMeter& meter);
    bool metersAreLive() const noexcept;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};

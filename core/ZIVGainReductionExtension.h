#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The SDK's headers trip the project's stricter warnings; they are not ours to change.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wzero-as-null-pointer-constant", "-Wsign-conversion")
#include <juce_audio_processors/format_types/pslextensions/ipslgainreduction.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <atomic>

/** Answers a VST3 host's query for the published gain-reduction interface and hands out the
    reduction the processor's 50 ms timer stores here. It lives inside the processor, so the
    reference count is fixed and the host never deletes it through the interface. */
class ZIVGainReductionExtension : public juce::VST3ClientExtensions,
                                  public Presonus::IGainReductionInfo
{
public:
    ZIVGainReductionExtension() = default;
    virtual ~ZIVGainReductionExtension() = default;

    /** Any thread: the VST3 wrapper asks on behalf of the host's IAudioProcessor query. */
    int32_t queryIAudioProcessor (const Steinberg::TUID interfaceId, void** obj) override;

    // FUnknown (host thread)
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override  { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    /** Host thread: 0 or a negative number of dB, never below minus maxGainReductionDb. */
    double PLUGIN_API getGainReductionValueInDb() override;

    /** Message thread: the processor's timer stores 0..35 dB of reduction here. */
    void setGainReductionDb (float reductionDb) noexcept;
    float getGainReductionDb() const noexcept { return gainReductionDb.load (std::memory_order_relaxed); }

    static constexpr float maxGainReductionDb = 35.0f;

private:
    std::atomic<float> gainReductionDb { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIVGainReductionExtension)
};

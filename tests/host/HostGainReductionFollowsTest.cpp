#include <gtest/gtest.h>

#include "host/HostFixture.h"
#include "support/TestHelpers.h"

#include <pluginterfaces/base/funknown.h>
#include <juce_audio_processors/format_types/pslextensions/ipslgainreduction.h>


// JUCE's VST3 hosting hands a read-only parameter's output changes to the plug-in's edit
// controller but never back into its own parameter objects, so this host can watch only the
// interface; the parameter's publication is checked on the processor under the VST3 wrapper.
namespace
{
    bool hasParameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* p : instance.getParameters())
            if (p->getName (64) == name)
                return true;
        return false;
    }

    /** Blocks of noise at the given peak level (0 for silence), letting the message thread run
        between them so that the plug-in's timers publish. */
    void drive (juce::AudioPluginInstance& instance, float level, int blocks)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            TestHelpers::fillNoise (buffer, level, i + 1);
            instance.processBlock (buffer, midi);
            TestHelpers::pumpMessages (10);
        }
    }
}

TEST (BuiltVst3, GainReductionInterfaceFollowsTheRealReduction)
{
    juce::String error;
    auto instance = HostFixture::load (HostFixture::Format::vst3, 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (48000.0, 512);

    EXPECT_TRUE (hasParameter (*instance, "Gain Reduction"));

    auto* component = static_cast<Steinberg::FUnknown*> (instance->getPlatformSpecificData());
    ASSERT_NE (component, nullptr);
    void* obj = nullptr;
    ASSERT_EQ (component->queryInterface (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    auto* info = static_cast<Presonus::IGainReductionInfo*> (obj);

    // Full-scale noise sits far above the threshold: a clear reduction shows.
    drive (*instance, 1.0f, 60);
    const auto loudDb = -info->getGainReductionValueInDb();
    EXPECT_GT (loudDb, 1.0);
    EXPECT_LE (loudDb, 35.0);

    // Silence lets the compressor recover, and the interface follows it back down.
    drive (*instance, 0.0f, 150);
    EXPECT_LT (-info->getGainReductionValueInDb(), 0.5 * loudDb);

    info->release();
    instance->releaseResources();
}

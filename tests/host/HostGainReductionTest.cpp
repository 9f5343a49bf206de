#include <gtest/gtest.h>

#include "host/HostFixture.h"
#include "support/TestHelpers.h"

#include "core/ZIVGainReductionExtension.h"

namespace
{
    /** Blocks of noise at the given peak level (0 for silence), letting the message thread run
        for messageMs between them so that the plug-in's timers publish. */
    void drive (juce::AudioPluginInstance& instance, float level, int blocks, int messageMs)
    {
        juce::AudioBuffer<float> buffer (HostFixture::bufferChannels (instance), 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            TestHelpers::fillNoise (buffer, level, i + 1);
            instance.processBlock (buffer, midi);
            TestHelpers::pumpMessages (messageMs);
        }
    }

    /** The plug-in's IComponent, the object a DAW queries, as JUCE's VST3 host hands it out. */
    Steinberg::FUnknown* componentOf (juce::AudioPluginInstance& instance)
    {
        struct ComponentFinder : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            void* component = nullptr;
        } finder;
        instance.getExtensions (finder);
        return static_cast<Steinberg::FUnknown*> (finder.component);
    }
}

TEST (BuiltVst3, AnswersTheGainReductionQueryWithTheCurrentReductionInNegativeDb)
{
    juce::String error;
    auto instance = HostFixture::load (HostFixture::Format::vst3, 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (48000.0, 512);

    auto* component = componentOf (*instance);
    ASSERT_NE (component, nullptr);

    void* obj = nullptr;
    ASSERT_EQ (component->queryInterface (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    ASSERT_NE (obj, nullptr);
    auto* info = static_cast<Presonus::IGainReductionInfo*> (obj);
    EXPECT_EQ (info->getGainReductionValueInDb(), 0.0) << "nothing processed yet";

    drive (*instance, 1.0f, 20, 20);
    const auto reported = info->getGainReductionValueInDb();
    EXPECT_LT (reported, 0.0) << "full-scale noise is compressed";
    EXPECT_GE (reported, -35.0);
    info->release();

    const Steinberg::TUID unrelated = INLINE_UID (0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);
    obj = component;
    EXPECT_NE (component->queryInterface (unrelated, &obj), Steinberg::kResultOk);
    EXPECT_EQ (obj, nullptr);
    instance->releaseResources();
}

// JUCE's VST3 hosting hands a read-only parameter's output changes to the plug-in's edit
// controller but never back into its own parameter objects, so this host can watch only the
// interface; the parameter's publication is checked on the processor under the VST3 wrapper.
TEST (BuiltVst3, GainReductionInterfaceFollowsTheRealReduction)
{
    juce::String error;
    auto instance = HostFixture::load (HostFixture::Format::vst3, 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (48000.0, 512);

    EXPECT_NE (HostFixture::findParameter (*instance, "Gain Reduction"), nullptr);

    auto* component = componentOf (*instance);
    ASSERT_NE (component, nullptr);
    void* obj = nullptr;
    ASSERT_EQ (component->queryInterface (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    auto* info = static_cast<Presonus::IGainReductionInfo*> (obj);

    // Full-scale noise sits far above the threshold: a clear reduction shows.
    drive (*instance, 1.0f, 60, 10);
    const auto loudDb = -info->getGainReductionValueInDb();
    EXPECT_GT (loudDb, 1.0);
    EXPECT_LE (loudDb, 35.0);

    // Silence lets the compressor recover, and the interface follows it back down.
    drive (*instance, 0.0f, 150, 10);
    EXPECT_LT (-info->getGainReductionValueInDb(), 0.5 * loudDb);

    info->release();
    instance->releaseResources();
}

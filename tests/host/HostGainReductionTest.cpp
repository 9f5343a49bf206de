#include <gtest/gtest.h>

#include "host/HostFixture.h"
#include "support/TestHelpers.h"

#include "core/ZIVGainReductionExtension.h"

namespace
{
    /** Loud noise through the built VST3 for long enough that its 50 ms timer has published. */
    void driveWithLoudNoise (juce::AudioPluginInstance& instance, int rounds)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < rounds; ++i)
        {
            TestHelpers::fillNoise (buffer, 1.0f, i + 1);
            instance.processBlock (buffer, midi);
            TestHelpers::pumpMessages (20);
        }
    }
}

TEST (BuiltVst3, AnswersTheGainReductionQueryWithTheCurrentReductionInNegativeDb)
{
    juce::String error;
    auto instance = HostFixture::load (HostFixture::Format::vst3, 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (48000.0, 512);

    // JUCE's VST3 host hands out the plug-in's IComponent, the object a DAW queries.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        void* component = nullptr;
    } finder;
    instance->getExtensions (finder);
    auto* component = static_cast<Steinberg::FUnknown*> (finder.component);
    ASSERT_NE (component, nullptr);

    void* obj = nullptr;
    ASSERT_EQ (component->queryInterface (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    ASSERT_NE (obj, nullptr);
    auto* info = static_cast<Presonus::IGainReductionInfo*> (obj);
    EXPECT_EQ (info->getGainReductionValueInDb(), 0.0) << "nothing processed yet";

    driveWithLoudNoise (*instance, 20);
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

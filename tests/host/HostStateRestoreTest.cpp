#include "host/HostedPluginTest.h"

#include "core/PluginProcessor.h"

namespace
{
    constexpr float restoreTolerance = 0.001f; // 0.1 % of each parameter's range

    juce::MemoryBlock saveState (juce::AudioPluginInstance& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void restoreState (juce::AudioPluginInstance& p, const juce::MemoryBlock& state)
    {
        p.setStateInformation (state.getData(), (int) state.getSize());
        HostFixture::runOneBlock (p, HostedPluginTest::defaultBlock); // LV2 applies a restored state in its next run
        TestHelpers::pumpMessages (20);
    }
}

using HostStateRestore = HostedPluginTest;

TEST_P (HostStateRestore, RestoresEveryParameterAfterRandomisingAndSavesTheSameBytes)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    // The product's own ranges, to measure each stored value against its parameter's span.
    const auto reference = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    juce::Random random (8);

    for (int round = 0; round < 3; ++round)
    {
        HostFixture::randomiseParameters (*p, random);
        HostFixture::runOneBlock (*p, defaultBlock);
        const auto saved = saveState (*p);
        const auto before = HostFixture::storedParameterValues (HostFixture::pluginStateBlob (format(), saved));
        ASSERT_GE (before.size(), 15u) << "round " << round;

        HostFixture::randomiseParameters (*p, random);
        HostFixture::runOneBlock (*p, defaultBlock);
        ASSERT_NE (saveState (*p), saved) << "randomising changed nothing, round " << round;

        restoreState (*p, saved);
        const auto restored = saveState (*p);
        EXPECT_EQ (restored, saved) << "round " << round;

        const auto after = HostFixture::storedParameterValues (HostFixture::pluginStateBlob (format(), restored));
        for (const auto& [id, value] : before)
        {
            auto* param = reference->parameterState.getParameter (id);
            ASSERT_NE (param, nullptr) << id;
            ASSERT_EQ (after.count (id), 1u) << id;
            EXPECT_NEAR (param->convertTo0to1 (after.at (id)), param->convertTo0to1 (value), restoreTolerance)
                << id << ", round " << round;
        }

        // What the host shows after the restore: a VST3 host reads the values back, an LV2
        // host learns them from what the plug-in sends.
        for (auto* own : reference->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (own);
            auto* hosted = HostFixture::findParameter (*p, own->getName (128));
            if (ranged == nullptr || hosted == nullptr || before.count (ranged->paramID) == 0)
                continue;
            // A VST3 host shares the product's normalised scale; an LV2 host knows plain values
            // and spreads them evenly over the range the description gives.
            const auto plain = before.at (ranged->paramID);
            const auto& range = ranged->getNormalisableRange();
            const auto expected = isVst3() ? ranged->convertTo0to1 (plain) : (plain - range.start) / (range.end - range.start);
            if (hosted->isBoolean() || hosted->getNumSteps() == 2) // any value on the same side of 0.5 means the same
                EXPECT_EQ (hosted->getValue() >= 0.5f, expected >= 0.5f) << ranged->paramID << ", round " << round;
            else
                EXPECT_NEAR (hosted->getValue(), expected, restoreTolerance) << ranged->paramID << ", round " << round;
        }
    }
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostStateRestore);

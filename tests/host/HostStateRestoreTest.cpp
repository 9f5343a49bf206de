#include "host/HostedPluginTest.h"

namespace
{
    constexpr float restoreTolerance = 0.001f; // 0.1 % of the normalised range

    juce::MemoryBlock saveState (juce::AudioPluginInstance& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    std::vector<float> readValues (juce::AudioPluginInstance& p)
    {
        std::vector<float> values;
        for (auto* param : HostFixture::productParameters (p))
            values.push_back (param->getValue());
        return values;
    }
}

using HostStateRestore = HostedPluginTest;

TEST_P (HostStateRestore, RestoresEveryParameterAfterRandomisingAndSavesTheSameBytes)
{
    auto p = loadPrepared();
    ASSERT_NE (p, nullptr);
    juce::Random random (8);

    for (int round = 0; round < 3; ++round)
    {
        HostFixture::randomiseParameters (*p, random);
        HostFixture::runOneBlock (*p, defaultBlock); // the processor side sees the host's values

        const auto saved = saveState (*p);
        const auto before = readValues (*p);
        ASSERT_GT (saved.getSize(), 0u);

        HostFixture::randomiseParameters (*p, random);
        HostFixture::runOneBlock (*p, defaultBlock);

        p->setStateInformation (saved.getData(), (int) saved.getSize());
        HostFixture::runOneBlock (*p, defaultBlock); // LV2 applies a restored state in its next run
        TestHelpers::pumpMessages (20);

        const auto after = readValues (*p);
        const auto names = HostFixture::productParameters (*p);
        ASSERT_EQ (after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            if (! HostFixture::isReadOnly (*names[(int) i]))
                EXPECT_NEAR (after[i], before[i], restoreTolerance) << names[(int) i]->getName (64) << ", round " << round;

        EXPECT_EQ (saveState (*p), saved) << "round " << round;
    }
}

HALVESSA_INSTANTIATE_FOR_BOTH_FORMATS (HostStateRestore);

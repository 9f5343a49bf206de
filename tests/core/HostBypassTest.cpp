/*
 * Checks which parameter the processor gives hosts as its bypass. Under every wrapper type but LV2
 * it is the product's own bypass. Under LV2 it is a separate parameter kept out of the host's
 * list. Lv2Bypass then plays an LV2 processor block by block, writing the host's enabled port into
 * that parameter before each block. It checks that the two bypasses stay apart: the own bypass
 * holds while the host keeps the plug-in enabled, the host's bypass crossfades without touching
 * the own one, and the bypass mirror is on when either is on.
 */
#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "support/TestHelpers.h"

using WrapperType = juce::AudioProcessor::WrapperType;
using TestHelpers::plain;
using TestHelpers::setPlain;

namespace
{
    struct WrapperCase { WrapperType type; const char* name; bool productBypass; };
}

class BypassParameterPerWrapper : public ::testing::TestWithParam<WrapperCase> {};

TEST_P (BypassParameterPerWrapper, IsTheProductBypassExceptUnderLv2)
{
    const auto c = GetParam();
    auto p = TestHelpers::makeProcessor (c.type);
    auto* product = p->parameterState.getParameter (ParameterIds::bypass);
    auto* bypass = p->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    if (c.productBypass)
    {
        EXPECT_EQ (bypass, product);
    }
    else
    {
        EXPECT_NE (bypass, product);
        EXPECT_FALSE (p->getParameters().contains (bypass)) << "hosts must not list the port's bypass";
        // The separate bypass adds nothing to the host's list, which matches the parameter ids one
        // for one.
        EXPECT_EQ (p->getParameters().size(), p->parameterIds.size());
    }
}

INSTANTIATE_TEST_SUITE_P (WrapperTypes, BypassParameterPerWrapper, ::testing::Values (
    WrapperCase { WrapperType::wrapperType_VST3, "VST3", true },
    WrapperCase { WrapperType::wrapperType_AAX, "AAX", true },
    WrapperCase { WrapperType::wrapperType_Standalone, "Standalone", true },
    WrapperCase { WrapperType::wrapperType_Undefined, "Undefined", true },
    WrapperCase { WrapperType::wrapperType_LV2, "LV2", false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
/** A prepared LV2 processor played the way JUCE's LV2 wrapper plays it: the host's enabled port
    is written into the bypass parameter before every block. */
class Lv2Bypass : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 64;
    static constexpr int numBlocks = 75;                  // 100 ms
    static constexpr int fadeSamples = 960;               // the 20 ms crossfade at 48 kHz
    static constexpr int mainChannels = 2;

    void SetUp() override
    {
        p->prepareToPlay (sampleRate, blockSize);
        // Read after prepareToPlay; isDelayedInputFrom lines output sample i up with input sample
        // i minus this.
        latency = p->getLatencySamples();
        // Fixed seed 7, so every run plays the same noise.
        TestHelpers::fillNoise (input, 0.5f, 7);
    }

    /** Plays the whole input; enabled says, per block, what the host's port holds. */
    template <typename EnabledAt>
    void play (EnabledAt enabled)
    {
        // Processing is in place, so output starts as the input and each block overwrites its own
        // slice.
        output.makeCopyOf (input);
        juce::MidiBuffer midi;
        for (int b = 0; b < numBlocks; ++b)
        {
            // Refers to output's memory from sample b * blockSize without copying, so each
            // processed block lands in output.
            juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), output.getNumChannels(), b * blockSize, blockSize);
            // As JUCE 7.0.5's LV2 wrapper does it.
            if (auto* bypass = p->getBypassParameter())
            {
                // Port enabled maps to 0 (not bypassed) and disabled to 1.
                bypass->setValueNotifyingHost (enabled (b) ? 0.0f : 1.0f);
                p->processBlock (view, midi);
            }
            else if (enabled (b))
            {
                p->processBlock (view, midi);
            }
            else
            {
                p->processBlockBypassed (view, midi);
            }
        }
    }

    /** True when every main output sample in [from, end) is the input delayed by the latency. */
    bool isDelayedInputFrom (int from) const
    {
        for (int ch = 0; ch < mainChannels; ++ch)
            for (int i = from; i < output.getNumSamples(); ++i)
                if (output.getSample (ch, i) != input.getSample (ch, i - latency))
                    return false;
        return true;
    }

    std::unique_ptr<PluginProcessor> p = TestHelpers::makeProcessor (WrapperType::wrapperType_LV2);
    juce::AudioBuffer<float> input { 4, numBlocks * blockSize }, output;
    int latency = 0;
};

TEST_F (Lv2Bypass, OwnBypassHoldsWhileTheHostKeepsThePluginEnabled)
{
    setPlain (*p, ParameterIds::bypass, 1.0f);
    play ([] (int) { return true; });

    EXPECT_EQ (plain (*p, ParameterIds::bypass), 1.0f);
    // Checked from 960 + latency: by then any fade from start-up has ended and the delay line
    // holds only input.
    EXPECT_TRUE (isDelayedInputFrom (fadeSamples + latency));
}

TEST_F (Lv2Bypass, HostBypassCrossfadesAndLeavesTheOwnBypassAlone)
{
    constexpr int switchBlock = 30;
    // 30 blocks of 64 samples: the host disables at sample 1920, 40 ms in.
    constexpr int switchSample = switchBlock * blockSize;
    play ([] (int b) { return b < switchBlock; });

    EXPECT_EQ (plain (*p, ParameterIds::bypass), 0.0f);
    // Right at the switch the output still mixes in processed signal, so it cannot yet match the
    // delayed input.
    EXPECT_FALSE (isDelayedInputFrom (switchSample)) << "the host's bypass must fade, not jump";
    // After 960 samples, from sample 2880 on, only the delayed input remains.
    EXPECT_TRUE (isDelayedInputFrom (switchSample + fadeSamples));
}

TEST_F (Lv2Bypass, TheChainFollowsEitherBypass)
{
    auto* hostBypass = p->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    struct Step { bool enabled; float own; float expectedMirror; };
    // The mirror is 1 whenever the port is disabled or the own bypass is on. The last step turns
    // both off again to show that it clears.
    for (const auto& s : { Step { true, 0.0f, 0.0f }, Step { false, 0.0f, 1.0f }, Step { false, 1.0f, 1.0f },
                           Step { true, 1.0f, 1.0f }, Step { true, 0.0f, 0.0f } })
    {
        setPlain (*p, ParameterIds::bypass, s.own);
        // No block is played before the check, so the mirror must follow the parameter change
        // itself.
        hostBypass->setValueNotifyingHost (s.enabled ? 0.0f : 1.0f);
        EXPECT_EQ (p->mirrors.bypass.load(), s.expectedMirror) << "enabled " << s.enabled << ", own " << s.own;
    }
}

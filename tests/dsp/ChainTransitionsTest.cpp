#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "core/ParameterIds.h"
#include "support/TestHelpers.h"

using namespace ChainTest;
namespace Id = ParameterIds;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int fadeSamples = 480;        // 10 ms at 48 kHz
    constexpr int crossfadeSamples = 960;   // 20 ms
    constexpr double amplitude = 0.5;
    constexpr double toneHz = 440.0;
    // A 440 Hz sine of amplitude 0.5 moves at most this much per sample at 48 kHz; a click
    // (a jump of the signal) would be far larger.
    const double sineStep = amplitude * 2.0 * juce::MathConstants<double>::pi * toneHz / rate;
}

TEST (BypassCrossfade, FadesToTheDelayedDryWithoutAClickInTwentyMilliseconds)
{
    auto p = makePrepared (rate, 64, Layout::stereo, { { Id::out, -12.0f } });
    const auto latency = p->getLatencySamples();
    const auto in = sine (2, 12000, toneHz, rate, amplitude); // whole cycles: renders join without a step

    auto before = render (*p, juce::AudioBuffer<double> (in), 64); // settles the Out glide
    juce::ignoreUnused (before);
    TestHelpers::setPlain (*p, Id::bypass, 1.0f);
    const auto out = render (*p, in, 64);

    EXPECT_LT (largestStep (out, 1, 4000), sineStep * 1.1);
    // The position may need one step more than 960 to land exactly on 0 after rounding.
    for (int i = crossfadeSamples + 1; i < 4000; ++i)
        ASSERT_EQ (out.getSample (0, i), in.getSample (0, i - latency)) << i;
    // Before the crossfade ends the output is still partly the processed (-12 dB) signal.
    EXPECT_LT (out.getMagnitude (0, 0, 200), 0.5 * amplitude);
}

TEST (PolarityRamp, FlipsWithoutAClickInTenMilliseconds)
{
    auto p = makePrepared (rate, 64, Layout::stereo, { { Id::mix, 100.0f } });
    const auto latency = p->getLatencySamples();
    const auto in = sine (2, 12000, toneHz, rate, amplitude); // whole cycles: renders join without a step
    render (*p, in, 64);
    TestHelpers::setPlain (*p, Id::phaseFlip, 1.0f);
    const auto out = render (*p, in, 64);

    EXPECT_LT (largestStep (out, 1, 4000), sineStep + 2.0 * amplitude / fadeSamples);
    for (int i = fadeSamples; i < 4000; ++i)
        ASSERT_EQ (out.getSample (1, i), -in.getSample (1, i - latency)) << i;
}

TEST (PolarityRamp, IsAlreadyInvertedAtTheFirstBlockAfterPreparing)
{
    auto p = makePrepared (rate, 64, Layout::stereo, { { Id::mix, 100.0f }, { Id::phaseFlip, 1.0f } });
    const auto in = sine (2, 256, toneHz, rate, amplitude);
    const auto out = render (*p, in, 64);
    for (int i = 64; i < 256; ++i)
        ASSERT_EQ (out.getSample (0, i), -in.getSample (0, i - 64)) << i;
}

TEST (OsModeSwitch, WhilePlayingFadesOutSwitchesAndFadesBackIn)
{
    TestHelpers::FakeClock clock;
    auto p = makePrepared (rate, 32, Layout::stereo, { { Id::osMode, 1.0f }, { Id::mix, 100.0f } });
    const auto in = sine (2, 4096, toneHz, rate, amplitude);
    render (*p, in, 32);

    TestHelpers::setPlain (*p, Id::osMode, 0.0f); // a block arrived "just now": the switch waits
    EXPECT_TRUE (p->osModeState.isMuted());
    EXPECT_EQ (p->subProcessor.getOversamplingManager().getMode(), 1);

    auto out = render (*p, in, 32);
    const auto latency = p->getLatencySamples();
    // Linear fade: the gain at sample i is 1 - (i + 1) / 480.
    EXPECT_NEAR (out.getSample (0, 239), in.getSample (0, 239 - latency) * (1.0 - 240.0 / fadeSamples), 1.0e-12);
    EXPECT_EQ (out.getMagnitude (0, fadeSamples - 1, 4096 - fadeSamples + 1), 0.0);

    TestHelpers::pumpMessages (10); // the asynchronous update applies the mode
    EXPECT_EQ (p->subProcessor.getOversamplingManager().getMode(), 0);
    EXPECT_TRUE (p->osModeState.isMuted()); // still silent until 30 ms later
    out = render (*p, in, 32);
    EXPECT_EQ (out.getMagnitude (0, 0, 4096), 0.0);
    EXPECT_EQ (p->getLatencySamples(), latency);

    TestHelpers::pumpMessages (80);
    EXPECT_FALSE (p->osModeState.isMuted());
    out = render (*p, in, 32);
    EXPECT_NEAR (out.getSample (0, 239), in.getSample (0, 239 - latency) * (240.0 / fadeSamples), 1.0e-12);
    for (int i = fadeSamples; i < 4096; ++i)
        ASSERT_EQ (out.getSample (0, i), in.getSample (0, i - latency)) << i;
}

TEST (OsModeSwitch, WhileIdleAppliesAtOnceWithoutABurstOfOldAudio)
{
    TestHelpers::FakeClock clock;
    auto p = makePrepared (rate, 32, Layout::stereo, { { Id::osMode, 1.0f } });
    const auto loud = noise (*p, 4096, 0.9f);
    juce::AudioBuffer<double> silence (2, (int) rate);
    silence.clear();

    render (*p, loud, 32);                 // the 8x oversampler holds this audio
    TestHelpers::FakeClock::advance (200);
    TestHelpers::setPlain (*p, Id::osMode, 0.0f);   // idle: at once
    EXPECT_FALSE (p->osModeState.isMuted());
    EXPECT_EQ (p->subProcessor.getOversamplingManager().getFactorIndex(), 2);
    render (*p, silence, 32);              // every tail of the loud audio dies away

    TestHelpers::FakeClock::advance (200);
    TestHelpers::setPlain (*p, Id::osMode, 1.0f);   // back to 8x, which must start clean
    EXPECT_EQ (p->subProcessor.getOversamplingManager().getFactorIndex(), 3);
    const auto out = render (*p, silence, 32);
    EXPECT_LT (out.getMagnitude (0, (int) rate), 1.0e-6);
}

TEST (OsModeSwitch, DestroyingTheProcessorBeforeTheUnmuteIsHarmless)
{
    TestHelpers::FakeClock clock;
    {
        auto p = makePrepared (rate, 32);
        render (*p, noise (*p, 512, 0.5f), 32);
        TestHelpers::setPlain (*p, Id::osMode, 1.0f);
        render (*p, noise (*p, 1024, 0.5f), 32);
        TestHelpers::pumpMessages (5); // the update runs and posts the delayed un-mute
    }
    TestHelpers::pumpMessages (60);
    SUCCEED();
}

#include <gtest/gtest.h>

#include "host/HostRender.h"

#include <limits>

using HostRender::Route;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr float noisePeak = 0.19f;      // -19.2 dB RMS: the defaults compress it
    constexpr double toleranceDb = 0.5;
    constexpr int windowSamples = (int) (HostRender::windowSeconds * rate);

    using Levels = std::vector<double>; // dB, one per 250 ms window
}

//==============================================================================
class HostBadSamples : public ::testing::TestWithParam<Route>
{
protected:
    static constexpr int burstAt = 24000;                  // 0.5 s
    static constexpr int renderSamples = 96000;            // 2 s
    static constexpr size_t firstWindowChecked = (burstAt + 48000 + windowSamples - 1) / windowSamples;
};

// A buggy plug-in earlier in the chain sends five absurd samples in one channel of -20 dBFS
// noise. A second later the output is back at the level of a render that never saw them.
TEST_P (HostBadSamples, LeaveTheLevelAsBeforeOneSecondLater)
{
    const auto& route = GetParam();
    auto reference = HostRender::loadPrepared (route, rate, blockSize);
    ASSERT_NE (reference, nullptr);
    const auto input = HostRender::noise (*reference, renderSamples, noisePeak);
    const auto expected = HostRender::windowLevelsDb (HostRender::render (*reference, route, input, { blockSize }), rate);

    const std::pair<const char*, float> bursts[] { { "+-1e30", 1.0e30f }, { "+-Inf", std::numeric_limits<float>::infinity() },
                                                   { "NaN", std::numeric_limits<float>::quiet_NaN() } };
    for (const auto& [name, value] : bursts)
    {
        SCOPED_TRACE (name);
        auto p = HostRender::loadPrepared (route, rate, blockSize);
        ASSERT_NE (p, nullptr);
        auto disturbed = input;
        constexpr int burstLength = 5, burstSpacing = 3;
        for (int k = 0; k < burstLength; ++k)
            disturbed.setSample (0, burstAt + k * burstSpacing, k % 2 == 0 ? value : -value);

        const auto output = HostRender::render (*p, route, disturbed, { blockSize });
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < renderSamples; ++i)
                ASSERT_TRUE (std::isfinite (output.getSample (ch, i))) << "channel " << ch << " sample " << i;

        const auto levels = HostRender::windowLevelsDb (output, rate);
        ASSERT_EQ (levels.size(), expected.size());
        for (size_t w = firstWindowChecked; w < levels.size(); ++w)
            EXPECT_NEAR (levels[w], expected[w], toleranceDb) << "window " << w;
    }
}

INSTANTIATE_TEST_SUITE_P (Routes, HostBadSamples, ::testing::ValuesIn (HostRender::allRoutes()),
                          [] (const auto& info) { return HostRender::routeName (info.param); });

//==============================================================================
class HostNaNParameter : public ::testing::TestWithParam<HostFixture::Format>
{
protected:
    static constexpr int nanAt = blockSize, validAt = 12288, ratio2At = 24576, renderSamples = 60000;
    static constexpr size_t firstWindowChecked = 4; // from 1 s, half a second after the last move

    /** While audio runs: NaN for the named parameter (when sendNaN), then every parameter at its
        default, except that Ratio goes to 5 and then to 2 when it is the named one. The
        defaults change nothing, so an instance never sent the NaN is the reference. */
    Levels render (const juce::String& parameter, bool sendNaN)
    {
        const Route route { GetParam(), false };
        auto p = HostRender::loadPrepared (route, rate, blockSize);
        if (p == nullptr)
            return {};
        auto* target = HostFixture::findParameter (*p, parameter);
        const auto ratioSteps = parameter == "Ratio";
        constexpr float ratio5 = 5.0f / 6.0f, ratio2 = 2.0f / 6.0f; // normalised: Ratio runs 0..6

        // The compressor takes a new Ratio with its next ratio drift, every 39 ms of real time;
        // a render many times faster than real time waits that long, as playback would.
        const auto moveRatio = [target] (float value)
        {
            target->setValueNotifyingHost (value);
            constexpr int twoDriftPeriodsMs = 80;
            juce::Thread::sleep (twoDriftPeriodsMs);
        };

        const auto input = HostRender::noise (*p, renderSamples, noisePeak);
        const auto output = HostRender::render (*p, route, input, { blockSize }, [&] (int sample)
        {
            if (sample == nanAt && sendNaN)
                target->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
            if (sample == validAt)
                for (auto* param : HostFixture::productParameters (*p))
                    if (! HostFixture::isReadOnly (*param) && ! (ratioSteps && param == target))
                        param->setValueNotifyingHost (param->getDefaultValue());
            if (sample == validAt && ratioSteps)
                moveRatio (ratio5);
            if (sample == ratio2At && ratioSteps)
                moveRatio (ratio2);
        });
        return HostRender::windowLevelsDb (output, rate);
    }
};

// A host sends NaN for a parameter while audio runs (a VST3 normalised value, an LV2
// patch:Set), then valid values. From then on the sound is that of an instance that was never
// sent the NaN: after a NaN for Ratio, Ratio 5 and then 2 compress as they should.
TEST_P (HostNaNParameter, TheNextValidValuesFullyRestoreTheSoundForEveryParameter)
{
    const auto defaultsOnly = render ("IN", false); // no NaN, no Ratio steps: every parameter at its default
    ASSERT_FALSE (defaultsOnly.empty());
    const auto ratioSteps = render ("Ratio", false);

    for (const auto& name : HostFixture::productParameterNames())
    {
        if (name == "Gain Reduction")
            continue;
        SCOPED_TRACE (name);
        const auto& expected = name == "Ratio" ? ratioSteps : defaultsOnly;
        const auto levels = render (name, true);
        ASSERT_EQ (levels.size(), expected.size());
        for (size_t w = firstWindowChecked; w < levels.size(); ++w)
            EXPECT_NEAR (levels[w], expected[w], toleranceDb) << "window " << w;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostNaNParameter, ::testing::Values (HostFixture::Format::vst3, HostFixture::Format::lv2),
                          [] (const auto& info) { return std::string (HostFixture::formatName (info.param)); });

#include <gtest/gtest.h>

#include "host/HostRender.h"

#include <limits>
#include <map>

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
struct BurstCase { Route route; const char* name; float value; };
void PrintTo (const BurstCase& c, std::ostream* os) { *os << HostRender::routeName (c.route) << " " << c.name; }

class HostBadSamples : public ::testing::TestWithParam<BurstCase>
{
protected:
    static constexpr int burstAt = 24000;                  // 0.5 s
    static constexpr int renderSamples = 96000;            // 2 s
    static constexpr int firstWindowChecked = (burstAt + 48000 + windowSamples - 1) / windowSamples;

    static const Levels& undisturbed (const Route& route, const juce::AudioBuffer<float>& input)
    {
        static std::map<std::string, Levels> cache;
        auto& levels = cache[HostRender::routeName (route)];
        if (levels.empty())
            if (auto p = HostRender::loadPrepared (route, rate, blockSize))
                levels = HostRender::windowLevelsDb (HostRender::render (*p, route, input, { blockSize }), rate);
        return levels;
    }
};

// A buggy plug-in earlier in the chain sends five absurd samples in one channel of -20 dBFS
// noise. A second later the output is back at the level of a render that never saw them.
TEST_P (HostBadSamples, LeaveTheLevelAsBeforeOneSecondLater)
{
    const auto& c = GetParam();
    auto p = HostRender::loadPrepared (c.route, rate, blockSize);
    ASSERT_NE (p, nullptr);
    const auto input = HostRender::noise (*p, renderSamples, noisePeak);
    const auto& expected = undisturbed (c.route, input);
    ASSERT_FALSE (expected.empty());

    auto disturbed = input;
    constexpr int burstLength = 5, burstSpacing = 3;
    for (int k = 0; k < burstLength; ++k)
        disturbed.setSample (0, burstAt + k * burstSpacing, k % 2 == 0 ? c.value : -c.value);

    const auto output = HostRender::render (*p, c.route, disturbed, { blockSize });
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < renderSamples; ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i))) << "channel " << ch << " sample " << i;

    const auto levels = HostRender::windowLevelsDb (output, rate);
    ASSERT_EQ (levels.size(), expected.size());
    for (size_t w = firstWindowChecked; w < levels.size(); ++w)
        EXPECT_NEAR (levels[w], expected[w], toleranceDb) << "window " << w;
}

std::vector<BurstCase> burstCases()
{
    std::vector<BurstCase> cases;
    for (const auto& route : HostRender::allRoutes())
    {
        cases.push_back ({ route, "Huge", 1.0e30f });
        cases.push_back ({ route, "Infinite", std::numeric_limits<float>::infinity() });
        cases.push_back ({ route, "NaN", std::numeric_limits<float>::quiet_NaN() });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P (RoutesAndValues, HostBadSamples, ::testing::ValuesIn (burstCases()), [] (const auto& info)
{
    return HostRender::routeName (info.param.route) + "_" + info.param.name;
});

//==============================================================================
struct NaNCase { HostFixture::Format format; const char* parameter; };
void PrintTo (const NaNCase& c, std::ostream* os) { *os << HostFixture::formatName (c.format) << " " << c.parameter; }

class HostNaNParameter : public ::testing::TestWithParam<NaNCase>
{
protected:
    static constexpr int nanAt = blockSize, validAt = 12288, ratio2At = 24576, renderSamples = 60000;
    static constexpr size_t firstWindowChecked = 4; // from 1 s, half a second after the last move

    /** While audio runs: NaN for the named parameter, then every parameter at its default,
        except that after a NaN for Ratio, Ratio goes to 5 and then to 2. The defaults change
        nothing, so an instance sent only the valid values is the reference. */
    static Levels render (HostFixture::Format format, const juce::String& parameter, bool sendNaN)
    {
        const Route route { format, false };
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

// A host sends NaN for one parameter while audio runs (a VST3 normalised value, an LV2
// patch:Set), then valid values. From then on the sound is that of an instance that was only
// ever sent the valid values: after a NaN for Ratio, Ratio 5 and then 2 compress as they should.
TEST_P (HostNaNParameter, TheNextValidValuesFullyRestoreTheSound)
{
    const auto withNaN = render (GetParam().format, GetParam().parameter, true);
    const auto without = render (GetParam().format, GetParam().parameter, false);
    ASSERT_FALSE (without.empty());
    ASSERT_EQ (withNaN.size(), without.size());
    for (size_t w = firstWindowChecked; w < without.size(); ++w)
        EXPECT_NEAR (withNaN[w], without[w], toleranceDb) << "window " << w;
}

std::vector<NaNCase> nanCases()
{
    std::vector<NaNCase> cases;
    for (auto format : { HostFixture::Format::vst3, HostFixture::Format::lv2 })
        for (const auto& name : HostFixture::productParameterNames())
            if (name != "Gain Reduction")
                cases.push_back ({ format, name.toRawUTF8() });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (FormatsAndParameters, HostNaNParameter, ::testing::ValuesIn (nanCases()), [] (const auto& info)
{
    return std::string (HostFixture::formatName (info.param.format)) + "_"
         + juce::String (info.param.parameter).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").toStdString();
});

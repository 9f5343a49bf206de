#include <gtest/gtest.h>

#include "host/HostRender.h"

#include <map>

using HostRender::Route;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int maximumBlock = 4096;       // what the host prepares with
    constexpr int referenceBlock = 512;
    constexpr int renderSamples = 48000;     // four 250 ms windows
    constexpr float noisePeak = 0.19f;       // -19.2 dB RMS: the defaults compress it
    constexpr double toleranceDb = 0.5;

    struct BlockCase { const char* name; std::vector<int> sizes; };

    std::vector<int> randomSizes()
    {
        juce::Random random (2049);
        std::vector<int> sizes;
        for (int total = 0; total < renderSamples; total += sizes.back())
            sizes.push_back (random.nextInt ({ 1, maximumBlock + 1 }));
        return sizes;
    }

    const std::vector<BlockCase>& blockCases()
    {
        static const std::vector<BlockCase> cases {
            { "Blocks1", { 1 } }, { "Blocks7", { 7 } }, { "Blocks33", { 33 } }, { "Blocks1000", { 1000 } },
            { "Blocks2049", { 2049 } }, { "One100AmongBlocksOf512", { 512, 512, 100, 512 } },
            { "RandomSizesUpToTheMaximum", randomSizes() } };
        return cases;
    }

    struct Case { Route route; size_t blocks; };
    void PrintTo (const Case& c, std::ostream* os) { *os << HostRender::routeName (c.route) << " " << blockCases()[c.blocks].name; }

    std::vector<Case> allCases()
    {
        std::vector<Case> cases;
        for (const auto& route : HostRender::allRoutes())
            for (size_t b = 0; b < blockCases().size(); ++b)
                cases.push_back ({ route, b });
        return cases;
    }

    /** Output window levels and latency of blocks of 512, once per route. */
    struct Reference { std::vector<double> levelsDb; int latency = 0; };

    const Reference& referenceFor (const Route& route, const juce::AudioBuffer<float>& input)
    {
        static std::map<std::string, Reference> cache;
        auto& r = cache[HostRender::routeName (route)];
        if (r.levelsDb.empty())
            if (auto p = HostRender::loadPrepared (route, rate, maximumBlock))
            {
                r.levelsDb = HostRender::windowLevelsDb (HostRender::render (*p, route, input, { referenceBlock }), rate);
                r.latency = p->getLatencySamples();
            }
        return r;
    }
}

class HostBlockSizes : public ::testing::TestWithParam<Case> {};

// Hosts hand over block sizes that are not multiples of 32, or that change from call to call
// (the end of a render, a loop point, a host that follows its own timing). Every order of
// sizes compresses exactly as blocks of 512 do, in every 250 ms window, at the same latency.
TEST_P (HostBlockSizes, CompressLikeBlocksOf512)
{
    const auto& route = GetParam().route;
    const auto& sizes = blockCases()[GetParam().blocks].sizes;
    auto p = HostRender::loadPrepared (route, rate, maximumBlock);
    ASSERT_NE (p, nullptr);
    const auto input = HostRender::noise (*p, renderSamples, noisePeak);
    const auto& reference = referenceFor (route, input);
    ASSERT_FALSE (reference.levelsDb.empty());

    const auto inputDb = HostRender::windowLevelsDb (input, rate);
    ASSERT_LT (reference.levelsDb.back(), inputDb.back() - 3.0) << "blocks of 512 must compress";

    const auto levels = HostRender::windowLevelsDb (HostRender::render (*p, route, input, sizes), rate);
    ASSERT_EQ (levels.size(), reference.levelsDb.size());
    for (size_t w = 0; w < levels.size(); ++w)
        EXPECT_NEAR (levels[w], reference.levelsDb[w], toleranceDb) << "window " << w << ", input " << inputDb[w] << " dB";
    EXPECT_EQ (HostFixture::settledLatency (*p, reference.latency), reference.latency);
}

INSTANTIATE_TEST_SUITE_P (RoutesAndSizes, HostBlockSizes, ::testing::ValuesIn (allCases()), [] (const auto& info)
{
    return HostRender::routeName (info.param.route) + "_" + blockCases()[info.param.blocks].name;
});

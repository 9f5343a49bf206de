#include <gtest/gtest.h>

#include "host/HostRender.h"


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

}

class HostBlockSizes : public ::testing::TestWithParam<Route> {};

// Hosts hand over block sizes that are not multiples of 32, or that change from call to call
// (the end of a render, a loop point, a host that follows its own timing). Every order of
// sizes compresses exactly as blocks of 512 do, in every 250 ms window, at the same latency.
TEST_P (HostBlockSizes, CompressLikeBlocksOf512)
{
    const auto& route = GetParam();
    auto reference = HostRender::loadPrepared (route, rate, maximumBlock);
    ASSERT_NE (reference, nullptr);
    const auto input = HostRender::noise (*reference, renderSamples, noisePeak);
    const auto inputDb = HostRender::windowLevelsDb (input, rate);
    const auto expected = HostRender::windowLevelsDb (HostRender::render (*reference, route, input, { referenceBlock }), rate);
    const auto latency = reference->getLatencySamples();
    ASSERT_LT (expected.back(), inputDb.back() - 3.0) << "blocks of 512 must compress";

    for (const auto& c : blockCases())
    {
        SCOPED_TRACE (c.name);
        auto p = HostRender::loadPrepared (route, rate, maximumBlock);
        ASSERT_NE (p, nullptr);
        const auto levels = HostRender::windowLevelsDb (HostRender::render (*p, route, input, c.sizes), rate);
        ASSERT_EQ (levels.size(), expected.size());
        for (size_t w = 0; w < levels.size(); ++w)
            EXPECT_NEAR (levels[w], expected[w], toleranceDb) << "window " << w << ", input " << inputDb[w] << " dB";
        EXPECT_EQ (HostFixture::settledLatency (*p, latency), latency);
    }
}

INSTANTIATE_TEST_SUITE_P (Routes, HostBlockSizes, ::testing::ValuesIn (HostRender::allRoutes()),
                          [] (const auto& info) { return HostRender::routeName (info.param); });

/*
 * Helpers for the render tests: a test loads a prepared instance for a route, makes seeded noise
 * in that instance's layout, renders it in host blocks, and reduces the output to per-window
 * levels in dB. The route decides the precision in two places. loadPrepared switches the instance
 * to double precision before prepareToPlay. render then converts the float buffer to double around
 * processing and back.
 */
#include "host/HostRender.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace HostRender
{
const std::vector<Route>& allRoutes()
{
    // This is a function-local static, so every call returns the same vector. LV2 appears only in
    // single precision.
    static const std::vector<Route> routes { { HostFixture::Format::vst3, false }, { HostFixture::Format::vst3, true },
                                             { HostFixture::Format::lv2, false } };
    return routes;
}

std::string routeName (const Route& route)
{
    // For example, a VST3 route with doublePrecision set gives formatName's text followed by
    // "Double".
    return std::string (HostFixture::formatName (route.format)) + (route.doublePrecision ? "Double" : "Float");
}

std::unique_ptr<juce::AudioPluginInstance> loadPrepared (const Route& route, double rate, int maximumBlockSize)
{
    juce::String error;
    auto instance = HostFixture::load (route.format, rate, maximumBlockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    if (instance == nullptr)
        return nullptr;
    // The precision is set before prepareToPlay, so preparation already sees double precision.
    if (route.doublePrecision)
    {
        // An EXPECT is used, so the test keeps running and still prepares the instance.
        EXPECT_TRUE (instance->supportsDoublePrecisionProcessing());
        instance->setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    }
    instance->prepareToPlay (rate, maximumBlockSize);
    return instance;
}

juce::AudioBuffer<float> noise (const juce::AudioProcessor& instance, int numSamples, float peak, juce::int64 seed)
{
    // The buffer is cleared first, so the sidechain and any extra channels stay silent.
    juce::AudioBuffer<float> b (HostFixture::bufferChannels (instance), numSamples);
    b.clear();
    juce::Random random (seed);
    // At most two channels are filled. Samples fall in [-peak, peak). The same seed gives the same
    // noise, so a reference render and a disturbed render start from identical input.
    for (int ch = 0; ch < juce::jmin (2, instance.getMainBusNumInputChannels()); ++ch)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (ch, i, peak * (random.nextFloat() * 2.0f - 1.0f));
    return b;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const Route& route,
                                 const juce::AudioBuffer<float>& input, const std::vector<int>& blockSizes,
                                 const BlockHook& beforeBlock)
{
    // The float route processes a copy of the input in place.
    juce::AudioBuffer<float> out (input);
    if (! route.doublePrecision)
    {
        TestHelpers::processInBlocks (instance, out, blockSizes, beforeBlock);
        return out;
    }

    // The double route copies the input into a double buffer, processes it, and converts it back
    // to float.
    juce::AudioBuffer<double> audio;
    audio.makeCopyOf (input);
    TestHelpers::processInBlocks (instance, audio, blockSizes, beforeBlock);
    out.makeCopyOf (audio);
    return out;
}

std::vector<double> windowLevelsDb (const juce::AudioBuffer<float>& audio, double rate)
{
    // At 48 kHz a window is 12000 samples. A partial window at the end is dropped, so 96000
    // samples give 8 windows and 60000 give 5.
    const auto window = (int) (windowSeconds * rate);
    const auto channels = juce::jmin (2, audio.getNumChannels());
    std::vector<double> levels;
    for (int start = 0; start + window <= audio.getNumSamples(); start += window)
    {
        double sum = 0.0;
        for (int ch = 0; ch < channels; ++ch)
            for (int i = start; i < start + window; ++i)
                sum += (double) audio.getSample (ch, i) * audio.getSample (ch, i);
        constexpr double floorPower = 1.0e-20; // -200 dB: silence still gives a number
        // The mean square is taken over both channels and the whole window, then converted with
        // 10·log10.
        levels.push_back (10.0 * std::log10 (juce::jmax (floorPower, sum / (window * channels))));
    }
    return levels;
}
}

#pragma once

#include "host/HostFixture.h"

#include <functional>
#include <ostream>
#include <vector>

/** Renders audio through a loaded plug-in the way a DAW plays a track: in host blocks of given
    sizes, in single or double precision, and measures the result the way a level meter would. */
namespace HostRender
{
    /** One way audio reaches the plug-in. JUCE's LV2 hosting (like LV2 itself) has no double
        precision, so only the VST3 runs both. */
    struct Route { HostFixture::Format format; bool doublePrecision; };

    const std::vector<Route>& allRoutes();
    std::string routeName (const Route& route);
    inline void PrintTo (const Route& route, std::ostream* os) { *os << routeName (route); }

    /** The built plug-in, loaded and prepared in the route's precision; a failed load fails the
        test and returns nullptr. */
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (const Route& route, double rate, int maximumBlockSize);

    /** Noise of the given peak on the main channels (the sidechain stays silent), in the
        instance's buffer layout. Peak 0.19 is -19.2 dB RMS, which the defaults compress. */
    juce::AudioBuffer<float> noise (const juce::AudioProcessor& instance, int numSamples, float peak, juce::int64 seed = 1);

    /** Called before each block with the index of its first sample. */
    using BlockHook = std::function<void (int firstSample)>;

    /** The input rendered through the instance in blocks of blockSizes in turn (the last size
        repeats), in the route's precision. */
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const Route& route,
                                     const juce::AudioBuffer<float>& input, const std::vector<int>& blockSizes,
                                     const BlockHook& beforeBlock = {});

    /** RMS level in dB of the two main channels over consecutive 250 ms windows. */
    std::vector<double> windowLevelsDb (const juce::AudioBuffer<float>& audio, double rate);

    constexpr double windowSeconds = 0.25;
}

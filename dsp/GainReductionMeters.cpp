/*
 * prepare sets each meter's ramp length from the rate and then resets. Each block, update advances
 * every ramp by the block's samples before comparing, so a glide has moved by the elapsed time. A
 * value at least as deep as the meter's jumps at once; a lighter one becomes the glide target.
 * Afterwards the three current values are stored in the atomics for other threads.
 */
#include "dsp/GainReductionMeters.h"

#include <cmath>

GainReductionMeters::GainReductionMeters()
{
    // The rest value is published before preparation, though prepare's reset stores it again.
    for (auto& p : published)
        p.store ((float) restDb);
    prepare (44100.0);
}

void GainReductionMeters::prepare (double sampleRate) noexcept
{
    jassert (sampleRate > 0.0);
    for (auto& m : channelMeters)
        m.reset ((int) std::floor (channelRampSeconds * sampleRate));
    averageMeter.reset ((int) std::floor (averageRampSeconds * sampleRate));
    reset();
}

void GainReductionMeters::reset() noexcept
{
    for (auto* m : { &channelMeters[0], &channelMeters[1], &averageMeter })
        m->setCurrentAndTargetValue (restDb);
    for (auto& p : published)
        p.store ((float) restDb);
}

void GainReductionMeters::update (double reduction0, double reduction1, int numSamples) noexcept
{
    const double reductions[] { reduction0, reduction1 };
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& m = channelMeters[ch];
        m.skip (numSamples);
        // A smaller value glides; an equal or larger one jumps.
        if (reductions[ch] < m.getCurrentValue())
            m.setTargetValue (reductions[ch]);
        else
            m.setCurrentAndTargetValue (reductions[ch]);
    }

    averageMeter.skip (numSamples);
    const auto mean = (reduction0 + reduction1) / 2.0;
    // The same rule as the channels, with the comparison written the other way round.
    if (averageMeter.getCurrentValue() > mean)
        averageMeter.setTargetValue (mean);
    else
        averageMeter.setCurrentAndTargetValue (mean);

    published[0].store ((float) channelMeters[0].getCurrentValue());
    published[1].store ((float) channelMeters[1].getCurrentValue());
    published[2].store ((float) averageMeter.getCurrentValue());
}

#include "dsp/LevelDetector.h"

void LevelDetector::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.numChannels > 0);
    ballistics.prepare (spec.sampleRate);
    states.assign ((size_t) juce::jmax (1u, spec.numChannels), 0.0);
    reset();
}

void LevelDetector::reset() noexcept
{
    std::fill (states.begin(), states.end(), 0.0);
    ballistics.reset();
}

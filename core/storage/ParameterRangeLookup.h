#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

/** What the preset writer needs from a processor: the range of a parameter by its ID. Kept
    apart from the processor so files can be written (and tested) without one. */
class ParameterRangeLookup
{
public:
    virtual ~ParameterRangeLookup() = default;

    /** The range of the ranged parameter whose ID equals id exactly, or nullptr. */
    virtual const juce::NormalisableRange<float>* findRange (const juce::String& id) const = 0;
};

/** The ranges of every ranged parameter with an ID of an audio processor, copied when made. */
class ProcessorRangeLookup final : public ParameterRangeLookup
{
public:
    explicit ProcessorRangeLookup (const juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
                if (ranged->getParameterID().isNotEmpty())
                    ranges.emplace (ranged->getParameterID(), ranged->getNormalisableRange());
    }

    const juce::NormalisableRange<float>* findRange (const juce::String& id) const override
    {
        const auto found = ranges.find (id);
        return found != ranges.end() ? &found->second : nullptr;
    }

private:
    std::map<juce::String, juce::NormalisableRange<float>> ranges;
};

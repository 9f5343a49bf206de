#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** The bypass that JUCE's LV2 wrapper drives from the host's "enabled" port: it writes the
    port's state into the processor's bypass parameter before every block. This parameter stays
    outside the parameter tree, so hosts list only the product's own parameters and the product's
    Bypass keeps what the user set. */
class HostBypassParameter : public juce::AudioParameterBool
{
public:
    /** onChange runs on the thread that sets the value (the audio thread under LV2, every
        block), so it must neither allocate nor block. */
    explicit HostBypassParameter (std::function<void()> onChangeToUse)
        : juce::AudioParameterBool (juce::ParameterID { parameterId, 1 }, "Host Bypass", false),
          onChange (std::move (onChangeToUse))
    {
        jassert (onChange != nullptr);
    }

    static constexpr const char* parameterId = "hostBypass";

private:
    void valueChanged (bool) override
    {
        if (onChange != nullptr)
            onChange();
    }

    std::function<void()> onChange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostBypassParameter)
};

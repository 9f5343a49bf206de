#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The one-line help the editor's help bar shows for the control under the mouse, keyed by
    component name: chrome controls by their "chrome." names, parameter controls by their
    parameter IDs. */
namespace HelpTexts
{
    /** Shown when the mouse is over no control that has help of its own. */
    extern const juce::String defaultText;

    /** Help texts are cut to this many characters. */
    inline constexpr int maxLength = 55;

    /** The help for a component name (exact match; the Ratio and SC-HPF step labels match by
        the substrings "ratio"/"schp" with "btn"), sanitised; empty for anything else. */
    juce::String getTooltipText (const juce::String& componentName);

    /** Keeps letters A-Z and a-z, digits, the blank and common ASCII punctuation, drops every
        other character, and cuts the result to its first 55 characters. */
    juce::String sanitiseTooltipText (const juce::String& text);

    /** The default text, then each distinct help text in control order, without empty ones: the
        set the bar's font height is fitted against. */
    juce::StringArray getAllHelpTexts();
}

/** Answers whether help is on (the process-wide tooltip mode is 1). Installed by every editor
    that opens and left installed when it closes; the preset bank asks it before it shows hover
    hints of its own. Empty at load. Message thread. */
std::function<bool()>& tooltipsEnabledHook();

#pragma once

#include "ArtSet.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

/** Pictures for people rather than for the editor: per theme, a contact sheet of every strip's
    first, middle and last frame, and the whole panel as the editor composes it at the controls'
    default values. */
namespace Evidence
{
    using ImageMap = std::map<juce::String, juce::Image>; // by resource name

    juce::Image contactSheet (bool light, const std::vector<ArtSet::Item>& items, const ImageMap& images);
    juce::Image panelComposite (bool light, const ImageMap& images);
}

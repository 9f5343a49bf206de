#pragma once

#include "editor/ArtSpec.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** The catalogue of images artgen writes: each embedded image with its painter and the theme it
    belongs to. */
namespace ArtSet
{
    enum class Themes { both, light, dark };

    struct Item
    {
        ArtSpec::ImageSpec spec;
        Themes themes;
        std::function<juce::Image()> paint;
    };

    std::vector<Item> all();
}

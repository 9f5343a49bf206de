#pragma once

#include "ArtTheme.h"
#include "editor/ArtSpec.h"

#include <juce_graphics/juce_graphics.h>

/** One function per embedded image (or family of images). Each returns the whole image at the
    size and frame layout of its ArtSpec entry. */
namespace Painters
{
    // Background.cpp
    juce::Image background (const ArtTheme& theme);

    // Buttons.cpp: the theme-independent illuminated push buttons.
    juce::Image bypassButton();
    juce::Image phaseButton();
    juce::Image sidechainButton();
    juce::Image hammerButton();
    juce::Image osModeButton();
    juce::Image abSwitchButton();
    juce::Image abCopyButton();
    juce::Image menuButton();
    juce::Image themeButton();
    juce::Image matchButton();

    // PowerButton.cpp
    juce::Image powerButton (const ArtTheme& theme);

    // Knobs.cpp
    juce::Image knob();
    juce::Image linkSlider();

    // StepStrips.cpp
    juce::Image ratioStrip (const ArtTheme& theme);
    juce::Image scHpfStrip (const ArtTheme& theme);

    // MeterFace.cpp
    juce::Image meterFace (const ArtTheme& theme, bool lit);

    // MeterStrips.cpp
    juce::Image needle (bool isInput);
    juce::Image inputGainStrip();
    juce::Image ledColumn();
    juce::Image gainReductionStrip();

    // Logo.cpp
    juce::Image logo();
}

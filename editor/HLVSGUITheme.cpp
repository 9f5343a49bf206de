// The panel's theme: the global option against the theme stored with the state.
#include "editor/HLVSGUI.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/GlobalSettings.h"
#include "editor/ArtSpec.h"
#include "editor/EmbeddedImages.h"
#include "editor/PanelLayout.h"

namespace
{
    // The global theme option.
    constexpr int globalThemeDark = 0, globalThemeLight = 1, globalThemeFollowPreset = 2;
}

bool HLVSGUI::storedThemeIsLight (const PluginProcessor& p)
{
    // A missing entry, 0 and text that is no number all read as 0 and, like 2, show the light
    // theme; only 1 is dark. Compared, not counted down from the stored number, so that no
    // stored value can overflow.
    return p.getStateValue (StateKeys::theme, StateKeys::extraChild).getIntValue() != storedThemeDark;
}

void HLVSGUI::showStoredTheme()
{
    themeButton.setToggleState (storedThemeIsLight (processor), juce::dontSendNotification);
}

bool HLVSGUI::prefetchOpeningImages (PluginProcessor& p)
{
    // As applyTheme resolves it for a panel just built, whose theme button holds the stored value.
    const auto global = storage::getGlobalTheme();
    const auto light = global == globalThemeDark || global == globalThemeLight ? global == globalThemeLight
                                                                              : storedThemeIsLight (p);
    EmbeddedImages::prefetch (light ? ArtSpec::backgroundLight : ArtSpec::backgroundDark);
    EmbeddedImages::prefetch (light ? ArtSpec::meterFaceOnLight : ArtSpec::meterFaceOnDark);
    return true;
}

void HLVSGUI::applyTheme()
{
    const auto global = storage::getGlobalTheme();
    if (global == globalThemeDark || global == globalThemeLight)
    {
        processor.currentTheme = global;
        const auto wantLight = global == globalThemeLight;
        if (themeButton.getToggleState() != wantLight)
        {
            themeButton.setToggleState (wantLight, juce::dontSendNotification);
            processor.setStateValue (juce::String (wantLight ? storedThemeLight : storedThemeDark),
                                     StateKeys::theme, StateKeys::extraChild);
        }
    }
    else
    {
        const auto stored = processor.getStateValue (StateKeys::theme, StateKeys::extraChild).getIntValue();
        if (stored == storedThemeDark)
            themeButton.setToggleState (false, juce::dontSendNotification);
        else if (stored == storedThemeLight)
            themeButton.setToggleState (true, juce::dontSendNotification);
        processor.currentTheme = themeButton.getToggleState() ? 1 : 0;
    }

    const auto theme = processor.currentTheme;
    backgroundImage = EmbeddedImages::load (theme == 1 ? ArtSpec::backgroundLight : ArtSpec::backgroundDark);
    processor.designHeight = PanelLayout::designHeight;
    themeButton.setVisible (global == globalThemeFollowPreset);

    scLook.setTheme (theme);
    for (auto* look : { &attackLook, &releaseLook, &ratioLook, &mixLook, &scHpfLook, &inLook, &outLook })
        look->setTheme (theme);
    largeMeter.setTheme (theme);
    largeMeter.loadImages();
    gainReductionStrip.setTheme (theme);
    gainReductionStrip.loadImages();
    powerLook.setTheme (theme);

    resized();
    repaint();
}


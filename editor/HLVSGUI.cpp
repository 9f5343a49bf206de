#include "editor/HLVSGUI.h"

#include "core/storage/GlobalSettings.h"
#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "editor/ArtSpec.h"
#include "editor/EmbeddedImages.h"
#include "editor/PanelLayout.h"

namespace
{
    // Values of the global theme option and of the theme stored with the state.
    constexpr int globalThemeDark = 0, globalThemeLight = 1, globalThemeFollowPreset = 2;
    constexpr int storedThemeDark = 1, storedThemeLight = 2;
}

HLVSGUI::HLVSGUI (PluginProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse)
{
    // A missing entry reads as 0, which (like 2) switches the light theme on.
    const auto stored = processor.getStateValue (StateKeys::theme, StateKeys::extraChild).getIntValue();
    themeButton.setToggleState (stored != storedThemeDark, juce::dontSendNotification);
    themeButton.setName ("chrome.theme");
    themeButton.setClickingTogglesState (true);
    themeButton.addListener (this);
    addAndMakeVisible (themeButton);

    applyTheme();
}

HLVSGUI::~HLVSGUI()
{
    themeButton.removeListener (this);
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

    backgroundImage = EmbeddedImages::load (processor.currentTheme == 1 ? ArtSpec::backgroundLight
                                                                        : ArtSpec::backgroundDark);
    processor.designHeight = PanelLayout::designHeight;
    themeButton.setVisible (global == globalThemeFollowPreset);

    resized();
    repaint();
}

void HLVSGUI::refreshTimeKnobText() {}

void HLVSGUI::storeEditorWidth()
{
    {
        const juce::ScopedLock lock (processor.stateLock);
        processor.setStateValue (juce::String (getWidth()), StateKeys::width, StateKeys::extraChild);
    }
    processor.infoDumpRequest = 1;
}

const juce::Image& HLVSGUI::getBackgroundImage() const
{
    return backgroundImage;
}

void HLVSGUI::updateLabelsVisibility (bool) {}

void HLVSGUI::resized() {}

void HLVSGUI::buttonClicked (juce::Button* button)
{
    if (button == &themeButton)
    {
        processor.setStateValue (juce::String (themeButton.getToggleState() ? storedThemeLight : storedThemeDark),
                                 StateKeys::theme, StateKeys::extraChild);
        applyTheme();
        processor.infoDumpRequest = 1;
        repaint();
    }
}

void HLVSGUI::timerCallback (int) {}

int HLVSGUI::getControlParameterIndex (juce::Component& component)
{
    if (auto* parameter = processor.parameterState.getParameter (component.getName()))
        return parameter->getParameterIndex();
    return -1;
}

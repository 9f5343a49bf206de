#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // before any JUCE header: declares JUCE's X window system

#include "gui/JuceXDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

void* getJuceXDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

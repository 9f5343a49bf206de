#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Pushes the current palette into the framework's own widgets (list boxes, text buttons, text
    editors, labels) of a component and everything below it, then repaints it. The bank's
    components paint the rest from the palette themselves; these widgets keep colour ids, so a
    theme change has to reach them this way.

    A text editor whose direct parent is bankBrowser sits on the browser's opaque panel and gets
    the solid list colour; any other text editor gets the translucent field colour. Existing text
    takes the new text colour too, so typed text stays readable after a theme change. A null
    component is ignored. Message thread. */
void applyPaletteToTree (juce::Component* component, juce::Component* bankBrowser);

#pragma once

/** JUCE's own connection to the X server (a ::Display*), for tests that read what JUCE selected
    or wrote on its windows; null without one. Kept apart because the X headers' macros clash
    with JUCE's DSP module. */
void* getJuceXDisplay();

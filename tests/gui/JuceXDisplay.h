#pragma once

/** JUCE's own connection to the X server (a ::Display*), for tests that read what JUCE selected
    or wrote on its windows; null without one. Kept apart because the X headers' macros clash
    with JUCE's DSP module. */
void* getJuceXDisplay();

/** Has Xlib read everything the X server has sent JUCE's connection so far into its queue, as
    JUCE's own round trips to the server do (after a repaint, a window query). */
void readJuceXConnectionAhead();

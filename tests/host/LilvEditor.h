#pragma once

#include "host/LilvHost.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <lv2/ui/ui.h>

#include <vector>

/** The plug-in's own window as an LV2 host opens it: the bundle's X11 UI, instantiated with
    instance access inside a window of the host's (a component of the test, shown on the
    display), which takes the size the plug-in asks for. A JUCE UI handles the events of its
    window only in the host's idle calls: a timer makes them while the test's message loop runs,
    so the plug-in's window answers real X events as it does in Ardour or jalv. Message thread. */
class LilvEditor : private juce::Timer
{
public:
    /** hostWindow must be on the desktop; the host outlives the editor. */
    LilvEditor (LilvHost& host, juce::Component& hostWindow);
    ~LilvEditor() override;

    /** Empty once the plug-in's window is open. */
    const juce::String& getError() const noexcept { return error; }

private:
    void timerCallback() override;
    void open (LilvHost& host, const LilvUI& ui);

    juce::Component& hostWindow;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2UI_Resize resizeFeature;
    std::vector<LV2_Feature> featureData;
    std::vector<const LV2_Feature*> features;
    juce::String error;

    static constexpr int idleIntervalMs = 10; // as often as jalv and Ardour call it, or more

    JUCE_DECLARE_NON_COPYABLE (LilvEditor)
};

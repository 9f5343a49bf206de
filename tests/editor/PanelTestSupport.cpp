/*
 * Provides shared helpers for the editor tests. GestureCounter listens to every parameter of one
 * processor from construction to destruction, tallies gesture starts and ends by parameter index,
 * and answers per ID through the processor's parameter state. OpenPanel fixes the global theme
 * before it builds a processor and a panel. On teardown it destroys the panel before the
 * processor, then restores theme 0 and clears the theme cache so later tests start from the
 * default. render takes a snapshot of a component, and mouseEvent builds a press event by hand.
 */
#include "PanelTestSupport.h"

#include "core/storage/GlobalSettings.h"

namespace PanelTestSupport
{
    // Registers on each parameter. The destructor must remove every listener, or the parameters
    // would keep a pointer to a destroyed counter.
    GestureCounter::GestureCounter (PluginProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    GestureCounter::~GestureCounter()
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void GestureCounter::parameterGestureChanged (int index, bool starting)
    {
        // operator[] creates a zero entry for an index not seen before, then increments either the
        // start map or the end map, chosen by the flag.
        ++(starting ? startCounts : endCounts)[index];
    }

    // Returns -1 for an ID with no parameter, which keeps it apart from 0, a known parameter that
    // has reported no gesture.
    static int countFor (const std::map<int, int>& counts, PluginProcessor& p, const juce::String& id)
    {
        auto* parameter = p.parameterState.getParameter (id);
        if (parameter == nullptr)
            return -1;
        const auto it = counts.find (parameter->getParameterIndex());
        return it == counts.end() ? 0 : it->second;
    }

    int GestureCounter::starts (const juce::String& id) const { return countFor (startCounts, processor, id); }
    int GestureCounter::ends (const juce::String& id) const { return countFor (endCounts, processor, id); }

    int GestureCounter::totalStarts() const
    {
        int total = 0;
        for (const auto& [index, count] : startCounts)
            total += count;
        return total;
    }

    OpenPanel::OpenPanel (int width, int height, int globalTheme)
    {
        // Set before construction so the panel's constructor already sees the chosen option.
        storage::setGlobalTheme (globalTheme);
        processor = TestHelpers::makeProcessor();
        panel = std::make_unique<HLVSGUI> (*processor);
        panel->setSize (width, height);
        panel->setVisible (true);
    }

    OpenPanel::~OpenPanel()
    {
        // The panel holds a reference to the processor, so it goes first.
        panel.reset();
        processor.reset();
        storage::setGlobalTheme (0);
        storage::resetGlobalThemeCacheForTests();
    }

    juce::Image render (juce::Component& component)
    {
        // Includes child components, at scale 1.
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    juce::MouseEvent mouseEvent (juce::Component& target, juce::ModifierKeys mods, juce::Point<float> position)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        // The event time and the mouse-down time are both now, and the position doubles as the
        // mouse-down position. The click count is 1, and the target is both the event component
        // and the originator.
        return juce::MouseEvent (source, position, mods, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                 &target, &target, now, position, now, 1, false);
    }
}

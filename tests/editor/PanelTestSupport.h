#pragma once

#include "core/PluginProcessor.h"
#include "editor/HLVSGUI.h"
#include "support/ComponentSearch.h"
#include "support/TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace PanelTestSupport
{
    using ComponentSearch::findChild;

    template <typename T>
    T& child (juce::Component& parent, const juce::String& name)
    {
        auto* c = dynamic_cast<T*> (findChild (parent, name));
        if (c == nullptr)
            throw std::runtime_error (("no control named " + name).toStdString());
        return *c;
    }

    /** Counts the host gestures a processor's parameters report, per parameter ID. */
    class GestureCounter : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GestureCounter (PluginProcessor&);
        ~GestureCounter() override;

        int starts (const juce::String& id) const;
        int ends (const juce::String& id) const;
        /** Starts of every parameter together. */
        int totalStarts() const;

    private:
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int index, bool starting) override;

        PluginProcessor& processor;
        std::map<int, int> startCounts, endCounts;
    };

    /** A processor and a panel at the given size, with the global theme fixed. */
    struct OpenPanel
    {
        explicit OpenPanel (int width = 570, int height = 1154, int globalTheme = 0);
        ~OpenPanel();

        std::unique_ptr<PluginProcessor> processor;
        std::unique_ptr<HLVSGUI> panel;
    };

    /** Paints the component and its children, as the screen would show them. */
    juce::Image render (juce::Component&);

    /** A synthetic mouse event on a component, for callbacks driven by hand. */
    juce::MouseEvent mouseEvent (juce::Component& target, juce::ModifierKeys mods, juce::Point<float> position = {});
}

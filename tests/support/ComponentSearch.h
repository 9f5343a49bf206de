#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ComponentSearch
{
    /** The first component with that name below parent, at any depth; null when none. */
    inline juce::Component* findChild (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
        {
            if (c->getName() == name)
                return c;
            if (auto* found = findChild (*c, name))
                return found;
        }
        return nullptr;
    }

    /** The areas, in root's coordinates, of the controls a user can click or drag below root,
        shown as far as their parents go (none of them hidden): buttons, sliders, text boxes
        and lists, and the components given besides. Meters and other drawings are none. */
    inline juce::Array<juce::Rectangle<int>> findControlAreas (juce::Component& root, const juce::Array<juce::Component*>& besides = {})
    {
        juce::Array<juce::Rectangle<int>> areas;
        std::function<void (juce::Component&)> visit = [&] (juce::Component& parent)
        {
            for (auto* c : parent.getChildren())
            {
                if (! c->isVisible())
                    continue;
                if (dynamic_cast<juce::Button*> (c) != nullptr || dynamic_cast<juce::Slider*> (c) != nullptr
                    || dynamic_cast<juce::TextEditor*> (c) != nullptr || dynamic_cast<juce::ListBox*> (c) != nullptr
                    || besides.contains (c))
                    areas.add (root.getLocalArea (&parent, c->getBounds()));
                else
                    visit (*c);
            }
        };
        visit (root);
        return areas;
    }

    /** The first component of type T below parent, at any depth; null when none. */
    template <typename T>
    T* findChildOfType (juce::Component& parent)
    {
        for (auto* c : parent.getChildren())
        {
            if (auto* t = dynamic_cast<T*> (c))
                return t;
            if (auto* found = findChildOfType<T> (*c))
                return found;
        }
        return nullptr;
    }
}

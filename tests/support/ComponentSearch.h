#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The browser's search box: a text editor that lets the browser see each key first, so
    Escape, Return and Down can leave the box instead of editing it. Message thread. */
class SearchEditor : public juce::TextEditor
{
public:
    SearchEditor() = default;

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (keyHook && keyHook (key))
            return true;
        return juce::TextEditor::keyPressed (key);
    }

    /** True when the key was used. */
    std::function<bool (const juce::KeyPress&)> keyHook;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchEditor)
};

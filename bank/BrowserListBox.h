#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A list box that lets the browser see every key first (keyHook), and reports when the
    selection moved because of a key rather than a click, since only the browser knows what a
    row means. It shows a focus ring while it has the keys (Tab moves them between the
    browser's lists and its search box). The preset list and the base of the folder list.
    Message thread. */
class BrowserListBox : public juce::ListBox
{
public:
    explicit BrowserListBox (const juce::String& name, juce::ListBoxModel* modelToUse = nullptr);

    bool keyPressed (const juce::KeyPress&) override;
    /** The list's outline, and the focus ring while the list has the keys. */
    void paintOverChildren (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    /** The row under a point in the list's own coordinates, or -1 (outside the rows, or left
        or right of the list). */
    int getRowAtListPosition (juce::Point<int> position) const;

    /** True when the key was used. */
    std::function<bool (const juce::KeyPress&)> keyHook;
    std::function<void (int row)> onSelectionMovedByKey;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBox)
};

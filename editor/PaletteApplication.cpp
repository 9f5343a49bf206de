/*
 * Recolours a component tree from the current palette. It sets framework colour ids by component
 * type for list boxes, text buttons, text editors and labels, then repaints. It descends
 * depth-first, so every nested child is visited, including those inside lists. A text editor gets
 * the list background only when its direct parent is the given bank browser; all other text
 * editors get the field colour.
 */
#include "editor/PaletteApplication.h"

#include "editor/ThemePalette.h"

namespace
{
    void recolour (juce::Component& component, juce::Component* bankBrowser, const ThemePalette& p)
    {
        // Only the first matching type in this chain is coloured, so each component gets one set
        // of colours.
        if (auto* list = dynamic_cast<juce::ListBox*> (&component))
        {
            list->setColour (juce::ListBox::backgroundColourId, p[PaletteEntry::listBackground]);
            list->setColour (juce::ListBox::outlineColourId, p[PaletteEntry::outline]);
        }
        else if (auto* button = dynamic_cast<juce::TextButton*> (&component))
        {
            button->setColour (juce::TextButton::buttonColourId, p[PaletteEntry::textButton]);
            button->setColour (juce::TextButton::textColourOffId, p[PaletteEntry::mainText]);
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
        {
            // With a null bankBrowser, every text editor takes the field colour.
            const bool onBrowserPanel = bankBrowser != nullptr && editor->getParentComponent() == bankBrowser;
            editor->setColour (juce::TextEditor::backgroundColourId,
                               p[onBrowserPanel ? PaletteEntry::listBackground : PaletteEntry::fieldOutsideBrowser]);
            editor->setColour (juce::TextEditor::textColourId, p[PaletteEntry::mainText]);
            editor->setColour (juce::TextEditor::highlightedTextColourId, p[PaletteEntry::mainText]);
            editor->setColour (juce::TextEditor::highlightColourId, p[PaletteEntry::selection]);
            editor->setColour (juce::TextEditor::outlineColourId, p[PaletteEntry::outline]);
            editor->setColour (juce::TextEditor::focusedOutlineColourId, p[PaletteEntry::accent]);
            editor->setColour (juce::CaretComponent::caretColourId, p[PaletteEntry::caret]);
            // The text colour id only reaches text typed from now on.
            editor->applyColourToAllText (p[PaletteEntry::mainText], true);
        }
        else if (auto* label = dynamic_cast<juce::Label*> (&component))
        {
            label->setColour (juce::Label::textColourId, p[PaletteEntry::labelText]);
        }

        // Children are visited from last to first.
        for (int i = component.getNumChildComponents(); --i >= 0;)
            if (auto* child = component.getChildComponent (i))
                recolour (*child, bankBrowser, p);

        // Each component repaints after its children have been recoloured.
        component.repaint();
    }
}

void applyPaletteToTree (juce::Component* component, juce::Component* bankBrowser)
{
    // A null root does nothing. The palette is looked up once per call and then shared by the
    // whole walk.
    if (component != nullptr)
        recolour (*component, bankBrowser, ThemePalette::current());
}

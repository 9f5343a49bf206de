#include "editor/PaletteApplication.h"

#include "editor/ThemePalette.h"

namespace
{
    namespace Entry
    {
        constexpr int listBackground = 5;
        constexpr int textButton = 7;
        constexpr int fieldOutsideBrowser = 10;
        constexpr int mainText = 21;
        constexpr int labelText = 22;
        constexpr int accent = 42;
        constexpr int caret = 43;
        constexpr int selection = 46;
        constexpr int outline = 62;
    }

    void recolour (juce::Component& component, juce::Component* bankBrowser, const ThemePalette& p)
    {
        if (auto* list = dynamic_cast<juce::ListBox*> (&component))
        {
            list->setColour (juce::ListBox::backgroundColourId, p[Entry::listBackground]);
            list->setColour (juce::ListBox::outlineColourId, p[Entry::outline]);
        }
        else if (auto* button = dynamic_cast<juce::TextButton*> (&component))
        {
            button->setColour (juce::TextButton::buttonColourId, p[Entry::textButton]);
            button->setColour (juce::TextButton::textColourOffId, p[Entry::mainText]);
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
        {
            const bool onBrowserPanel = bankBrowser != nullptr && editor->getParentComponent() == bankBrowser;
            editor->setColour (juce::TextEditor::backgroundColourId,
                               p[onBrowserPanel ? Entry::listBackground : Entry::fieldOutsideBrowser]);
            editor->setColour (juce::TextEditor::textColourId, p[Entry::mainText]);
            editor->setColour (juce::TextEditor::highlightedTextColourId, p[Entry::mainText]);
            editor->setColour (juce::TextEditor::highlightColourId, p[Entry::selection]);
            editor->setColour (juce::TextEditor::outlineColourId, p[Entry::outline]);
            editor->setColour (juce::TextEditor::focusedOutlineColourId, p[Entry::accent]);
            editor->setColour (juce::CaretComponent::caretColourId, p[Entry::caret]);
            // The text colour id only reaches text typed from now on.
            editor->applyColourToAllText (p[Entry::mainText], true);
        }
        else if (auto* label = dynamic_cast<juce::Label*> (&component))
        {
            label->setColour (juce::Label::textColourId, p[Entry::labelText]);
        }

        for (int i = component.getNumChildComponents(); --i >= 0;)
            if (auto* child = component.getChildComponent (i))
                recolour (*child, bankBrowser, p);

        component.repaint();
    }
}

void applyPaletteToTree (juce::Component* component, juce::Component* bankBrowser)
{
    if (component != nullptr)
        recolour (*component, bankBrowser, ThemePalette::current());
}

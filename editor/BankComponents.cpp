/*
 * Setters of the preset bar: each stores its value and repaints only when it differs.
 */
#include "editor/BankComponents.h"

void BankBarBase::setPresetName (const juce::String& name)
{
    if (name == presetName)
        return;
    presetName = name;
    repaint();
}

void BankBarBase::setModified (bool isModified)
{
    if (isModified == modified)
        return;
    modified = isModified;
    repaint();
}

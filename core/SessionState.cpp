#include "core/PluginProcessor.h"
#include "core/SafeNumberText.h"

#include "core/storage/BankFolder.h"
#include "core/ParameterIds.h"
#include "core/storage/PresetFile.h"
#include "core/storage/TextRules.h"
#include "core/storage/XmlNestingDepth.h"

#include <cmath>
#include <limits>

namespace
{
    const juce::Identifier slotsChildType ("ABSlots");
    constexpr int maxSessionBytes = 65536;
    constexpr int maxSessionNestingDepth = 64;

    void removeUnsavedChildren (juce::ValueTree& tree)
    {
        tree.removeChild (tree.getChildWithName (slotsChildType), nullptr);
        for (int i = tree.getNumChildren(); --i >= 0;)
        {
            const auto child = tree.getChild (i);
            if (child.hasType (StateKeys::paramChild) && child["id"].toString() == ParameterIds::gainReduction)
                tree.removeChild (i, nullptr);
        }
    }

    /** The whole text is one decimal number: sign, digits with at most one point, exponent.
        JUCE's reader takes "12abc" as 12 and "abc" as 0; a stored value like that is damage,
        not a setting. */
    bool isDecimalNumber (const juce::String& text)
    {
        auto p = text.getCharPointer();
        if (*p == '+' || *p == '-')
            ++p;
        int digits = 0;
        for (; juce::CharacterFunctions::isDigit (*p); ++p)
            ++digits;
        if (*p == '.')
            for (++p; juce::CharacterFunctions::isDigit (*p); ++p)
                ++digits;
        if (digits == 0)
            return false;
        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '+' || *p == '-')
                ++p;
            if (! juce::CharacterFunctions::isDigit (*p))
                return false;
            while (juce::CharacterFunctions::isDigit (*p))
                ++p;
        }
        return p.isEmpty();
    }

    /** Parameters hold single-precision values: a number beyond a float's range would reach
        them as an infinity. */
    bool readsAsFiniteNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();
        return isDecimalNumber (trimmed)
            && std::abs (SafeNumberText::readDouble (trimmed)) <= (double) std::numeric_limits<float>::max();
    }

    /** JUCE's parser keeps an attribute given twice, and the tree would then read the first
        copy while the next save writes the last: only the first is kept, as the tree reads it. */
    void keepFirstOfRepeatedAttributes (juce::XmlElement& element)
    {
        juce::StringArray names, values;
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            if (names.contains (element.getAttributeName (i)))
                continue;
            names.add (element.getAttributeName (i));
            values.add (element.getAttributeValue (i));
        }
        if (names.size() == element.getNumAttributes())
            return;
        element.removeAllAttributes();
        for (int i = 0; i < names.size(); ++i)
            element.setAttribute (names[i], values[i]);
    }

    /** Old IDs become current ones; values that are not finite numbers are dropped, so the
        framework gives those parameters their defaults. The framework finds a parameter's entry
        by its id alone, whatever the element is called: an element of another kind carrying a
        parameter's id would be taken for its entry unchecked, so it goes. */
    void repairParameterEntries (juce::XmlElement& root, const juce::AudioProcessorValueTreeState& state)
    {
        keepFirstOfRepeatedAttributes (root);
        for (int i = root.getNumChildElements(); --i >= 0;)
        {
            auto* child = root.getChildElement (i);
            keepFirstOfRepeatedAttributes (*child);
            if (! child->getTagName().equalsIgnoreCase (StateKeys::paramChild))
            {
                if (state.getParameter (child->getStringAttribute ("id")) != nullptr)
                    root.removeChildElement (child, true);
                continue;
            }
            child->setAttribute ("id", storage::resolveParameterAlias (child->getStringAttribute ("id")));
            if (child->hasAttribute ("value") && ! readsAsFiniteNumber (child->getStringAttribute ("value")))
                child->removeAttribute ("value");
        }
    }

    /** A stored value outside a parameter's range or between its steps is taken as the nearest
        value the parameter can hold, but the tree would keep the stored text and save it again:
        the tree gets the value the parameter really has, so a saved session says what plays. */
    void storeValuesTheParametersTook (juce::AudioProcessorValueTreeState& state)
    {
        for (auto child : state.state)
        {
            if (! child.hasType (StateKeys::paramChild) || ! child.hasProperty ("value"))
                continue;
            if (auto* parameter = state.getParameter (child["id"].toString()))
            {
                const auto taken = (double) parameter->convertFrom0to1 (parameter->getValue());
                if (std::isfinite (taken) && (double) child["value"] != taken)
                    child.setProperty ("value", taken, nullptr);
            }
        }
    }
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree copy;
    juce::String name;
    juce::File presetFile;
    juce::int64 fileTimeMs = 0;
    {
        const juce::ScopedLock sl (stateLock);
        copy = parameterState.copyState(); // flushes the parameters under the tree's own lock
        name = loadedPresetName;
        fileTimeMs = loadedPresetFileTime;
        presetFile = loadedPresetPath != juce::File() ? loadedPresetPath : getMissingPresetPath();
    }

    removeUnsavedChildren (copy);

    // Resolving the bank path may touch the file system, so it runs outside the lock.
    const auto relativePath = presetFile != juce::File() ? storage::getBankRelativePath (presetFile) : juce::String();

    auto xml = copy.createXml();
    jassert (xml != nullptr);
    if (xml == nullptr)
        return;

    xml->setAttribute (StateKeys::loadedName, name);
    xml->setAttribute (StateKeys::loadedPath, relativePath);
    xml->setAttribute (StateKeys::loadedTime, juce::String (fileTimeMs));
    xml->setAttribute (StateKeys::sessionFormat, sessionFormatNumber);
    copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    std::unique_ptr<juce::XmlElement> xml;
    if (data != nullptr && sizeInBytes >= 1 && sizeInBytes <= maxSessionBytes
        && storage::getMaxXmlNestingDepth (data, (size_t) sizeInBytes) <= maxSessionNestingDepth)
        xml = getXmlFromBinary (data, sizeInBytes);

    juce::String relativePath;
    juce::int64 storedFileTimeMs = 0;
    {
        const juce::ScopedLock sl (stateLock);
        if (xml != nullptr && xml->getTagName().equalsIgnoreCase (StateKeys::stateType))
        {
            repairParameterEntries (*xml, parameterState);
            auto tree = juce::ValueTree::fromXml (*xml);
            tree.removeChild (tree.getChildWithName (slotsChildType), nullptr);
            parameterState.replaceState (tree);
            storeValuesTheParametersTook (parameterState);
            hostMeterPublisher.forget();
        }

        const auto& root = parameterState.state;
        loadedPresetName = storage::sanitisePresetName (root[StateKeys::loadedName].toString());
        sessionFormat = root.hasProperty (StateKeys::sessionFormat) ? SafeNumberText::readInt (root[StateKeys::sessionFormat].toString()) : 1;
        clearLoadedPresetFile();
        // A missing preset from an earlier session does not belong to this one.
        missingPreset = {};
        relativePath = root[StateKeys::loadedPath].toString();
        storedFileTimeMs = SafeNumberText::readInt64 (root[StateKeys::loadedTime].toString());
    }

    // The stored path comes from a project file: only a file inside the bank is ever taken.
    if (relativePath.isNotEmpty())
    {
        const auto file = storage::getBankFileFromRelativePath (relativePath);
        const auto exists = file.existsAsFile();

        const juce::ScopedLock sl (stateLock);
        if (exists)
        {
            loadedPresetPath = file;
            loadedPresetFileTime = storedFileTimeMs;
        }
        else if (file != juce::File())
        {
            setMissingPreset (file, loadedPresetName);
        }
    }

    juce::String seedName;
    {
        const juce::ScopedLock sl (stateLock);
        seedName = loadedPresetName.isNotEmpty() ? loadedPresetName : juce::String (SlotBank::initialName);
        if (! juce::MessageManager::existsAndIsCurrentThread())
            pendingSlotSeedName = seedName;
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
        slotBank.seedSlots (seedName);
    else
        slotSeeder.triggerAsyncUpdate();

    // The replaced tree reports only the values that changed; a host that restores a session or
    // loads one of its presets holds values of its own for the others.
    announceParameterValuesToHost();

    ++stateGeneration;
}

//==============================================================================
void PluginProcessor::setStateValue (const juce::String& value, const juce::String& key, const juce::String& childType)
{
    const juce::ScopedLock sl (stateLock);
    auto& root = parameterState.state;
    bool matched = false;
    for (auto child : root)
    {
        if (child.getType().toString().equalsIgnoreCase (childType) && child["id"].toString().equalsIgnoreCase (key))
        {
            child.setProperty ("value", value, nullptr);
            matched = true;
        }
    }

    if (! matched)
    {
        juce::ValueTree child (childType);
        child.setProperty ("id", key, nullptr);
        child.setProperty ("value", value, nullptr);
        root.appendChild (child, nullptr);
    }
}

juce::String PluginProcessor::getStateValue (const juce::String& key, const juce::String& childType) const
{
    const juce::ScopedLock sl (stateLock);
    for (const auto& child : parameterState.state)
        if (child.getType().toString().equalsIgnoreCase (childType) && child["id"].toString().equalsIgnoreCase (key))
            return child["value"].toString();
    return "Invalid Tree!!";
}

#pragma once

#include "core/storage/PresetSnapshot.h"

#include <juce_core/juce_core.h>

#include <array>
#include <map>

class PluginProcessor;

/** The two A/B comparison slots: each keeps a full parameter state, the name of the preset it
    started from and the plain values the editor compares against to tell whether the sound was
    modified. Message thread only; the operations do not take PluginProcessor::stateLock, the
    editor holds it while it reads current, names and reference maps. */
class SlotBank
{
public:
    using ReferenceMap = std::map<juce::String, float>;

    explicit SlotBank (PluginProcessor& ownerToUse) : owner (ownerToUse) {}

    /** Both slots take the live state (without Bypass), the name and the live reference values;
        current stays. */
    void seedSlots (const juce::String& name);

    /** True only when both slots are filled and their stored values differ. */
    bool slotsDiffer() const;

    /** The other slot takes the live state and the current slot's name and reference values. */
    void copyToOtherSlot();

    /** Keeps the live state in the slot being left and makes target current. Returns 0 when
        nothing happened, 1 when the empty target started as a copy (nothing audible changes),
        2 when the target's stored state was applied. */
    int switchTo (int target);

    static constexpr int numSlots = 2;
    static constexpr const char* initialName = "INIT";

private:
    PluginProcessor& owner;

public:
    std::array<PresetSnapshot, numSlots> slots;
    std::array<bool, numSlots> filled { false, false };
    int current = 0;
    std::array<juce::String, numSlots> names { juce::String (initialName), juce::String (initialName) };
    std::array<ReferenceMap, numSlots> referenceValues;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotBank)
};

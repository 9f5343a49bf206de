/*
 * Keeps the two A/B comparison slots for the processor. Each slot holds a parameter snapshot, a
 * preset name and a map of reference values. seedSlots fills both slots from one capture.
 * copyToOtherSlot and switchTo first store the live state, so edits made since the last store are
 * kept. slotsDiffer compares the stored values but skips the parameters the processor excludes
 * from snapshots. SlotSeeder does the seeding as an asynchronous update, because these operations
 * assert that they run on the message thread.
 */
#include "core/SlotBank.h"

#include "core/PluginProcessor.h"

#include <cmath>
#include <map>

namespace
{
    bool sameValue (float a, float b) noexcept
    {
        // A NaN on either side counts as a difference, even NaN against NaN.
        return ! std::isnan (a) && ! std::isnan (b) && a == b;
    }

    using Values = std::map<juce::String, float>;

    Values::const_iterator nextSoundEntry (Values::const_iterator entry, Values::const_iterator end)
    {
        // Keys the processor excludes from snapshots are skipped, so they never make the slots
        // differ.
        while (entry != end && PluginProcessor::isSnapshotExcludedParameter (entry->first))
            ++entry;
        return entry;
    }

    /** Walks both maps side by side in key order, past the entries that are no part of the sound. */
    bool soundsDiffer (const Values& a, const Values& b)
    {
        auto ia = nextSoundEntry (a.begin(), a.end());
        auto ib = nextSoundEntry (b.begin(), b.end());
        // Example: a holds {x:1, y:2} and b holds {x:1}, with y not excluded. The loop stops with
        // ia at y, so the check below returns true.
        for (; ia != a.end() && ib != b.end(); ia = nextSoundEntry (++ia, a.end()), ib = nextSoundEntry (++ib, b.end()))
            if (ia->first != ib->first || ! sameValue (ia->second, ib->second))
                return true;
        // A sound entry left in either map means the key sets differ.
        return ia != a.end() || ib != b.end();
    }
}

void SlotBank::seedSlots (const juce::String& name)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    // Both values are captured once, so every slot gets the same copy.
    const auto state = owner.captureSlotSnapshot();
    const auto reference = owner.captureReferenceValues();

    for (int i = 0; i < numSlots; ++i)
    {
        slots[(size_t) i] = state;
        filled[(size_t) i] = true;
        names[(size_t) i] = name;
        referenceValues[(size_t) i] = reference;
    }
}

bool SlotBank::slotsDiffer() const
{
    // When a slot is empty there is nothing to compare, so the slots are reported as not
    // differing.
    if (! filled[0] || ! filled[1])
        return false;

    return soundsDiffer (slots[0].values, slots[1].values);
}

void SlotBank::copyToOtherSlot()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    jassert (current == 0 || current == 1);
    // Clamping keeps an out-of-range current within the array bounds.
    const auto from = (size_t) juce::jlimit (0, 1, current);
    const auto other = 1 - from;

    // The other slot takes the live state, not slots[from], so edits that were never stored are
    // carried across too.
    slots[other] = owner.captureSlotSnapshot();
    filled[other] = true;
    names[other] = names[from];
    referenceValues[other] = referenceValues[from];
}

int SlotBank::switchTo (int target)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    // Returns 0 when the target is the current slot or is any index other than 0 or 1.
    if (target == current || (target != 0 && target != 1))
        return 0;

    const auto left = (size_t) juce::jlimit (0, 1, current);
    const auto next = (size_t) target;

    slots[left] = owner.captureSlotSnapshot();
    filled[left] = true;

    if (filled[next])
    {
        owner.applySnapshotValues (slots[next]);
        current = target;
        return 2;
    }

    // The empty target takes what was just stored, so nothing audible changes and nothing needs
    // applying.
    slots[next] = slots[left];
    names[next] = names[left];
    referenceValues[next] = referenceValues[left];
    filled[next] = true;
    current = target;
    return 1;
}

void PluginProcessor::SlotSeeder::handleAsyncUpdate()
{
    juce::String name;
    {
        // The name is copied under stateLock, and the lock is released before seeding.
        const juce::ScopedLock sl (owner.stateLock);
        name = owner.pendingSlotSeedName;
    }
    owner.slotBank.seedSlots (name);
}

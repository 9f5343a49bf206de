/*
 * Checks the processor's two-slot bank: seeding both slots under one name, switching between them,
 * copying the live state into the other slot, and the slotsDiffer comparison. A switch stores the
 * live state in the slot being left and loads the target, and switchTo returns 0 when nothing
 * happens, 1 when the target was empty and 2 for a switch between filled slots. Each test works on
 * a fresh processor's slotBank by reference. Some tests set the bank's fields (current, filled,
 * names, slots, referenceValues) directly to build edge cases that ordinary calls would not reach.
 */
#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "support/TestHelpers.h"

namespace
{
    using TestHelpers::setPlain;
    using TestHelpers::plain;
}

class SlotBankTest : public ::testing::Test
{
protected:
    // Under AAX the constructor does not load the Default, so the slots start unseeded.
    std::unique_ptr<PluginProcessor> p = TestHelpers::makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    // Declared after p because members are initialised in declaration order and this reference is
    // taken through p.
    SlotBank& bank = p->slotBank;
};

TEST_F (SlotBankTest, SeedingFillsBothSlotsUnderTheNameAndKeepsCurrent)
{
    // Current is set to 1 first so the test shows that seeding leaves it alone instead of
    // resetting it to 0.
    bank.current = 1;
    bank.seedSlots ("Warm");
    EXPECT_TRUE (bank.filled[0] && bank.filled[1]);
    EXPECT_EQ (bank.names[0], "Warm");
    EXPECT_EQ (bank.names[1], "Warm");
    EXPECT_FALSE (bank.slotsDiffer());
    EXPECT_EQ (bank.current, 1);
    // Slots leave Bypass out while the reference map keeps it, so the two maps hold different sets
    // of keys.
    EXPECT_EQ (bank.slots[0].values.count (ParameterIds::bypass), 0u);
    EXPECT_EQ (bank.referenceValues[0].count (ParameterIds::bypass), 1u) << "the reference map holds every parameter of the sound";
    EXPECT_EQ (bank.referenceValues[0].count (ParameterIds::gainReduction), 0u) << "the meter is no part of the sound";
    EXPECT_EQ (bank.referenceValues[0].count (ParameterIds::infoDump), 0u);
}

TEST_F (SlotBankTest, SwitchingToTheCurrentOrAnUnknownSlotDoesNothing)
{
    bank.seedSlots ("Warm");
    setPlain (*p, ParameterIds::ratio, 5.0f);
    // 0 is the current slot, and 2 and -1 lie outside the two slots; each one returns 0.
    for (int target : { 0, 2, -1 })
        EXPECT_EQ (bank.switchTo (target), 0) << target;
    EXPECT_EQ (bank.current, 0);
    EXPECT_EQ (plain (*p, ParameterIds::ratio), 5.0f);
    // Slot 0 still holds the seeded ratio, which shows the live 5 was not stored by any of the
    // refused switches.
    EXPECT_NE (bank.slots[0].values[ParameterIds::ratio], 5.0f) << "nothing was stored";
}

TEST_F (SlotBankTest, EmptyTargetStartsAsACopyOfTheLiveState)
{
    ASSERT_FALSE (bank.filled[0] || bank.filled[1]);
    setPlain (*p, ParameterIds::ratio, 5.0f);
    // With slot 1 empty, switchTo returns 1 and fills it from the live state under the name INIT,
    // and slot 0 is marked filled as well.
    EXPECT_EQ (bank.switchTo (1), 1);
    EXPECT_EQ (bank.current, 1);
    EXPECT_TRUE (bank.filled[0] && bank.filled[1]);
    EXPECT_EQ (bank.slots[1].values[ParameterIds::ratio], 5.0f);
    EXPECT_EQ (bank.names[1], "INIT");
    EXPECT_FALSE (bank.slotsDiffer());
}

TEST_F (SlotBankTest, SwitchingKeepsTheLeftStateAndBringsItBack)
{
    bank.seedSlots ("Warm");
    const auto seeded = plain (*p, ParameterIds::attack);
    setPlain (*p, ParameterIds::attack, 40.0f);

    // Trace: the live attack is 40 when slot 0 is left, so 40 is stored there, and slot 1, still
    // seeded, brings back the seeded attack; switching back to 0 restores 40.
    EXPECT_EQ (bank.switchTo (1), 2);
    EXPECT_EQ (plain (*p, ParameterIds::attack), seeded);
    EXPECT_EQ (bank.slots[0].values[ParameterIds::attack], 40.0f);
    EXPECT_TRUE (bank.slotsDiffer());

    EXPECT_EQ (bank.switchTo (0), 2);
    EXPECT_EQ (plain (*p, ParameterIds::attack), 40.0f);
    EXPECT_EQ (bank.names[0], "Warm");
}

TEST_F (SlotBankTest, CopyPutsTheLiveStateIntoTheOtherSlotWithTheCurrentName)
{
    bank.seedSlots ("Warm");
    bank.names[0] = "Edited";
    // The reference map is edited too, so the final check shows that the copy carries it along
    // with the values and the name.
    bank.referenceValues[0][ParameterIds::mix] = 12.0f;
    setPlain (*p, ParameterIds::mix, 30.0f);

    bank.copyToOtherSlot();
    EXPECT_EQ (bank.current, 0);
    EXPECT_EQ (bank.slots[1].values[ParameterIds::mix], 30.0f);
    EXPECT_EQ (bank.names[1], "Edited");
    EXPECT_EQ (bank.referenceValues[1], bank.referenceValues[0]);
}

TEST_F (SlotBankTest, BypassNeverMakesTheSlotsDiffer)
{
    bank.seedSlots ("Warm");
    // Bypass is switched on live before the copy; slotsDiffer stays false, and Bypass survives the
    // switch because neither slot holds it.
    setPlain (*p, ParameterIds::bypass, 1.0f);
    bank.copyToOtherSlot();
    EXPECT_FALSE (bank.slotsDiffer());
    EXPECT_EQ (bank.switchTo (1), 2);
    EXPECT_EQ (plain (*p, ParameterIds::bypass), 1.0f) << "a slot never carries Bypass";
}

TEST_F (SlotBankTest, SlotsDifferOnlyWhenBothAreFilledAndValuesDiffer)
{
    EXPECT_FALSE (bank.slotsDiffer());
    // The filled flags are checked before any value: a slot that is not filled makes the slots
    // equal whatever the slots' maps hold.
    bank.slots[0].values["a"] = 1.0f;
    bank.filled[0] = true;
    EXPECT_FALSE (bank.slotsDiffer()) << "B is empty";

    bank.filled[1] = true;
    EXPECT_TRUE (bank.slotsDiffer()) << "sizes differ";
    bank.slots[1].values["b"] = 1.0f;
    EXPECT_TRUE (bank.slotsDiffer()) << "keys differ";
    bank.slots[1].values = bank.slots[0].values;
    EXPECT_FALSE (bank.slotsDiffer());
    // Values are compared by float equality, so NaN under the same key in both slots still counts
    // as a difference.
    bank.slots[0].values["a"] = std::numeric_limits<float>::quiet_NaN();
    bank.slots[1].values["a"] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (bank.slotsDiffer()) << "NaN never equals";
}

TEST_F (SlotBankTest, TheMeterAndInfoDumpNeverMakeTheSlotsDiffer)
{
    bank.seedSlots ("Warm");
    // The meter and the info dump are ignored even when their values differ or only one slot has
    // the key.
    bank.slots[0].values[ParameterIds::gainReduction] = 0.1f;
    bank.slots[1].values[ParameterIds::gainReduction] = 0.6f;
    bank.slots[1].values[ParameterIds::infoDump] = 1.0f;
    EXPECT_FALSE (bank.slotsDiffer());

    bank.slots[1].values[ParameterIds::ratio] = 6.0f;
    EXPECT_TRUE (bank.slotsDiffer()) << "a parameter of the sound still counts beside them";
}

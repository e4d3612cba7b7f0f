/*
 * Checks timed effects on troops and the values a troop draws from its items. An effect lives in
 * two places that must agree: an entry in the shared table and a reference in the troop that leads
 * to it, so the tests count both sides. Time comes from a fake clock in seconds, which lets a test
 * step right up to an expiry. The item tests fill the slots of a single troop and ask for melee,
 * armour, initiative, damage and range.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "battle/troops/item_table.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_values.h"
#include "tick_fixture.h"

namespace {

class TroopEffects : public TickTest {
 protected:
  void SetUp() override {
    TickTest::SetUp();
    make_map(8, 4);
    troop_in_row(2, 10, 3, 1, 1);
  }
  int refs_in_use(int troop) const {
    int n = 0;
    // A reference of zero is a free place, just as an effect id of zero marks a free table entry
    // below.
    for (const auto& r : troops[troop]->effectRefs) n += r != 0u;
    return n;
  }
  int entries_in_use() const {
    int n = 0;
    for (const SpellEffect& e : troopEffects) n += e.effectId != 0;
    return n;
  }
};

TEST_F(TroopEffects, ReAddingAnEffectRefreshesItWithoutASecondEntry) {
  fakes.seconds = 100;
  add_troop_effect(0, 2, 0, 8, 240, 2);
  const int entry = find_troop_effect(2, 8);
  ASSERT_GE(entry, 0);
  // The reference packs the two id parts into its top eight bits and the table index below them.
  EXPECT_EQ(troops[2]->effectRefs[0], (0u << 28) | (8u << 24) | static_cast<uint32_t>(entry));
  fakes.seconds = 150;
  add_troop_effect(0, 2, 0, 8, 60, 5);
  EXPECT_EQ(find_troop_effect(2, 8), entry);
  EXPECT_EQ(refs_in_use(2), 1);
  EXPECT_EQ(entries_in_use(), 1);
  EXPECT_EQ(troopEffects[entry].effectStart, 150);
  // The refresh replaces the duration even with a shorter one: 60 takes the place of 240, counted
  // from second 150.
  EXPECT_EQ(troopEffects[entry].effectDuration, 60);
  EXPECT_EQ(troop_effect_value(2, 8), 5);
}

TEST_F(TroopEffects, ASixthEffectIsDroppedAndAFullTableDropsAFirst) {
  // Five effects fill the troop's references. The sixth must leave no table entry behind, or
  // nothing would lead to that entry any more.
  for (int sub = 1; sub <= 5; ++sub) add_troop_effect(0, 2, 9, sub, 60, 0);
  add_troop_effect(0, 2, 9, 6, 60, 0);
  EXPECT_EQ(find_troop_effect(2, effect_id(9, 6)), -1);
  EXPECT_EQ(entries_in_use(), 5);

  for (SpellEffect& e : troopEffects) e.effectId = 0xff;  // every entry taken
  troop_in_row(3, 20, 1, 6, 1);
  add_troop_effect(0, 3, 0, 9, 60, 0);
  // The troop has room but the table has none, so no reference may be stored either.
  EXPECT_EQ(refs_in_use(3), 0);
}

TEST_F(TroopEffects, HighIdsAreFoundExpiredAndRemovedLikeOthers) {
  troops[2]->speed = 20;
  troops[2]->speed2 = 30;
  fakes.seconds = 10;
  // The id is the first part times 16 plus the second: 8 * 16 + 3 = 131. From 128 up, the top bit
  // of the 32-bit reference is set, which a signed reading would turn into a negative number.
  add_troop_effect(0, 2, 8, 3, 100, 0);  // id 131: the speed spell
  add_troop_effect(0, 2, 4, 4, 300, 4);  // id 68: no time limit
  EXPECT_GE(find_troop_effect(2, 131), 0);
  // Started at 10 with a duration of 100, the effect still holds at 109 and ends at exactly 110.
  fakes.seconds = 109;
  expire_troop_effects(2);
  EXPECT_GE(find_troop_effect(2, 131), 0);
  fakes.seconds = 110;
  expire_troop_effects(2);
  EXPECT_EQ(find_troop_effect(2, 131), -1);
  // After the expiry the speeds stand at three quarters of the values set above, rounded down: 20
  // gives 15 and 30 gives 22.
  EXPECT_EQ(troops[2]->speed, 15);
  EXPECT_EQ(troops[2]->speed2, 22);
  fakes.seconds = 5000;
  expire_troop_effects(2);
  EXPECT_GE(find_troop_effect(2, 68), 0);
  remove_troop_effect(2, 68);
  EXPECT_EQ(find_troop_effect(2, 68), -1);
  EXPECT_EQ(entries_in_use(), 0);
}

TEST_F(TroopEffects, WhenFlyingEndsFiguresOverImpassableCellsDieAndASoundPlays) {
  // The test rests on deep water costing more than 24; otherwise nobody would have to die when the
  // flight ends.
  ASSERT_GT(terrain_cost(0, TERRAIN_WATER_DEEP), 24);
  cell(2, 1).terrain = TERRAIN_WATER_DEEP;  // member 1
  cell(3, 1).terrain = TERRAIN_WATER_DEEP;  // member 2
  add_troop_effect(0, 2, 1, 5, 60, 0);
  for (int f = 10; f < 13; ++f) EXPECT_TRUE(figures[f]->figureFlags & kFigureFlagEffectFlying);
  fakes.seconds = 60;
  expire_troop_effects(2);
  // Killing 11 moves 12 from position 2 to position 1 in the troop's list, so a walk that simply
  // stepped forward would miss it.
  EXPECT_EQ(tick.killed, (std::vector<int>{11, 12}));
  EXPECT_EQ(troops[2]->figureCount, 1);
  EXPECT_FALSE(figures[10]->figureFlags & kFigureFlagEffectFlying);
  // The sound is placed at the cell of figure 10, the survivor.
  EXPECT_EQ(tick.calls, (std::vector<std::string>{"sound 54016 kind 7 at 1,1"}));
}

TEST_F(TroopEffects, TwoThreadsNeverTakeOneEntry) {
  // The troops are created before the threads start and each thread adds to its own half, even or
  // odd, so the effect table is what they compete for.
  for (int t = 0; t < 40; ++t) alloc_troop(100 + t);
  std::atomic<bool> go{false};
  auto adder = [&](int first) {
    while (!go) std::this_thread::yield();
    for (int t = first; t < 40; t += 2)
      for (int sub = 1; sub <= 5; ++sub) add_troop_effect(0, 100 + t, 2, sub, 60, t);
  };
  std::thread a(adder, 0), b(adder, 1);
  go = true;
  a.join();
  b.join();
  // 40 troops with 5 effects each need 200 entries; two adds sharing one entry would bring the
  // count below that.
  EXPECT_EQ(entries_in_use(), 200);
  for (int t = 0; t < 40; ++t)
    for (int sub = 1; sub <= 5; ++sub) {
      const int entry = find_troop_effect(100 + t, effect_id(2, sub));
      ASSERT_GE(entry, 0);
      EXPECT_EQ(troopEffects[entry].effectTroop, 100 + t);
    }
}

class ItemValues : public TickTest {
 protected:
  void SetUp() override {
    TickTest::SetUp();
    make_map(4, 4);
    t = troop_in_row(1, 10, 1, 0, 0);
  }
  // A slot stores the item id plus one, because zero means an empty slot.
  void carry(int slot, int item) { t->items[slot] = static_cast<uint8_t>(item + 1); }
  Troop* t = nullptr;
};

TEST_F(ItemValues, AMeleeItemPlusSizeReplacesTheTroopsOwnMelee) {
  struct Case {
    int item, size, melee, flags;
    int expected;
  } cases[] = {
      {1, 2, 3, 0, 9},      // item value 7 + size 2, whatever the troop's melee
      {0, 2, 3, 0, 3},      // no item: own melee
      {0, 2, 0, 0, 5},      // no item and no melee: 5
      {1, 2, 3, 0x40, 18},  // doubled
  };
  for (const Case& c : cases) {
    t->items[0] = 0;
    if (c.item) carry(0, c.item);
    t->size = static_cast<uint8_t>(c.size);
    t->melee = static_cast<uint8_t>(c.melee);
    t->troopFlags = static_cast<uint8_t>(c.flags);
    EXPECT_EQ(effective_melee(1), c.expected) << "item " << c.item << " flags " << c.flags;
  }
  // Item 1 and size 2 are still in place from the last case, so the base is 9 and the two effects
  // raise it to 15.
  t->troopFlags = 0;
  add_troop_effect(0, 1, 0, 8, 240, 2);
  add_troop_effect(0, 1, 4, 4, 300, 4);
  EXPECT_EQ(effective_melee(1), 9 + 2 + 4);
}

TEST_F(ItemValues, UsedUpInvalidAndForbiddenItemsDoNotCount) {
  carry(0, 1);
  t->items[0] |= 0x80;  // used up
  t->items[1] = 62;     // id 61: never valid
  EXPECT_EQ(item_melee_value(1), 0);
  EXPECT_EQ(find_item_slot(1, 1), -1);
  EXPECT_EQ(melee_bonus(1), 0);
  // From here no item is permitted. The fresh copy in slot 2 is the only intact one, so the
  // differing answers below come from whether permission is asked.
  troopsHooks.mayUseItem = [](int, int) { return 0; };
  carry(2, 1);
  EXPECT_EQ(item_melee_value(1), 0);
  EXPECT_EQ(find_item_slot(1, 1), -1);
  EXPECT_EQ(melee_bonus(1), 2);  // bonuses count without the permission test
}

TEST_F(ItemValues, FindItemSlotSkipsSlotsUsedTwice) {
  carry(0, 23);
  carry(3, 23);
  // A count of 2 rules the slot out, while a count of 1, set on slot 3 below, does not.
  t->itemCooldown[0] = 2;
  EXPECT_EQ(find_item_slot(1, 23), 3);
  t->itemCooldown[3] = 1;
  EXPECT_EQ(find_item_slot(1, 23), 3);
}

TEST_F(ItemValues, TheFirstMatchingItemGivesArmourRangedInitiativeAndDamage) {
  carry(0, 33);  // a command-bar item: neither melee nor ranged
  carry(1, 2);   // initiative 2
  carry(2, 5);   // damage 3
  carry(3, 7);   // ranged flag, ranged 0: ignored
  EXPECT_EQ(item_armour_value(1), 0);
  EXPECT_EQ(item_initiative(1), 2);
  // Slot order decides, not the larger value: the 1 from slot 1 hides the 3 in slot 2 until slot 1
  // is emptied.
  EXPECT_EQ(item_damage_factor(1), 1);  // item 2 is a melee item with multiplier 1, found first
  EXPECT_EQ(item_ranged_value(1), 0);
  t->armour = 4;
  t->items[1] = 0;
  EXPECT_EQ(item_damage_factor(1), 3);
  // No carried item gives armour, so the troop's own 4 counts.
  EXPECT_EQ(effective_armour(1), 4);
}

TEST_F(ItemValues, HeavyRainCutsTheLongRangeAndFlyersShootFarther) {
  t->longRange = 12;
  t->shortRange = 4;
  t->shortRangedValue = 3;
  t->longRangedValue = 2;
  t->rangedKind = 1;
  tick.precipitation = 250;
  EXPECT_EQ(effective_long_range(1), 12);
  tick.precipitation = 1500;
  // Rain of 1500 cuts 12 to 9, while 250 leaves it whole.
  EXPECT_EQ(effective_long_range(1), 9);
  int shortRange = 0, shortValue = 0, longRange = 0, longValue = 0;
  tick.precipitation = 0;
  // The flag is set on the figure and lengthens only the long range, from 12 to 15.
  figures[10]->figureFlags = 0x08;
  EXPECT_EQ(get_shot_ranges(1, &shortRange, &shortValue, &longRange, &longValue), 1);
  EXPECT_EQ(shortRange, 4);
  EXPECT_EQ(shortValue, 3);
  EXPECT_EQ(longRange, 15);
  EXPECT_EQ(longValue, 2);
  // Each output may be left out by passing null.
  EXPECT_EQ(get_shot_ranges(1, nullptr, nullptr, nullptr, nullptr), 1);
}

}  // namespace

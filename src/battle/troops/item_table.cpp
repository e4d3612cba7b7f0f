/*
 * Holds the fixed stats of the battle items and works out what a troop gains from those it
 * carries. The array index is the item id, so inserting or moving a row changes what the stored
 * ids mean; rows 0 and 61 are blank and troop_item never returns them. The value functions walk
 * the five slots in order through usable_item, which reads a slot with troop_item and then asks
 * the mayUseItem hook. They only read the troop, and an unknown troop gets the neutral result, 0
 * or 1, because its slots read as -1.
 */
#include "battle/troops/item_table.h"

#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"

// side, kind, reserved, flags, price, melee, ranged, damage, initiative, reserved, fear, magic,
// morale, bonus
const ItemType itemTypes[kItemTypes] = {
    {},
    {0, 'H', 0, 2, {{20, 0}}, 7, 0, 1, 0, {0, 0}, 0, 0, 0, 2},    // 1
    {0, 'H', 0, 2, {{40, 0}}, 8, 0, 1, 2, {0, 0}, 0, 0, 0, 0},    // 2
    {3, 'B', 0, 2, {{50, 0}}, 7, 0, 2, 0, {0, 0}, 0, 0, 0, 0},    // 3
    {3, 'B', 0, 1, {{60, 0}}, 12, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 4
    {4, 'B', 0, 2, {{50, 0}}, 5, 0, 3, 0, {0, 0}, 0, 0, 0, 0},    // 5
    {15, 'B', 0, 0, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 6
    {1, 'B', 0, 7, {{80, 0}}, 7, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 7
    {15, 'H', 0, 0, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 8
    {3, 'H', 0, 3, {{70, 0}}, 8, 6, 1, 0, {0, 0}, 0, 0, 0, 0},    // 9
    {0, 'H', 0, 2, {{50, 0}}, 10, 0, 1, 0, {0, 0}, 2, 0, 0, 0},   // 10
    {15, 'H', 0, 4, {{50, 0}}, 0, 10, 1, 0, {0, 0}, 0, 0, 0, 0},  // 11
    {0, 'B', 0, 1, {{80, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 12
    {3, 'H', 0, 2, {{25, 0}}, 10, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 13
    {3, 'B', 0, 2, {{25, 0}}, 5, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 14
    {1, 'H', 0, 2, {{40, 0}}, 5, 0, 1, 0, {0, 0}, 2, 0, 0, 0},    // 15
    {4, 'H', 0, 2, {{40, 0}}, 10, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 16
    {0, 'Z', 0, 2, {{50, 0}}, 4, 0, 4, 0, {0, 0}, 0, 0, 0, 0},    // 17
    {1, 'O', 0, 2, {{50, 0}}, 10, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 18
    {1, 'B', 0, 0, {{90, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 19
    {3, 'B', 0, 6, {{50, 0}}, -3, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 20
    {1, 'O', 0, 6, {{60, 0}}, -4, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 21
    {0, 'H', 0, 6, {{40, 0}}, -3, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 22
    {0, 'B', 0, 0, {{25, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 23
    {1, 'Z', 0, 1, {{250, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 24
    {0, 'H', 0, 0, {{20, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 25
    {0, 'B', 0, 0, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 26
    {0, 'H', 0, 0, {{120, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 27
    {1, 'O', 0, 0, {{150, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 28
    {1, 'Z', 0, 0, {{150, 0}}, 0, 0, 1, 0, {0, 0}, 0, 1, 0, 0},   // 29
    {4, 'Z', 0, 0, {{150, 0}}, 0, 0, 1, 0, {0, 0}, 0, 1, 0, 0},   // 30
    {1, 'O', 0, 0, {{150, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 31
    {4, 'M', 0, 0, {{20, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 2, 0},    // 32
    {0, 'B', 0, 1, {{40, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, -2, 0},   // 33
    {4, 'B', 0, 0, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 2, 0, 0, 0},    // 34
    {0, 'B', 0, 1, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 35
    {4, 'Z', 0, 1, {{20, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 36
    {4, 'B', 0, 0, {{25, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 37
    {3, 'B', 0, 1, {{20, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 38
    {4, 'Z', 0, 1, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 39
    {0, 'Z', 0, 1, {{90, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 40
    {4, 'B', 0, 1, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 41
    {0, 'B', 0, 1, {{60, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 42
    {0, 'A', 0, 1, {{20, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 43
    {15, 'H', 0, 0, {{40, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 44
    {0, 'B', 0, 1, {{90, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 45
    {15, 'H', 0, 0, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 46
    {15, 'A', 0, 0, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 47
    {0, 'B', 0, 1, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 48
    {3, 'M', 0, 1, {{100, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},   // 49
    {3, 'E', 0, 0, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 50, 0},   // 50
    {4, 'S', 0, 0, {{40, 0}}, 0, 0, 1, 0, {0, 0}, 1, 0, 0, 1},    // 51
    {15, 'A', 0, 0, {{100, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},  // 52
    {0, 'S', 0, 0, {{10, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 1, 0},    // 53
    {0, 'S', 0, 0, {{20, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 1},    // 54
    {1, 'S', 0, 0, {{50, 0}}, 0, 0, 1, 0, {0, 0}, 1, 0, 0, 0},    // 55
    {4, 'S', 0, 0, {{30, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 2, 0},    // 56
    {4, 'S', 0, 0, {{60, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 2},    // 57
    {0, 'S', 0, 0, {{20, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 0, 0},    // 58
    {0, 'S', 0, 0, {{20, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, 1, 0},    // 59
    {0, 'S', 0, 0, {{60, 0}}, 0, 0, 1, 0, {0, 0}, 0, 0, -2, 0},   // 60
    {},
};

namespace {

// The range is tested before the pointer, so a number outside the table never indexes it; an empty
// entry counts as invalid too.
bool valid_troop(int troop) { return troop >= 0 && troop < kTroopSlots && troops[troop]; }

// The item id of a slot when it counts for the troop's values; -1 otherwise.
int usable_item(int troop, int slot) {
  const int item = troop_item(troop, slot);
  // The sign test comes first, so the hook is asked about ids 1..60 only.
  return item >= 0 && troopsHooks.mayUseItem(troop, item) ? item : -1;
}

}  // namespace

// Turns the stored byte back into an id: 8 gives item 7, while 1 would give the blank row 0 and 62
// the blank row 61, so both yield -1 like an empty slot.
int troop_item(int troop, int slot) {
  if (!valid_troop(troop) || slot < 0 || slot >= kTroopItemSlots) return -1;
  const int stored = troops[troop]->items[slot];
  if (stored == 0 || (stored & 0x80)) return -1;
  const int item = stored - 1;
  return item >= 1 && item < kItemTypes - 1 ? item : -1;
}

// Asking for item -1 finds nothing, though empty slots read as -1 too: the item >= 0 test rejects
// that match. It also has to stand before the itemCooldown read, because only a match on a real id
// proves that troops[troop] exists. A slot that is still cooling down is passed over, and a later
// slot with the same id can be returned instead.
int find_item_slot(int troop, int item) {
  for (int slot = 0; slot < kTroopItemSlots; ++slot)
    if (troop_item(troop, slot) == item && item >= 0 && troops[troop]->itemCooldown[slot] < 2 &&
        troopsHooks.mayUseItem(troop, item))
      return slot;
  return -1;
}

// Takes the maximum, so slot order does not matter here: items 14 (melee 5) and 13 (melee 10) give
// 10 either way round. Starting from 0 keeps out the negative values that item_armour_value reads.
int item_melee_value(int troop) {
  int best = 0;
  for (int slot = 0; slot < kTroopItemSlots; ++slot) {
    const int item = usable_item(troop, slot);
    if (item >= 0 && (itemTypes[item].flags & kItemFlagMelee) && itemTypes[item].melee > best)
      best = itemTypes[item].melee;
  }
  return best;
}

// Armour shares the melee column as a negative number: item 20 with -3 gives 3. The first such
// item ends the search, so a second piece adds nothing, even a stronger one.
int item_armour_value(int troop) {
  for (int slot = 0; slot < kTroopItemSlots; ++slot) {
    const int item = usable_item(troop, slot);
    if (item >= 0 && (itemTypes[item].flags & kItemFlagMelee) && itemTypes[item].melee < 0)
      return -itemTypes[item].melee;
  }
  return 0;
}

int item_ranged_value(int troop) {
  for (int slot = 0; slot < kTroopItemSlots; ++slot) {
    const int item = usable_item(troop, slot);
    // The test against 0 lets the search go past items that have the ranged flag but no ranged
    // value: item 22 has flags 6 and ranged 0, so item 11 in a later slot still gives its 10.
    if (item >= 0 && (itemTypes[item].flags & kItemFlagRanged) && itemTypes[item].ranged != 0)
      return itemTypes[item].ranged;
  }
  return 0;
}

// No flag is tested, so any usable item may supply the bonus; in this table only item 2 has one.
int item_initiative(int troop) {
  for (int slot = 0; slot < kTroopItemSlots; ++slot) {
    const int item = usable_item(troop, slot);
    if (item >= 0 && itemTypes[item].initiative > 0) return itemTypes[item].initiative;
  }
  return 0;
}

// Slot order decides, because a factor of 1 is also above 0 and ends the search: with item 14
// (damage 1) ahead of item 3 (damage 2) the result is 1, the other way round it is 2.
int item_damage_factor(int troop) {
  for (int slot = 0; slot < kTroopItemSlots; ++slot) {
    const int item = usable_item(troop, slot);
    if (item >= 0 && (itemTypes[item].flags & (kItemFlagMelee | kItemFlagRanged)) && itemTypes[item].damage > 0)
      return itemTypes[item].damage;
  }
  return 1;
}

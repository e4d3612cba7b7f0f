/*
 * Computes a troop's fighting values afresh on each call from its record, its items, its timed
 * effects and the weather, and stores nothing back. A bad or empty slot gives 0. get_shot_ranges
 * builds on effective_long_range, so the rain cut comes before the bonus for flying.
 */
#include "battle/troops/troop_values.h"

#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr uint8_t kTroopFlagDoubled = 0x40;
constexpr uint8_t kFigureFlagsFlying = 0x0c;
constexpr int kDefaultMelee = 5;

}  // namespace

int effective_melee(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  const int itemValue = item_melee_value(troop);
  // An item value of 6 with size 2 gives 8, and the troop's own melee is then ignored. Effects
  // worth 3 make it 11, and the flag doubles the whole sum to 22.
  int value = itemValue > 0 ? itemValue + t->size : (t->melee != 0 ? t->melee : kDefaultMelee);
  value += troop_effect_value(troop, kEffectMeleePotion) + troop_effect_value(troop, kEffectMeleeSpell);
  return (t->troopFlags & kTroopFlagDoubled) ? value * 2 : value;
}

int melee_bonus(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  int bonus = t->meleeBonus;
  for (int slot = 0; slot < kTroopItemSlots; ++slot) {
    const int item = troop_item(troop, slot);
    // A negative item number marks a slot without a usable item and must not index the table;
    // items with a negative bonus do not lower the result.
    if (item >= 0 && itemTypes[item].bonus > 0) bonus += itemTypes[item].bonus;
  }
  return bonus;
}

int effective_armour(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  const int armour = t->armour + item_armour_value(troop);
  // Integer division rounds toward zero, so an armour of 7 becomes 3.
  return (t->troopFlags & kTroopFlagDoubled) ? armour / 2 : armour;
}

int effective_long_range(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  const int rain = troopsHooks.precipitation();
  if (rain < kRainThreshold) return t->longRange;
  // At a precipitation of 280 the divisor is 104, and a range of 20 becomes 19.
  return t->longRange * 100 / (rain / 70 + 100);
}

// Each output pointer may be null and is then skipped. Without a troop the outputs are left
// untouched, so the caller must check for 0 before reading them.
int get_shot_ranges(int troop, int* shortRange, int* shortValue, int* longRange, int* longValue) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  const int itemValue = item_ranged_value(troop);
  int range = effective_long_range(troop);
  const int leader = troop_member(*t, 0);
  if (leader > 0 && leader < kFigureSlots && figures[leader] && (figures[leader]->figureFlags & kFigureFlagsFlying))
    range = range * 13 / 10;
  if (shortRange) *shortRange = t->shortRange;
  if (shortValue) *shortValue = itemValue > 0 ? itemValue : t->shortRangedValue;
  if (longRange) *longRange = range;
  if (longValue) *longValue = itemValue > 0 ? itemValue : t->longRangedValue;
  return t->rangedKind;
}

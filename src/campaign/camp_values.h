// The values the camp screens show of a unit, with the bonuses of the items in its first two
// slots, the class it is counted and drawn as, and the six sort orders of its roster. A shown
// value that an item changed comes back as the bitwise complement of the value, so that the
// drawing can mark it; `shown` undoes the complement.
#pragma once

#include <cstdint>

#include "data/army_unit.h"

int armour_with_items(int troop, const ArmyUnit& unit);
int morale_with_items(int troop, const ArmyUnit& unit);
int fear_with_items(int troop, const ArmyUnit& unit);
int initiative_with_items(int troop, const ArmyUnit& unit);
int speed_with_items(int troop, const ArmyUnit& unit);
int melee_with_items(int troop, const ArmyUnit& unit);

inline int shown(int value) { return value < 0 ? ~value : value; }
inline bool item_changed(int value) { return value < 0; }

// The item id in slot 0 or 1 of the unit (its byte holds id + 1), 0 for none or an id without a
// row of the item table.
int unit_item(const ArmyUnit& unit, int slot);

// Hit points as the screens show them by level: + (level - 1) x 100 for heroes and mages, + a
// quarter of the hit points per level above 1 for every other troop.
int shown_hit_points(int troop);
// The experience the troop needs for its next level: level x 750 for heroes and mages, else the
// sum of value x k for k = 1..level.
int needed_experience(int troop);
// Magic level + level - 1, 0 without magic.
int shown_magic(int troop);
// Ranged value + ranged bonus, 0 without a ranged weapon.
int shown_ranged(int troop);

// The classes of the summary (first rule that fits: mage, hero, war machine, special, ranged,
// melee) and of the roster icons (war machine, hero, mage, ranged, infantry, cavalry).
enum CampClass : int { CLASS_MELEE, CLASS_RANGED, CLASS_MAGE, CLASS_HERO, CLASS_SPECIAL, CLASS_ENGINE };
CampClass summary_class(int troop);
// Menu graphic of the troop's class icon (255..260).
int class_icon(int troop);

// Sort comparators: the troops of the kind first, then type names and individual names without
// regard to case, then troop slots. Negative, 0 or positive; units without a troop compare equal.
int compare_by_ranged(const ArmyUnit& a, const ArmyUnit& b);
int compare_by_engine(const ArmyUnit& a, const ArmyUnit& b);
int compare_by_cavalry(const ArmyUnit& a, const ArmyUnit& b);
int compare_by_infantry(const ArmyUnit& a, const ArmyUnit& b);
int compare_by_mage(const ArmyUnit& a, const ArmyUnit& b);
int compare_by_hero(const ArmyUnit& a, const ArmyUnit& b);
// The comparator of sort kind 0..5 (ranged, war machines, cavalry, infantry, mages, heroes); null
// for any other kind.
using CampComparator = int (*)(const ArmyUnit&, const ArmyUnit&);
CampComparator camp_comparator(int kind);

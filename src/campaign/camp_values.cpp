/*
 * Works out the figures the camp screens show for a unit: the base comes from the troop's row, the
 * changes from the items in the unit's two slots. The item functions run their changes through
 * ItemSum, which hands back the complement of a changed value, so a caller has to undo it before
 * calculating further. Tests of the troop's kind decide its summary class, its icon and its place
 * in the sort orders.
 */
#include "campaign/camp_values.h"

#include <strings.h>
#include <cstring>
#include <initializer_list>

#include "battle/troops/item_table.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr uint8_t kMountedGroup = 162;
constexpr int kDoublingItem = 37;
constexpr int kCampItemSlots = 2;
constexpr uint8_t kItemIdBits = 0x7f;

// Adds up the changes of the unit's items to a value and marks a changed one by its complement.
class ItemSum {
 public:
  explicit ItemSum(int base) : value_(base) {}
  void add(int delta) {
    value_ += delta;
    // Counts changes rather than comparing values, so +2 and -2 together still mark the result.
    ++changes_;
  }
  // A change that is the troop's own, not an item's.
  void shift(int delta) { value_ += delta; }
  void set(int value) {
    value_ = value;
    ++changes_;
  }
  int value() const { return value_; }
  // A changed 40 comes back as -41. A changed 0 becomes -1 and stays marked, which a plain minus
  // sign could not do. This relies on values of 0 or more.
  int result() const { return changes_ ? ~value_ : value_; }

 private:
  int value_;
  int changes_ = 0;
};

const ItemType* item_row(const ArmyUnit& unit, int slot) {
  const int id = unit_item(unit, slot);
  return id ? &itemTypes[id] : nullptr;
}

// Sums `pick` of each item for which `counts` holds.
template <typename Pick, typename Counts>
int with_items(int base, const ArmyUnit& unit, Pick pick, Counts counts) {
  ItemSum sum(base);
  for (int s = 0; s < kCampItemSlots; ++s) {
    // The test comes before the sum because even a change of 0 would mark the value.
    if (const ItemType* it = item_row(unit, s); it && counts(*it)) sum.add(pick(*it));
  }
  return sum.result();
}

bool hero_or_mage(int troop) { return is_hero_troop(troop) || is_mage_troop(troop); }

const Troop* unit_troop(const ArmyUnit& u) { return troop_at(u.troopSlot); }

bool has_ranged_weapon(int troop) {
  const Troop* t = troop_at(troop);
  return t && t->rangedKind != 0;
}
bool is_mounted(int troop) {
  const Troop* t = troop_at(troop);
  return t && t->groupClass == kMountedGroup;
}

// The kind's troops first, then names, then slots.
int compare_with(const ArmyUnit& a, const ArmyUnit& b, bool (*first)(int)) {
  const Troop* ta = unit_troop(a);
  const Troop* tb = unit_troop(b);
  if (!ta || !tb) return 0;
  const bool fa = first(a.troopSlot), fb = first(b.troopSlot);
  if (fa != fb) return fa ? -1 : 1;
  if (int c = strncasecmp(ta->name, tb->name, sizeof ta->name)) return c;
  if (int c = strncasecmp(ta->text, tb->text, sizeof ta->text)) return c;
  // Settles equal names by slot, so two units get 0 here only when they share a troop slot.
  return static_cast<int>(a.troopSlot.get()) - static_cast<int>(b.troopSlot.get());
}

}  // namespace

int unit_item(const ArmyUnit& unit, int slot) {
  if (slot < 0 || slot >= kCampItemSlots || unit.items[slot] == 0) return 0;
  // The low seven bits hold id + 1: a byte of 38, or 166 with the top bit set, gives item 37. A
  // byte of 1 gives 0, which counts as no item.
  const int id = (unit.items[slot] & kItemIdBits) - 1;
  return id >= 1 && id < kItemTypes ? id : 0;
}

// Armour items carry a negative melee value: armour 3 with an item of -2 gives 5, returned as -6.
int armour_with_items(int troop, const ArmyUnit& unit) {
  const Troop* t = troop_at(troop);
  return t ? with_items(
                 t->armour, unit, [](const ItemType& it) { return -it.melee; },
                 [](const ItemType& it) { return it.melee < 0; })
           : 0;
}

// An item's morale is taken off the troop's figure: 8 with an item of 2 gives 6, returned as -7.
int morale_with_items(int troop, const ArmyUnit& unit) {
  const Troop* t = troop_at(troop);
  return t ? with_items(
                 t->morale, unit, [](const ItemType& it) { return -it.morale; },
                 [](const ItemType& it) { return it.morale > 0; })
           : 0;
}

int fear_with_items(int troop, const ArmyUnit& unit) {
  const Troop* t = troop_at(troop);
  return t ? with_items(
                 t->fearFactor, unit, [](const ItemType& it) { return static_cast<int>(it.fear); },
                 [](const ItemType& it) { return it.fear != 0; })
           : 0;
}

int initiative_with_items(int troop, const ArmyUnit& unit) {
  const Troop* t = troop_at(troop);
  return t ? with_items(
                 t->initiative, unit, [](const ItemType& it) { return static_cast<int>(it.initiative); },
                 [](const ItemType& it) { return it.initiative > 0; })
           : 0;
}

int speed_with_items(int troop, const ArmyUnit& unit) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  ItemSum sum(t->speed);
  // Leaves before the items are looked at, so a mounted troop's speed is neither doubled nor
  // marked.
  if (t->groupClass == kMountedGroup) return sum.result();
  for (int s = 0; s < kCampItemSlots; ++s) {
    // Two such items double twice: speed 4 becomes 16, returned as -17.
    if (unit_item(unit, s) == kDoublingItem) sum.set(sum.value() * 2);
  }
  return sum.result();
}

// A melee item replaces the troop's melee value by its own plus the troop's size (slot 2's only
// when slot 1 holds none or a weaker one); the bonus values of both items add to it.
int melee_with_items(int troop, const ArmyUnit& unit) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  const ItemType* first = item_row(unit, 0);
  const ItemType* second = item_row(unit, 1);
  ItemSum sum(t->melee);
  if (first && first->melee > 0) sum.set(first->melee + t->size);
  // With size 1 and items of melee 3 and 5, the first sets 4 and the second then sets 6. On equal
  // values the first item's stands.
  if (second && second->melee > 0 && (!first || second->melee > first->melee)) sum.set(second->melee + t->size);
  // Added after the replacements, which would overwrite it, and without counting as a change, so a
  // troop's own bonus does not mark the value.
  sum.shift(t->meleeBonus);
  for (const ItemType* it : {first, second}) {
    if (it && it->bonus > 0) sum.add(it->bonus);
  }
  return sum.result();
}

int shown_hit_points(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  const int hp = t->hitPoints.get();
  const int above = t->level - 1;
  // At level 3, 40 hit points show as 240 for a hero and as 40 + 80 / 4 = 60 for a regiment.
  return hero_or_mage(troop) ? hp + above * 100 : hp + hp * above / 4;
}

int needed_experience(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  if (hero_or_mage(troop)) return t->level * 750;
  int need = 0;
  for (int k = 1; k <= t->level; ++k) need += t->value.get() * k;
  return need;
}

int shown_magic(int troop) {
  const Troop* t = troop_at(troop);
  return t && t->magic ? t->magic + t->level - 1 : 0;
}

int shown_ranged(int troop) {
  const Troop* t = troop_at(troop);
  return t && t->rangedKind ? t->shortRangedValue + t->rangedBonus : 0;
}

CampClass summary_class(int troop) {
  const Troop* t = troop_at(troop);
  if (is_mage_troop(troop)) return CLASS_MAGE;
  if (is_hero_troop(troop)) return CLASS_HERO;
  if (is_engine_troop(troop)) return CLASS_ENGINE;
  if (t && ((t->moveFlags & 1) || t->fullStrength == 1)) return CLASS_SPECIAL;
  if (has_ranged_weapon(troop)) return CLASS_RANGED;
  return CLASS_MELEE;
}

// Special troops have no icon of their own: they take the one for ranged, cavalry or infantry.
int class_icon(int troop) {
  if (is_engine_troop(troop)) return 256;
  if (is_hero_troop(troop)) return 260;
  if (is_mage_troop(troop)) return 259;
  if (has_ranged_weapon(troop)) return 255;
  return is_mounted(troop) ? 257 : 258;
}

int compare_by_ranged(const ArmyUnit& a, const ArmyUnit& b) { return compare_with(a, b, has_ranged_weapon); }
int compare_by_engine(const ArmyUnit& a, const ArmyUnit& b) { return compare_with(a, b, is_engine_troop); }
int compare_by_cavalry(const ArmyUnit& a, const ArmyUnit& b) { return compare_with(a, b, is_mounted); }
int compare_by_infantry(const ArmyUnit& a, const ArmyUnit& b) { return compare_with(a, b, is_melee_regiment); }
int compare_by_mage(const ArmyUnit& a, const ArmyUnit& b) { return compare_with(a, b, is_mage_troop); }
int compare_by_hero(const ArmyUnit& a, const ArmyUnit& b) { return compare_with(a, b, is_hero_troop); }

CampComparator camp_comparator(int kind) {
  // The index is the sort kind held in campSortKind, so entries and kinds have to change together.
  static constexpr CampComparator kComparators[] = {compare_by_ranged,   compare_by_engine, compare_by_cavalry,
                                                    compare_by_infantry, compare_by_mage,   compare_by_hero};
  return kind >= 0 && kind < 6 ? kComparators[kind] : nullptr;
}

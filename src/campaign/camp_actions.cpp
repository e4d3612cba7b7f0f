// The camp screens' actions on their units and item pool: sorting, carrying, taking an item off
// and naming; the army camp's own giving and selling of items, level raises and dismissal. Pool
// entries hold plain item ids; a unit's item slots hold id + 1 (bit 7 marks a used-up item), as
// the level loader reads them.
#include <algorithm>
#include <cstring>

#include "battle/troops/item_table.h"
#include "battle/troops/item_use.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "campaign/army_camp.h"
#include "campaign/camp_draw.h"
#include "campaign/camp_input.h"
#include "campaign/camp_values.h"
#include "platform/sys/clock.h"

namespace {

constexpr int kFirstItemPicture = 1600;
constexpr int kRaisableLevel = 3;
constexpr int kCampSlots = 2;  // the camp fills only the first two item slots

// Callers must test for null: SelectedUnit then reports no unit and GiveCarried refuses, while
// Dismiss still removes the record but skips the refund.
Troop* unit_troop(const ArmyUnit& u) {
  const int slot = u.troopSlot.get();
  return slot < kRegimentSlots ? troop_at(slot) : nullptr;
}

// The item id of a slot byte, 0 for none.
int slot_item(uint8_t byte) {
  // 0x86 is a used-up item: the mask leaves 6, so the id is 5. An empty slot gives -1 and comes
  // back as 0.
  const int id = (byte & 0x7F) - 1;
  return id >= 1 && id < kItemTypes ? id : 0;
}

// At most size - 1 characters, so a troop's full 80-byte text is read only within its buffer.
void copy_name(char* to, size_t size, const char* from) {
  std::memset(to, 0, size);
  std::memcpy(to, from, strnlen(from, size - 1));
}

}  // namespace

int32_t CampInputScreen::ScrollStep(bool restart) {
  const int64_t now = plat::QueryPerformanceCounter();
  if (ticksPerHundredth == 0) {
    const int64_t frequency = plat::QueryPerformanceFrequency();
    // Kept at 1 or more because it is a divisor below. A counter of 10,000,000 per second gives
    // 100,000 ticks per hundredth.
    ticksPerHundredth = std::max<int64_t>(1, (frequency > 0 ? frequency : 1000) / 100);
    previousCounter = now;
    return 0;
  }
  const int64_t hundredths = (now - previousCounter) / ticksPerHundredth;
  previousCounter = now;
  // After a restart or a gap of more than a second the list stays put instead of jumping.
  // Otherwise 2 hundredths give a step of 8, and 400 is the largest step.
  if (restart || hundredths < 0 || hundredths > 100) return 0;
  return static_cast<int32_t>(4 * hundredths);
}

void sort_camp_units(CampScreen& s, int kind) {
  // Sorting changes a unit's index but not its troop slot, so the selection is remembered by slot
  // and looked up again afterwards. It stays empty when that troop is gone.
  const int kept = s.selectedTroop;
  s.selectedIndex = s.selectedTroop = -1;
  campSortKind = kind;
  std::vector<ArmyUnit>& list = *s.units;
  // An unknown kind, without a comparator, leaves the order as it is. The stable sort keeps equal
  // units in their previous order, so an earlier sort still shows within equal groups.
  if (const CampComparator compare = camp_comparator(kind))
    std::stable_sort(list.begin(), list.end(),
                     [compare](const ArmyUnit& a, const ArmyUnit& b) { return compare(a, b) < 0; });
  if (kept < 0 || kept >= kTroopSlots || !troops[kept]) return;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].troopSlot.get() != kept) continue;
    s.selectedIndex = static_cast<int32_t>(i);
    s.selectedTroop = kept;
    return;
  }
}

void CampInputScreen::Sort(int kind) {
  if (units) sort_camp_units(*this, kind);
}

void CampInputScreen::PickPoolItem(int poolIndex) {
  // A negative index picks the first entry. With an empty pool the function returns before
  // carrying starts.
  dragPoolIndex = std::max(poolIndex, 0);
  if (!items || static_cast<size_t>(dragPoolIndex) >= items->size()) return;
  dragMode = 1;
  dragItem = (*items)[static_cast<size_t>(dragPoolIndex)];
  fill_with_key(dragSurface[0]);
  dragSprite = menu_graphic(kFirstItemPicture + dragItem);
}

ArmyUnit* CampInputScreen::SelectedUnit() const {
  if (!units || selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= units->size()) return nullptr;
  ArmyUnit& u = (*units)[static_cast<size_t>(selectedIndex)];
  // A unit without a troop counts as not selected, which lets RaiseLevel and RenameSelected index
  // the troop table without a test of their own.
  return unit_troop(u) ? &u : nullptr;
}

std::span<const CampHelpArea> CArmyCamp::ControlHelp() const {
  // The same rectangle triggers the dismissal in ClickControl, so the two must change together.
  static constexpr CampHelpArea kControls[] = {{151, 236, 209, 304, "HTR06"}};
  return kControls;
}

// True means that the click hit a control, even when its action was refused; redraw is then 0.
bool CArmyCamp::ClickControl(int32_t x, int32_t y, uint32_t& redraw) {
  const auto inside = [x, y](int32_t l, int32_t t, int32_t r, int32_t b) {
    return x >= l && x <= r && y >= t && y <= b;
  };
  if (inside(101, 131, 169, 189)) {
    redraw = RaiseLevel() ? Redrawn(23) : 0;
    return true;
  }
  if (inside(151, 236, 209, 304)) {
    redraw = Dismiss() ? Redrawn(23) : 0;
    return true;
  }
  return false;
}

bool CArmyCamp::GiveCarried(int index) {
  ArmyUnit* u = GetRosterUnit(index);
  Troop* t = u ? unit_troop(*u) : nullptr;
  // An index of -1 turns into a huge unsigned number and fails the size test.
  if (!t || dragItem < 1 || static_cast<size_t>(dragPoolIndex) >= itemPool.size()) return false;
  if (!may_use_item(u->troopSlot.get(), dragItem)) return false;
  for (int k = 0; k < kCampSlots; ++k) {
    if (u->items[k] != 0) continue;
    u->items[k] = static_cast<uint8_t>(dragItem + 1);
    itemPool.erase(itemPool.begin() + dragPoolIndex);
    return true;
  }
  return false;
}

void CArmyCamp::SellCarried() {
  if (dragItem < 1 || dragItem >= kItemTypes || static_cast<size_t>(dragPoolIndex) >= itemPool.size()) return;
  gold += itemTypes[dragItem].price;
  // The price came from the carried id but the entry goes by index, so the pool must not change
  // between picking and selling.
  itemPool.erase(itemPool.begin() + dragPoolIndex);
}

bool CampInputScreen::TakeFirstItem() {
  ArmyUnit* u = SelectedUnit();
  if (!u || !items || u->items[0] == 0) return false;
  const int id = slot_item(u->items[0]);
  // The remaining items move down so that slot 0 holds the next one: bytes 6, 9, 0 become 9, 0, 0.
  std::memmove(u->items, u->items + 1, kArmyUnitItems - 1);
  u->items[kArmyUnitItems - 1] = 0;
  // A byte that stands for no item has left the slot by now, but nothing reaches the pool.
  if (id == 0) return false;
  items->push_back(static_cast<uint16_t>(id));
  PickPoolItem(static_cast<int>(items->size()) - 1);
  return true;
}

bool CArmyCamp::RaiseLevel() {
  ArmyUnit* u = SelectedUnit();
  if (!u) return false;
  const int slot = u->troopSlot.get();
  Troop& t = *troops[slot];
  if (troop_figure_count(t) != 1 || t.level >= kRaisableLevel) return false;
  if (!is_hero_troop(slot) && !is_mage_troop(slot)) return false;
  // Level 0 is treated as 1, which also keeps the division below from dividing by zero.
  if (t.level == 0) t.level = 1;
  // The raises cost the same, apart from rounding: value 300 at level 1 costs 300 and becomes 600
  // at level 2, where 600 / 2 is 300 again.
  const int32_t cost = t.value.get() / t.level;
  if (gold < cost) return false;
  gold -= cost;
  // The value is stored in 16 bits, so it stops at 65535 instead of wrapping round.
  t.value = static_cast<uint16_t>(std::min<int32_t>(t.value.get() + cost, 0xFFFF));
  ++t.level;
  // The record needs the new level and value because the troop is lost at Close and RestoreRoster
  // rebuilds it from the record.
  u->level = t.level;
  u->value = t.value;
  return true;
}

bool CArmyCamp::Dismiss() {
  ArmyUnit* u = GetRosterUnit(selectedIndex);
  if (!u) return false;
  // Each pass empties slot 0 and moves the rest down, so the loop ends at the first empty slot.
  while (u->items[0] != 0) {
    if (const int id = slot_item(u->items[0])) itemPool.push_back(static_cast<uint16_t>(id));
    std::memmove(u->items, u->items + 1, kArmyUnitItems - 1);
    u->items[kArmyUnitItems - 1] = 0;
  }
  if (Troop* t = unit_troop(*u)) {
    // The refund is the troop's present value and so includes paid level raises.
    gold += t->value.get();
    // Runs over the full strength, not the present figure count, so that no figure entry of the
    // troop stays behind.
    for (int i = 0; i < troop_full_strength(*t); ++i) {
      const int f = troop_member(*t, i);
      if (f < 1 || f >= kFigureSlots) continue;
      figures[f] = nullptr;
      figureMotions[f] = nullptr;
    }
    const int slot = u->troopSlot.get();
    troops[slot] = nullptr;
    troopPaths[slot] = nullptr;
  }
  // Must come after the last use of u, which points into the roster, and before selectedIndex is
  // cleared.
  roster.erase(roster.begin() + selectedIndex);
  dragPoolIndex = selectedIndex = selectedTroop = -1;
  return true;
}

void CampInputScreen::RenameSelected(const char* name) {
  ArmyUnit* u = SelectedUnit();
  if (!u) return;
  Troop& t = *troops[u->troopSlot.get()];
  // The name may be the troop's own (after the naming dialog): copied before either is cleared.
  char kept[sizeof u->name] = {};
  copy_name(kept, sizeof kept, name);
  // The name goes to both places: the troop carries it while the camp is open, and the record
  // brings it back in a later opening.
  copy_name(t.text, sizeof t.text, kept);
  copy_name(u->name, sizeof u->name, kept);
}

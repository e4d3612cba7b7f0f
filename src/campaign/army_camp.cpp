/*
 * Opens the army camp, sells units and items in it and closes it again. Open prepares heap, tables
 * and archive, builds the catalogue and lets Init either revive the kept roster or start empty.
 * Each bought unit exists twice, as a roster record and as a troop in the camp's tables, linked by
 * the record's troop slot. Close writes the roster to the hand-over table and destroys the heap
 * with the troops, so the slots in the kept records mean nothing until RestoreRoster has made new
 * troops.
 */
#include "campaign/army_camp.h"

#include <algorithm>
#include <cstring>

#include "battle/troops/item_table.h"
#include "battle/troops/troop_tables.h"
#include "campaign/roster_handover.h"
#include "data/anim_cache.h"
#include "data/create_troop.h"
#include "data/ghlib.h"
#include "data/level_army.h"
#include "data/level_unload.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"
#include "ui/battle/command_bar.h"

CArmyCamp armyCamp;

namespace {

bool camp_slot(int slot) { return slot >= 0 && slot < kRegimentSlots && troops[slot]; }

// The source is read only within its own size, so it needs no terminator. Clearing the target
// first ends the copy in a zero and removes the rest of a longer earlier name.
void copy_name(char* to, size_t size, const char* from, size_t fromSize) {
  std::memset(to, 0, size);
  std::memcpy(to, from, std::min(strnlen(from, fromSize), size - 1));
}

}  // namespace

CArmyCamp::CArmyCamp() {
  // The base class works through these pointers: Sort reorders this roster and PickPoolItem reads
  // this pool. A copied object would still point into the first one.
  units = &roster;
  items = &itemPool;
  shownGold = &gold;
}

CArmyCamp::~CArmyCamp() {
  release_camp_surfaces(*this);
  clear_own_army();
}

void CArmyCamp::Reset() {
  clear_own_army();
  roster.clear();
  itemPool.clear();
  campSortKind = 0;
  dragMode = 0;
  commandBar.buttonCount = 0;
  gold = 0;
  dragSprite = nullptr;
  EmptyCatalogue();
}

void CArmyCamp::EmptyCatalogue() {
  categoryCount = 0;
  std::memset(categoryNames, 0, sizeof categoryNames);
  for (std::vector<ShopEntry>& list : catalogue) list.clear();
}

bool CampInputScreen::StartScreen() {
  std::fill(std::begin(panelSurface), std::end(panelSurface), nullptr);
  std::fill(std::begin(dragSurface), std::end(dragSurface), nullptr);
  // A heap that already exists is used again. Without one the screen stops here, before the tables
  // and the archive are touched.
  if (!levelHeap) levelHeap = plat::heap_create();
  if (!levelHeap) {
    unload_level();
    return false;
  }
  reset_troop_tables();
  open_lib(&grfmap, "grf.dat", "grf.key", 0);
  std::fill(std::begin(unitmem), std::end(unitmem), LibWindow{});
  campSortKind = 0;
  dragMode = 0;
  commandBar.buttonCount = 0;
  dragSprite = nullptr;
  return true;
}

bool CArmyCamp::Open(int realm, int32_t newGold) {
  if (!StartScreen()) return false;
  EmptyCatalogue();
  BuildCatalogue(realm);
  // Zero is a real budget and replaces the old gold; only negative values keep it.
  if (newGold >= 0) gold = newGold;
  Init();
  return true;
}

void CArmyCamp::Init() {
  // Close sets this mark when it has handed over at least one unit. Without it, units and items
  // left from an earlier opening are dropped.
  if (rosterPresent) {
    RestoreRoster();
  } else {
    roster.clear();
    itemPool.clear();
  }
  selectedIndex = selectedTroop = dragPoolIndex = dragItem = -1;
  create_camp_panels(*this, kTileWidth);
  rosterThumb = 0;
  scrollMomentum = 0;
  DrawLists(CAMP_ALL);
  Draw(CAMP_ALL);
}

void CArmyCamp::RestoreRoster() {
  for (ArmyUnit& u : roster) {
    const int slot = create_troop(u.unitTypeId, CREATE_PICTURE);
    if (!camp_slot(slot)) {
      // The unit keeps its place in the roster although it has no troop, so Close still hands it
      // over.
      u.troopSlot = kArmyUnitAbsent;
      continue;
    }
    Troop& t = *troops[slot];
    u.troopSlot = static_cast<uint16_t>(slot);
    u.alive = t.figureCount;
    u.fullStrength = t.fullStrength;
    t.level = static_cast<uint8_t>(u.level);
    t.initiative = static_cast<uint8_t>(u.initiative);
    // The record holds totals while the troop holds base and bonus apart: a total of 14 on a base
    // of 10 gives a bonus of 4.
    t.meleeBonus = static_cast<uint8_t>(u.meleeTotal - t.melee);
    t.rangedBonus = static_cast<uint8_t>(u.rangedTotal - t.shortRangedValue);
    // A level raised in the camp made the unit worth more than its type.
    if (u.value != 0) t.value = u.value;
    copy_name(t.text, sizeof t.text, u.name, sizeof u.name);
  }
}

void CArmyCamp::Close() {
  release_camp_surfaces(*this);
  const int count = std::min(static_cast<int>(roster.size()), kRosterEntries);
  for (int i = 0; i < count; ++i) {
    const ArmyUnit& u = roster[static_cast<size_t>(i)];
    // Only the first two item slots are handed over, the same two that GiveCarried fills.
    rosterTable[i] = roster_entry(u.unitTypeId, u.items[0], u.items[1]);
  }
  rosterCount = count;
  rosterPresent = count != 0 ? 1 : 0;
  free_unit_graphics();
  close_lib(&grfmap);
  bind_figure_animation_from_archive(-1, -1, nullptr);
  // The tables pointed into the heap that goes now.
  reset_troop_tables();
  plat::heap_destroy(levelHeap);
  // Cleared so that the next StartScreen makes a new heap.
  levelHeap = nullptr;
  commandBar.buttonCount = 0;
}

void reset_army_camp() {
  armyCamp.Reset();
  release_camp_surfaces(armyCamp);
  armyCamp.selectedIndex = armyCamp.selectedTroop = armyCamp.dragPoolIndex = armyCamp.dragItem = -1;
  reset_roster_handover();
  reset_camp_screen_words();
}

void reset_camp_input() { armyCamp.ResetInputWords(); }

// The pointer leads into the vector, so it must not be kept across a purchase or a dismissal.
ArmyUnit* CArmyCamp::GetRosterUnit(int k) {
  return k >= 0 && static_cast<size_t>(k) < roster.size() ? &roster[static_cast<size_t>(k)] : nullptr;
}

void CArmyCamp::Buy(int category, int entry) {
  if (category < 0 || category >= std::min(categoryCount, kCatalogueCategories)) return;
  const std::vector<ShopEntry>& list = catalogue[category];
  if (entry < 0 || static_cast<size_t>(entry) >= list.size()) return;
  const ShopEntry& offer = list[static_cast<size_t>(entry)];
  if (offer.id < 0) {
    // Item offers store the complement of their id, which keeps them apart from unit type 0: item
    // 5 is stored as -6, and ~(-6) is 5 again.
    const int id = ~offer.id;
    if (id < 1 || id >= kItemTypes) return;
    const int price = itemTypes[id].price;
    if (gold < price) return;
    itemPool.push_back(static_cast<uint16_t>(id));
    gold -= price;
    return;
  }
  // Checked before the troop is made, so a refused purchase leaves no troop behind in the tables.
  if (roster.size() >= static_cast<size_t>(kMaxRosterUnits) || gold < offer.price) return;
  const int slot = create_troop(offer.id, CREATE_PICTURE);
  if (!camp_slot(slot)) return;
  const Troop& t = *troops[slot];
  ArmyUnit u{};
  u.troopSlot = static_cast<uint16_t>(slot);
  fill_new_unit(u, t);
  u.value = t.value;
  u.unitTypeId = static_cast<uint16_t>(offer.id);
  copy_name(u.name, sizeof u.name, t.text, sizeof t.text);
  roster.push_back(u);
  gold -= t.value.get();
}

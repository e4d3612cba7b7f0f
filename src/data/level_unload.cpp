/*
 * Ends a battle: the control thread is told to stop, a campaign army takes back its survivors,
 * items and gold, and the level's tables, heap and archives are let go. The army's return reads
 * the troop and figure records, so it must run before the tables are forgotten. It settles the
 * campaign's own units first and the player's other troops second, with one gold total running
 * through both. Whether the heap is destroyed or only forgotten depends on the control thread
 * leaving in time.
 */
#include "data/level_unload.h"

#include <cstring>

#include "base/shared_flags.h"
#include "battle/troops/item_table.h"
#include "battle/troops/item_use.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"
#include "data/anim_cache.h"
#include "data/army_unit.h"
#include "data/battle_pictures.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_army.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "data/unit_type.h"
#include "platform/sys/dialog.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"

namespace {

constexpr int kFiftyGold = 47;
constexpr int kHundredGold = 52;
constexpr int kPowderSack = 61;
constexpr int kMountedMark = 0x08;
constexpr int kHeroGroupClass = 162;
constexpr uint8_t kJoinsArmy = 0x80;

// Callers strip such a troop of its items and empty it, so it cannot go on with the army. Classes
// 'r' to 'u' count only for troops that are not army units yet.
bool bound_to_battle(uint8_t c, bool armyUnit) {
  return c == 'q' || c == 'o' || c == 'p' || (!armyUnit && c >= 'r' && c <= 'u');
}

// Takes the troop's items off: gold becomes gold, powder is dropped, the rest goes to the pool, or
// with `unit` into the unit's free item bytes when the troop may use it.
void take_items(int t, Troop& troop, int32_t* gold, ArmyUnit* unit) {
  for (uint8_t& c : troop.items) {
    if (c == 0) continue;
    // The low seven bits hold the item number plus one, since 0 marks an empty place: byte 62 is
    // item 61, the powder sack. The top bit survives only in `stored`, which goes into the unit's
    // record unchanged.
    const int id = (c & 0x7f) - 1;
    const uint8_t stored = c;
    // Emptied before the item is sorted, so a second call for the same troop cannot hand it out
    // again.
    c = 0;
    if (id == kPowderSack) continue;
    if (id == kFiftyGold || id == kHundredGold) {
      *gold += id == kFiftyGold ? 50 : 100;
      continue;
    }
    uint8_t* free = nullptr;
    // Stops at the unit's first empty item byte. Without a unit the loop does not run and the item
    // goes to the pool.
    for (int i = 0; unit && !free && i < kArmyUnitItems; ++i) free = unit->items[i] == 0 ? &unit->items[i] : nullptr;
    if (free && may_use_item(t, id)) {
      *free = stored;
    } else {
      dataHooks.addPoolItem(id);
    }
  }
}

// Every member counts as fallen and the troop as empty.
void leave_battle(Troop& troop) {
  for (int i = 0; i < troop.fullStrength && i < kMaxTroopFigures; ++i) {
    // A flag other than 0 keeps return_fallen from bringing the member back.
    if (Figure* f = list_figure(troop, i)) f->figureFlags = 1;
  }
  troop.figureCount = 0;
}

// Brings back every fallen member whose flag byte is 0, with full hit points, to the front part of
// the figure list.
void return_fallen(Troop& troop) {
  // The list keeps its living members in the first figureCount entries. With 3 of 5 alive and
  // entry 4 fit to return, entries 4 and 3 change places and the count becomes 4; the search then
  // starts again behind the new front part.
  const int full = troop.fullStrength < kMaxTroopFigures ? troop.fullStrength : kMaxTroopFigures;
  while (troop.figureCount < full) {
    int found = -1;
    for (int j = troop.figureCount; j < full && found < 0; ++j) {
      const Figure* f = list_figure(troop, j);
      if (f && f->figureFlags == 0) found = j;
    }
    if (found < 0) return;
    // Must come before the swap, while `found` still names this member.
    list_figure(troop, found)->hp = static_cast<int16_t>(troop.hitPoints);
    std::swap(troop.figureList[found], troop.figureList[troop.figureCount]);
    troop.figureCount = static_cast<uint8_t>(troop.figureCount + 1);
  }
}

bool mounted_hero(int t, const Troop& troop) {
  const Figure* first = list_figure(troop, 0);
  return troop.fullStrength == 1 && (is_hero_troop(t) || is_mage_troop(t)) && troop.groupClass == kHeroGroupClass &&
         first && (first->figureMarks & kMountedMark);
}

void cap(le16& v, int limit) {
  if (v > limit) v = static_cast<uint16_t>(limit);
}

// The campaign's own units; a removed unit does not advance the index.
void return_army_units(int32_t* gold) {
  for (int k = 0;;) {
    ArmyUnit* u = dataHooks.armyUnit(k);
    if (!u) return;
    Troop* troop = u->troopSlot < kTroopSlots ? troop_at(u->troopSlot) : nullptr;
    // A unit with no troop in this battle keeps its army record unchanged.
    if (!troop) {
      ++k;
      continue;
    }
    const int t = u->troopSlot;
    if (bound_to_battle(troop->troopClass, true)) {
      if (troop->figureCount > 0) take_items(t, *troop, gold, nullptr);
      leave_battle(*troop);
    }
    // Comes before the count is tested and stored, so returned members count as alive and can save
    // a unit that ended the battle empty.
    return_fallen(*troop);
    if (troop->figureCount == 0) {
      dataHooks.removeArmyUnit(k);
      continue;
    }
    // The army stores the type id one below the troop's, 41 for a troop of type 42.
    if (mounted_hero(t, *troop)) u->unitTypeId = static_cast<uint16_t>(troop->unitTypeId - 1);
    u->alive = troop->figureCount;
    u->fullStrength = troop->fullStrength;
    u->experience = troop->experience;
    // take_items fills only bytes that are 0, so old entries left here would block the places for
    // what the troop carries now.
    std::memset(u->items, 0, sizeof u->items);
    take_items(t, *troop, gold, u);
    ++k;
  }
}

void join_army(int t, Troop& troop, int32_t* gold) {
  ArmyUnit u{};
  // The record starts zeroed and its last name byte is left alone, so the name stays terminated
  // however long the text is.
  std::memcpy(u.name, troop.text, sizeof u.name - 1);
  u.alive = troop.figureCount;
  u.fullStrength = troop.fullStrength;
  u.experience = troop.experience;
  u.value = troop.value;
  u.category = static_cast<uint16_t>(dataHooks.troopCategory(t));
  u.level = troop.level;
  u.meleeTotal = static_cast<uint16_t>(troop.melee + troop.meleeBonus);
  u.rangedTotal = static_cast<uint16_t>(troop.shortRangedValue + troop.rangedBonus);
  u.initiative = troop.initiative;
  const bool heroOrMage = troop.fullStrength == 1 && (is_hero_troop(t) || is_mage_troop(t));
  u.unitTypeId = static_cast<uint16_t>(troop.unitTypeId - (heroOrMage && troop.groupClass == kHeroGroupClass ? 1 : 0));
  u.side = troop.side;
  take_items(t, troop, gold, &u);
  // The limits apply to the finished totals, bonuses included, just before the record is handed
  // over.
  cap(u.meleeTotal, kArmyMeleeCap);
  cap(u.rangedTotal, kArmyRangedCap);
  cap(u.initiative, kArmyInitiativeCap);
  cap(u.level, kArmyLevelCap);
  dataHooks.appendArmyUnit(&u);
}

void return_player_troops(int32_t* gold) {
  for (int t = 0; t < kRegimentSlots; ++t) {
    Troop* troop = troops[t];
    // Troops with an armyUnitRef from kArmyTroopBase up are passed over, so this pass cannot
    // append them as new units.
    if (!troop || troop->figureCount == 0 || troop->armyUnitRef >= kArmyTroopBase) continue;
    // Ownership is enough for a battle-bound troop to give up its items; joining the army also
    // needs flag 0x80, tested again below.
    if (!dataHooks.ownsTroopById(1, t) && !(troop->troopFlags & kJoinsArmy)) continue;
    if (bound_to_battle(troop->troopClass, false)) {
      take_items(t, *troop, gold, nullptr);
      leave_battle(*troop);
    }
    if (troop->figureCount > 0 && (troop->troopFlags & kJoinsArmy)) join_army(t, *troop, gold);
  }
}

// Waits for the control thread to leave the tables; false when it did not in time.
bool control_thread_left() {
  controlFlags.fetch_or(CF_STOP_BATTLE);
  // Both results are taken before they are combined, so the second wait runs even when the first
  // has timed out. Together they can last 50 seconds.
  const bool passEnded = wait_for_flags(controlFlags, CF_CONTROL_PASS, kUnloadWaitHundredths, 1);
  const bool ordersEnded = wait_for_flags(controlFlags, CF_BUSY, kUnloadWaitHundredths, 1);
  return passEnded && ordersEnded;
}

void forget_level_tables() {
  dataHooks.clearEventScripts();
  reset_troop_tables();
  free_unit_graphics();
  // These arrays live on the level heap, so they are only forgotten here; the heap releases them
  // in one go.
  mapCells = nullptr;
  cellAreas = nullptr;
  complexes = nullptr;
  complexCount = 0;
  mapObjects = nullptr;
  mapObjectCount = mapObjectCapacity = 0;
  reset_level_graphics();
  reset_anim_cache();
}

void forget_work_maps() {
  pathDistanceMap = nullptr;
  pathBackDirs = nullptr;
  pathVisitMap = nullptr;
  pathMarks = nullptr;
  visibilityMaps[0] = visibilityMaps[1] = nullptr;
  reset_battle_pictures();
  // Goes to 0 together with the map pointers, because other code takes this count as the size of
  // the maps.
  workMapCells = 0;
}

void restore_menu_colours() {
  GHLibClass* menu = open_lib(&menuLib, "menu.dat", "menu.key", 1);
  const uint64_t offset = (renderFlags.load() & RF_565) ? kColourBlockOffset565 : kColourBlockOffset555;
  // The whole colour block must lie inside the archive's data; otherwise the present colours stay.
  if (menu && menu->dataView && static_cast<uint64_t>(menu->dataSize) >= offset + kPaletteBanksBytes) {
    std::memcpy(paletteBanks, menu->dataView + offset, kPaletteBanksBytes);
  }
}

}  // namespace

void return_campaign_army() {
  if (!dataHooks.campaignActive() || !dataHooks.hasActiveArmy()) return;
  int32_t gold = dataHooks.armyGold();
  return_army_units(&gold);
  return_player_troops(&gold);
  // The loot is added once, on top of the army's old gold and what both passes collected.
  dataHooks.setArmyGold(gold + dataHooks.lootGold());
}

int unload_level() {
  controlFlags.fetch_or(CF_STOP_BATTLE);
  dataHooks.destroyFrontWindow();
  return_campaign_army();
  const bool safe = control_thread_left();
  dataHooks.stopAllSamples();
  forget_level_tables();
  reset_level_tables();
  if (levelHeap && !safe) {
    plat::OutputDebugString("unload_level: control thread still busy, level heap left alive\n");
  } else if (levelHeap) {
    plat::heap_destroy(levelHeap);
  }
  // Dropped in either case, so a later load cannot destroy this heap a second time.
  levelHeap = nullptr;
  forget_work_maps();
  close_lib(&grfmap);
  close_lib(&artLib);
  close_lib(&sfxLib);
  dataHooks.releaseMapSurfaces();
  restore_menu_colours();
  inputEvent = 0;
  return 1;
}

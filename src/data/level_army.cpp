/*
 * Turns the player's army into troops of the level. add_player_army chooses the source: the bought
 * list outside a campaign, the active army inside one. Either way each unit goes through
 * create_troop, receives a deployment cell from place_army_troop and is marked as waiting off the
 * map. The map has to be loaded before this, because the cell search needs its size and its
 * occupancy.
 */
#include "data/level_army.h"

#include <algorithm>
#include <cstring>

#include "base/error_report.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_tables.h"
#include "data/army_unit.h"
#include "data/create_troop.h"
#include "data/hooks.h"
#include "data/level_tables.h"

namespace {

constexpr int kMageClass = 36;
constexpr int kMageKind = 34;

void store_cell(Troop& t, int col, int row) {
  t.deployCol = static_cast<uint16_t>(col);
  t.deployRow = static_cast<uint16_t>(row);
}

// Marks the troop as waiting for deployment, its figures standing still.
void wait_off_map(Troop& t) {
  for (int i = 0; i < t.fullStrength && i < kMaxTroopFigures; ++i) {
    if (Figure* f = list_figure(t, i)) f->animKind = 0;
  }
  t.mapFlags = 1;
}

// Clears the whole field first and copies at most its size less one, so the text always ends with
// a NUL and keeps no rest of a longer name.
void copy_name(Troop& t, const char* name) {
  std::memset(t.text, 0, sizeof t.text);
  std::memcpy(t.text, name, strnlen(name, sizeof t.text - 1));
}

// Spreads up to 80 progress points over the units in 1/256 steps (20480 = 80 x 256). With 3 units
// the step is 6826, which adds 26, 27 and 26 points, 79 in all. With no units the step is 0, which
// avoids a division by zero.
class ProgressSteps {
 public:
  explicit ProgressSteps(int units) : step_(units > 0 ? 20480 / units : 0) {}
  void unit_done() {
    for (counter_ += step_; counter_ >= 256; counter_ -= 256) loadProgress += 1;
  }

 private:
  int step_;
  int counter_ = 0;
};

void add_bought_army() {
  const int count = dataHooks.ownArmyCount();
  ProgressSteps progress(count);
  for (int k = 0; k < count; ++k) {
    const uint32_t entry = dataHooks.ownArmyEntry(k);
    // The entry packs type and items: 0x05030012 is unit type 0x12 with item 3 in the first slot
    // and item 5 in the second.
    const int slot = create_troop(static_cast<int>(entry & 0xffff), 2);
    Troop* t = troop_at(slot);
    if (t && slot < kRegimentSlots) {
      place_army_troop(slot);
      if (const ArmyUnit* roster = dataHooks.rosterUnit(k)) copy_name(*t, roster->name);
      wait_off_map(*t);
      t->items[0] = static_cast<uint8_t>(entry >> 16);
      t->items[1] = static_cast<uint8_t>(entry >> 24);
    }
    progress.unit_done();
  }
  // The list is used up here, so another level load does not add the same units again.
  dataHooks.clearOwnArmy();
}

void cap_unit(ArmyUnit& u) {
  u.meleeTotal = std::min<uint16_t>(u.meleeTotal, kArmyMeleeCap);
  u.rangedTotal = std::min<uint16_t>(u.rangedTotal, kArmyRangedCap);
  u.initiative = std::min<uint16_t>(u.initiative, kArmyInitiativeCap);
  u.level = std::min<uint16_t>(u.level, kArmyLevelCap);
}

void add_campaign_unit(ArmyUnit& u, int k) {
  // A unit below half strength stays at home: of 10 figures at least 5 must live. The half rounds
  // down, so 2 of 5 are enough. Single figures and new records (full strength 0) skip the test.
  if (u.fullStrength > 1 && u.alive < u.fullStrength / 2) {
    u.troopSlot = kArmyUnitAbsent;
    return;
  }
  const int slot = create_troop(u.unitTypeId, 2);
  Troop* tp = slot < kRegimentSlots ? troop_at(slot) : nullptr;
  if (!tp) {
    u.troopSlot = kArmyUnitAbsent;
    return;
  }
  Troop& t = *tp;
  u.troopSlot = static_cast<uint16_t>(slot);
  t.armyUnitRef = static_cast<uint16_t>(k + kArmyTroopBase);
  copy_name(t, u.name);
  std::memcpy(t.items, u.items, sizeof t.items);
  t.experience = u.experience;
  // Full strength 0 marks a record that was never filled. It must be filled before the caps and
  // the figure count below read it.
  if (u.fullStrength == 0) fill_new_unit(u, t);
  if (u.fullStrength > 1 && u.fearless) {
    t.morale = 0;
    t.chargeThreshold = 0;
    t.unitValues377[2] = 1;  // +381: fearless
  }
  cap_unit(u);
  t.figureCount = u.alive;
  // Only a troop with bit 0 of moveFlags may have more figures than its full strength; for others
  // the army's record is corrected too.
  if (t.figureCount > t.fullStrength && !(t.moveFlags & 1)) {
    t.figureCount = t.fullStrength;
    u.alive = t.fullStrength;
  }
  // The figure list holds 20 members, whatever the unit says.
  t.figureCount = std::min<uint8_t>(t.figureCount, kMaxTroopFigures);
  t.initiative = static_cast<uint8_t>(u.initiative);
  t.level = static_cast<uint8_t>(u.level);
  // The army keeps totals, the troop a base and a bonus: a total of 42 over a base of 30 gives a
  // bonus of 12. fill_new_unit does the reverse sum.
  t.meleeBonus = static_cast<uint8_t>(u.meleeTotal - t.melee);
  t.rangedBonus = static_cast<uint8_t>(u.rangedTotal - t.shortRangedValue);
  if (t.fullStrength == 1 && t.magic && (t.troopClass == kMageClass || t.unitKind == kMageKind) && u.level > 0) {
    // Level 1 keeps the base magic and each further level adds one, so magic 1 at level 3 becomes
    // 3.
    t.magic = static_cast<uint8_t>(t.magic + u.level - 1);
    t.abilityPoints = static_cast<uint8_t>(get_hero_magic_points(slot));
  } else {
    t.magic = 0;
  }
  place_army_troop(slot);
  t.controller = 1;
  t.owner = 0;
  // Hostility is stored per direction, so peace takes both calls.
  dataHooks.clearHostility(1, t.side);
  dataHooks.clearHostility(t.side, 1);
  wait_off_map(t);
}

void add_campaign_army() {
  int count = 0;
  while (dataHooks.armyUnit(count)) ++count;
  ProgressSteps progress(count);
  for (int k = 0; k < count; ++k) {
    if (ArmyUnit* u = dataHooks.armyUnit(k)) add_campaign_unit(*u, k);
    progress.unit_done();
  }
}

}  // namespace

bool place_army_troop(int troop) {
  Troop* t = troop_at(troop);
  if (!t || mapWidth <= 0 || mapHeight <= 0) return false;
  for (int i = 0; i < kRandomPlacementTries; ++i) {
    const int col = dataHooks.random() % mapWidth, row = dataHooks.random() % mapHeight;
    if (can_place_troop_at(troop, col, row)) {
      store_cell(*t, col, row);
      return true;
    }
  }
  // The scan runs row by row, so a nearly full map cannot fail through unlucky random tries alone.
  for (int row = 0; row < mapHeight; ++row) {
    for (int col = 0; col < mapWidth; ++col) {
      if (can_place_troop_at(troop, col, row)) {
        store_cell(*t, col, row);
        return true;
      }
    }
  }
  report_error(0, ERROR_KIND_OWN, "Kein Platz fuer die Truppe", t->text);
  return false;
}

int get_hero_magic_points(int troop) {
  switch (dataHooks.heroMagicLevel(troop)) {
    case 1: return 25;
    case 2: return 35;
    case 3: return 50;
    default: return 0;
  }
}

void add_player_army() {
  if (!dataHooks.campaignActive()) {
    if (dataHooks.ownArmyCount() > 0) add_bought_army();
  } else if (dataHooks.hasActiveArmy()) {
    add_campaign_army();
  }
}

void fill_new_unit(ArmyUnit& u, const Troop& t) {
  u.alive = t.figureCount;
  u.fullStrength = t.fullStrength;
  u.meleeTotal = static_cast<uint16_t>(t.melee + t.meleeBonus);
  u.rangedTotal = static_cast<uint16_t>(t.shortRangedValue + t.rangedBonus);
  u.initiative = t.initiative;
  u.level = t.level;
}

/*
 * Loads a range of troop slots against their unit types under the world lock, with one animation
 * buffer and one figure buffer reused for the whole range. For each troop the level's record is
 * set aside, the unit type is read into the slot and the level's own values are put back. Then the
 * members get their figures, the troop is shifted to its deployment cell, and its graphics,
 * animations and start values follow.
 */
#include "data/level_units.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/world_lock.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/shift_figures.h"
#include "battle/troops/troop_tables.h"
#include "data/anim_cache.h"
#include "data/hooks.h"
#include "data/troop_start_values.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"

namespace {

constexpr double kMegabyte = 1048576.0;

void progress_line(const char* format, int slot, const Troop& t, double mb, int mode) {
  // One byte longer than the field and zeroed, so the name ends in a zero even when it fills the
  // field.
  char name[sizeof t.name + 1] = {};
  std::memcpy(name, t.name, sizeof t.name);
  char line[256];
  // Every format must take a double, an int, a string and a double in this order; one that stops
  // after the name leaves mb unused.
  std::snprintf(line, sizeof line, format, unitGraphicsBytes / kMegabyte, slot, name, mb);
  dataHooks.showLoadProgress(line, mode);
}

// What the level keeps of its own troop record.
void put_back_level_values(Troop& t, const Troop& level) {
  t.deployCol = level.deployCol;
  t.deployRow = level.deployRow;
  t.facing = level.facing;
  t.allowedFormations = level.allowedFormations;
  t.formation = level.formation;
  t.hasEventCode = level.hasEventCode;
  t.eventCode = level.eventCode;
  t.eventCodeSize = level.eventCodeSize;
  t.aiStance = level.aiStance;
  t.reserved345 = level.reserved345;
  t.items[0] = level.items[0];
  t.meleeBonus = level.meleeBonus;
  t.initiative = level.initiative;
  t.magic = level.magic;
  t.level = level.level;
  // Only bit 0x80 comes from the level: type flags 0x05 and level flags 0x82 give 0x85.
  t.troopFlags = static_cast<uint8_t>((t.troopFlags & ~0x80) | (level.troopFlags & 0x80));
  t.side = level.side;
  std::memcpy(t.text, level.text, sizeof t.text);
  std::memcpy(t.figureList, level.figureList, sizeof t.figureList);
}

// Member e's figure from the unit type's figure slot: the level's figure keeps its place, a member
// the level did not give gets a new figure.
void place_member(Troop& t, int slot, int e, const uint8_t* unitSlot) {
  const bool heroSlot = unitSlot[0] == kHeroClassLetter;
  int num = t.figureList[e];
  if (num > 0 && num < kFigureSlots && figures[num]) {
    Figure& f = *figures[num];
    const int16_t col = f.col, row = f.row;
    const uint8_t facing = f.facing;
    // The size follows the record the level allocated, not the unit type's class letter, so a hero
    // slot is cut to fit a plain figure.
    std::memcpy(&f, unitSlot, figure_record_size(num) == kHeroFigureBytes ? kHeroFigureBytes : kFigureBytes);
    if (f.classLetter == 255 || f.classLetter == 254) {
      t.moveFlags |= 1;
    } else {
      // The copy has overwritten the place, so it is restored and the cell worked out again: row
      // 3, column 5 on a map 100 wide is cell 305.
      f.col = col;
      f.row = row;
      f.facing = facing;
      f.cell = row * mapWidth + col;
    }
  } else {
    num = first_free_figure_number();
    // Number 0 means that no figure is free; the member's list entry then stays as it was.
    if (!num || !alloc_figure(num, heroSlot)) return;
    std::memcpy(figures[num], unitSlot, heroSlot ? kHeroFigureBytes : kFigureBytes);
    t.figureList[e] = static_cast<uint16_t>(num);
  }
  Figure& f = *figures[num];
  f.troop = static_cast<int16_t>(slot);
  f.pixelX = 0;
  f.pixelY = 0;
}

void load_troop(int slot, uint8_t* anims, uint8_t* figureSlots) {
  Troop& t = *troops[slot];
  progress_line("%3.3f %d %s   laden 0.0MB..........", slot, t, 0, -1);
  // Taken before the unit type is read, because that read writes into t itself.
  Troop level = t;
  strip_text_quotes(level.name, sizeof level.name);
  strip_text_quotes(level.text, sizeof level.text);
  read_unit_type(slot, t.unitTypeId, &t, anims, figureSlots, UNIT_READ_TEMPLATE | UNIT_READ_GRAPHICS);
  put_back_level_values(t, level);
  for (int e = 0; e < t.figureCount && e < kMaxTroopFigures; ++e)
    place_member(t, slot, e, figureSlots + e * kHeroFigureBytes);
  shift_troop_figures(slot, t.deployCol, t.deployRow);
  map_unit_graphics(&t, slot, anims);
  progress_line("%3.3f %d %s   laden %fMB", slot, t, unitmem[slot].size / kMegabyte, -1);
  bind_troop_animations(slot, anims);
  if (t.subClass == 0) t.subClass = 254;
  t.sightCountdown = 0;
  finish_troop_values(slot);
  progress_line("%3.3f %d %s geladen %fMB", slot, t, unitmem[slot].size / kMegabyte, 0);
}

}  // namespace

void load_unit_graphics(int first, int last) {
  WorldLockGuard lock(worldLock);
  char line[64];
  std::snprintf(line, sizeof line, "%d %d", first, last);
  dataHooks.showLoadProgress(line, 0);
  // Progress is counted in 1/256 points: a span of 200 slots gives a step of 128, so every second
  // loaded slot advances the bar by one point. Slots passed over add nothing.
  const int step = last == first ? 100 : 25600 / (last - first);
  int counter = 0;
  std::vector<uint8_t> anims(kAnimBufferBytes);
  std::vector<uint8_t> figureSlots(kFigureSlotBufferBytes);
  for (int slot = first; slot <= last; ++slot) {
    if (slot < 0 || slot >= kTroopSlots || !troops[slot]) continue;
    load_troop(slot, anims.data(), figureSlots.data());
    for (counter += step; counter >= 256; counter -= 256) dataHooks.advanceLoadProgress(1);
  }
}

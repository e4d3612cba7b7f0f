/*
 * Brings creatures and spirit troops onto the map. A summoning circle is an effect slot that
 * waits, then counts through its steps in tick_summon_circle and calls up a creature on the way. A
 * spirit troop uses no effect slot: summon_spirit_troop finds free troop and figure records, fills
 * them at once and, in a network game, sends the outcome as a SpiritMessage.
 * build_spirit_troop_from_host repeats that outcome from the message with the same helpers,
 * start_spirit_record and place_spirit.
 */
#include "battle/control/summon_circle.h"

#include <cstring>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/summon_creature.h"
#include "battle/control/troop_ai.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindCircle = 34;
constexpr int kCircleWait = 1200;
constexpr int kCircleSummonAt = 5;
constexpr int kCircleEndAt = 12;
constexpr int kCircleCount = 5;
constexpr int kCirclePictures = 2055;
constexpr int kCircleUnit = 111;
constexpr int kCirclePortrait = 21;

constexpr char kSpiritName[] = "Geist";
constexpr int kSpiritSide = 4;
constexpr int kSpiritHp = 1000;
constexpr int kSpiritMoveSpeed = 200;
constexpr int kSpiritAiMode = 153;
constexpr uint8_t kSpiritFigureFlag = 0x40;
constexpr int kLastFigure = 3999;
constexpr int kLargestRadius = 13;

// A troop slot that a new troop may take: no record, or one whose byte after the unit type and
// whose full figure count are both 0.
bool troop_slot_free(int s) { return !troops[s] || (troops[s]->subClass == 0 && troops[s]->fullStrength == 0); }

int free_troop_slot() {
  for (int s = 0; s < kRegimentSlots; ++s)
    if (troop_slot_free(s)) return s;
  return -1;
}

int free_figure_slot() {
  // Starts at 1 because 0 in a cell's figure slots means an empty place.
  for (int f = 1; f <= kLastFigure; ++f)
    if (!figures[f] || figures[f]->anims[0].value() == 0) return f;
  return -1;
}

// The cell must be on the map, as the index is not checked here; summon_spirit_troop tests that
// first.
bool cell_empty(int col, int row) {
  const MapCell& c = mapCells[row * mapWidth + col];
  for (int f : c.figureSlots)
    if (f != 0) return false;
  return true;
}

// Clears the slot's record (allocating it when there is none) and gives it the spirit troop's
// values, with the caster's controller and owner.
Troop* start_spirit_record(int slot, int caster) {
  if (!troops[slot] && !alloc_troop(slot)) return nullptr;
  Troop& t = *troops[slot];
  // Wipes the whole record, so with a caster that has none `controller` and `owner` stay 0.
  std::memset(&t, 0, sizeof t);
  std::memcpy(t.name, kSpiritName, sizeof kSpiritName);
  std::memcpy(t.text, kSpiritName, sizeof kSpiritName);
  t.unitKind = 255;
  t.troopClass = 255;
  // Being nonzero, this also marks the slot as taken for troop_slot_free, even if no figure finds
  // a place later.
  t.subClass = 255;
  t.speed = 24;
  t.speed2 = 30;
  t.speedPercent = kSpiritMoveSpeed;
  t.side = kSpiritSide;
  t.state = B_NIX;
  t.hitPoints = kSpiritHp;
  t.value = 0;
  if (const Troop* c = troop_at(caster)) {
    t.controller = c->controller;
    t.owner = c->owner;
  }
  t.aiStance = kSpiritAiMode;
  return &t;
}

// Puts figure `f` into the first free slot of the cell as member `member`; false when the cell
// has no free slot or the record cannot be made.
bool place_spirit(Troop& t, int troop, int member, int f, int col, int row, int letter) {
  MapCell& c = mapCells[row * mapWidth + col];
  int free = -1;
  for (int i = 0; i < kCellFigureSlots && free < 0; ++i)
    if (c.figureSlots[i] == 0) free = i;
  // Both refusals come before any write to the cell or the troop.
  if (free < 0 || (!figures[f] && !alloc_figure(f, 0))) return false;
  Figure& g = *figures[f];
  g.classLetter = static_cast<uint8_t>(letter);
  // A nonzero first entry is what keeps free_figure_slot from handing out this figure again.
  for (Addr32& a : g.anims) a.raw = 1;
  g.figureFlags |= kSpiritFigureFlag;
  g.troop = i16(troop);
  g.hp = kSpiritHp;
  g.col = i16(col);
  g.row = i16(row);
  g.cell = row * mapWidth + col;
  c.figureSlots[free] = static_cast<uint16_t>(f);
  t.figureList[member] = static_cast<uint16_t>(f);
  return true;
}

void set_figure_counts(Troop& t, int n) {
  t.figureCount = static_cast<uint8_t>(n);
  t.fullStrength = static_cast<uint8_t>(n);
}

}  // namespace

int create_summon_circle(int caster, int col, int row, int) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(caster);
  s.distX = i16(col);
  s.distY = i16(row);
  s.step = 0;
  s.length = 0;
  s.launchHeight = kCircleCount;
  s.picture = kCirclePictures;
  s.startHeight = kCircleWait;
  if (!claimEffectObject(slot, col, row) || s.accumulator < 1) {
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindCircle);
  return slot;
}

void tick_summon_circle(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  if (s.startHeight > 0) {
    // The wait of 1200 falls by 4 per tick, so it lasts 300 ticks; a pass with no ticks still
    // takes off 5.
    s.startHeight = i16(s.startHeight - (ticks < 1 ? 5 : 4 * ticks));
    return;
  }
  s.step = i16(s.step + ticks);
  // Every 10 ticks make one step. `length` reaches 5 after 50 ticks, the creature is called with
  // the step at 60, and the slot ends at 120.
  while (s.step > 9) {
    s.step = i16(s.step - 10);
    if (s.length == kCircleSummonAt) {
      const Troop* caster = troop_at(s.owner);
      const int side = caster ? caster->side : 0;
      // When the call leaves kSummonNoRoom in `length`, the break skips the increment, so the end
      // test below sees that value unchanged.
      if (summon_creature_as(slot, kCircleUnit, side, kCirclePortrait) && s.length == kSummonNoRoom) break;
    }
    s.length = i16(s.length + 1);
  }
  if (s.length >= kCircleEndAt) {
    release_effect_object(slot);
    free_effect_slot(slot);
  }
}

int summon_spirit_troop(int caster, int col, int row, int n) {
  if (!decides_summons() || !mapCells) return -1;
  const int slot = free_troop_slot();
  if (slot < 0) return -1;
  Troop* t = start_spirit_record(slot, caster);
  if (!t) return -1;
  // A negative n asks for the variant letter, with -n as the number of figures.
  const int letter = n < 0 ? kSpiritVariantLetter : kSpiritClassLetter;
  const int wanted = n < 0 ? -n : n;
  SpiritMessage m;
  m.troop = slot;
  m.caster = caster;
  int placed = 0;
  for (int k = 0; k < wanted && placed < kSpiritFigures; ++k) {
    const int f = free_figure_slot();
    if (f < 0) continue;
    // One random cell is tried per radius, in a square that widens: radius 3 gives offsets -1..2.
    // A figure that finds no empty cell in 13 tries is left out, so fewer than `wanted` may be
    // placed.
    for (int radius = 1; radius <= kLargestRadius; ++radius) {
      const int c = col + effect_rand() % (radius + 1) - radius / 2;
      const int r = row + effect_rand() % (radius + 1) - radius / 2;
      if (!effect_cell_on_map({c, r}) || !cell_empty(c, r)) continue;
      if (!place_spirit(*t, slot, placed, f, c, r, letter)) break;
      m.cols[placed] = c;
      m.rows[placed] = r;
      m.figures[placed] = f;
      ++placed;
      break;
    }
  }
  set_figure_counts(*t, placed);
  // The sign tells build_spirit_troop_from_host which letter to use.
  m.count = n < 0 ? -placed : placed;
  if (controlHooks.networkGame()) send_summon_ghost(m);
  return slot;
}

void summon_spirit_troop_at_cell(int caster, int cell, int n) {
  // The width test also guards the division. With a width of 100, cell 1234 is column 34, row 12.
  if (mapWidth <= 0 || cell < 0 || cell >= mapCellCount) return;
  summon_spirit_troop(caster, cell % mapWidth, cell / mapWidth, n);
}

bool build_spirit_troop_from_host(const SpiritMessage& m) {
  // The checks come before the first write, so a message they refuse changes nothing; this one
  // also bounds the index into the message's arrays.
  if (m.count < -kSpiritFigures || m.count > kSpiritFigures) return false;
  const int n = m.count < 0 ? -m.count : m.count;
  if (m.troop < 0 || m.troop >= kRegimentSlots || !mapCells) return false;
  // The host took free slots; one that holds a troop or a figure here is refused, not overwritten.
  if (!troop_slot_free(m.troop)) return false;
  for (int i = 0; i < n; ++i) {
    const int f = m.figures[i];
    if (f < 1 || f > kLastFigure || (figures[f] && figures[f]->anims[0].value() != 0)) return false;
  }
  Troop* t = start_spirit_record(m.troop, m.caster);
  if (!t) return false;
  const int letter = m.count < 0 ? kSpiritVariantLetter : kSpiritClassLetter;
  int placed = 0;
  for (int i = 0; i < n; ++i) {
    // Members stay packed: a skipped cell does not use up a member number.
    if (!effect_cell_on_map({m.cols[i], m.rows[i]})) continue;
    if (place_spirit(*t, m.troop, placed, m.figures[i], m.cols[i], m.rows[i], letter)) ++placed;
  }
  set_figure_counts(*t, placed);
  return true;
}

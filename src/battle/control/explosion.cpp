/*
 * Plays impact animations in effect slots and turns them into damage. `spawn_animation_effect`
 * only fills a slot; `tick_animation_effect` advances it and halfway through calls `blast_area`,
 * which walks the rings and hands their cells to `blast_cell`. That reads strength and owner from
 * the slot, so the slot has to stay claimed until the blast is over. A powder sack that goes off
 * passes through `explode_at_hex`, which starts another animation with a later blast of its own,
 * so a chain of sacks spreads over time instead of recursing.
 */
#include "battle/control/explosion.h"

#include "battle/control/effect_types.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/cell_marks.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kFrames = 12;
constexpr int kFrameTicks = 8;
constexpr int kSplashVariantA = 10;
constexpr int kSplashVariantB = 11;
constexpr int kRevealFrame = 2;
constexpr int kRevealRadius = 5;
constexpr int kSizePerRing = 83;
constexpr int kShotSoundKind = 7;

int roll(int n) { return troopsHooks.random() % n; }
bool odd(int v) { return v & 1; }

// The cell under an animation's point, as the frame steps find it.
void point_cell(const EffectSlot& s, int* col, int* row) {
  const int band = s.y / kRowPixelHeight;
  *row = band - 7;
  *col = (s.x + (odd(band) ? 0 : 21)) / kCellPixelWidth - 7;
}

void hit_figure(int actor, int figure, int ring, int strength) {
  const Figure* f = figure_at(figure);
  if (!f) return;
  // A sack goes off for certain on rings 0 and 1 and one time in ring + 1 farther out, so 1 in 4
  // on ring 3. Its explosion already kills the figure, hence the return before the ordinary
  // damage.
  const int sack = carried_powder_sack(f->troop);
  if (sack >= 0 && (ring <= 1 || roll(ring + 1) == 0)) {
    explode_carried_sack(actor, f->troop, sack, figure);
    return;
  }
  if (damage_figure(actor, figure, 2 * strength) <= 0) kill_figure(actor, figure, -1);
}

// Every birds' resting place on the cell sends its flock off to a random cell.
void raise_birds(int actor, int col, int row) {
  // Each pass removes the object it found, so the next search finds another; the guard ends the
  // loop after as many passes as there can be objects.
  for (int guard = 0; guard < mapObjectCapacity; ++guard) {
    const int index = find_map_object(kBirdsRestObject, col, row);
    if (index < 0) return;
    const int count = 4 + roll(5);
    const int toCol = mapWidth > 1 ? 1 + roll(mapWidth - 1) : 0;
    const int toRow = mapHeight > 1 ? 1 + roll(mapHeight - 1) : 0;
    controlHooks.launchBirds(actor, col, row, count, toCol, toRow);
    remove_map_object(col, row, index, kRemoveByIndex);
  }
}

}  // namespace

void spawn_animation_effect(int owner, int x, int y, int variant, int strength, int size, int sound) {
  const int r = y / kRowPixelHeight - 7;
  const int c = (x - (odd(r) ? 21 : 0)) / kCellPixelWidth - 7;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return;
  const MapCell* under = map_cell_at(c, r);
  if (variant >= 1 && variant <= 14 && under && under->terrain >= 10 && under->terrain <= 13)
    variant = roll(2) ? kSplashVariantB : kSplashVariantA;
  EffectSlot& s = effectSlots[slot];
  s.step = i16(strength);
  s.length = i16(size);
  // The code counts downward from here: variant 10 starts at -121 and its twelfth frame is -132.
  s.picture = variant >= 0 ? -(kFrames * variant + 1) : variant;
  s.launchHeight = kFrames;
  s.signY = 0;
  s.signX = 0;
  s.x = i16(x);
  s.y = i16(y);
  s.owner = i16(owner);
  const bool splash = variant == kSplashVariantA || variant == kSplashVariantB;
  s.arcA = i16(splash ? 256 : 0);
  s.arcB = i16(splash ? 180 : roll(360));
  const int band = (y + kRowPixelHeight) / kRowPixelHeight;
  s.distX = i16((odd(band) ? x + 13 : x - 8) / kCellPixelWidth - 7);
  s.distY = i16(band - 8);
  const int col = s.distX, row = s.distY;
  set_effect_slot_kind(slot, kEffectAnimation);
  if (sound != 0) troopsHooks.playEventSound(col, row, row * mapWidth + col, kShotSoundKind, owner, sound, 1);
}

void tick_animation_effect(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.signX = i16(s.signX + ticks);
  // A long tick is worked off frame by frame, so that a 12-frame animation misses neither its
  // reveal nor its blast; the remainder stays in `signX`.
  while (s.signX >= kFrameTicks) {
    s.signX = i16(s.signX - kFrameTicks);
    const int by = s.launchHeight > 20 ? 2 : 1;
    s.picture = s.picture < 0 ? s.picture - by : s.picture + by;
    s.signY = i16(s.signY + by);
    if (s.signY >= s.launchHeight) {
      free_effect_slot(slot);
      return;
    }
    int c = 0, r = 0;
    point_cell(s, &c, &r);
    if (s.signY == kRevealFrame) mark_cells(0, c, r, MARK_REVEAL, kRevealRadius);
    if (s.signY == s.launchHeight / 2) blast_area(c, r, s.length / kSizePerRing, slot);
  }
}

void blast_area(int col, int row, int rings, int slot) {
  blast_cell(col, row, 0, slot);
  // Ring i starts i steps out in a random direction j, then walks six sides of i steps, turning at
  // each corner: ring 2 covers 12 cells. The random start changes only the order in which the
  // cells are hit.
  for (int i = 1; i < rings; ++i) {
    const int j = roll(6);
    int c = col, r = row;
    for (int k = 0; k < i; ++k) hex_step(&c, &r, j);
    for (int side = 0; side < 6; ++side) {
      const int dir = (j + 2 + side) % 6;
      for (int k = 0; k < i; ++k) {
        blast_cell(c, r, i, slot);
        hex_step(&c, &r, dir);
      }
    }
  }
}

void blast_cell(int col, int row, int ring, int slot) {
  const MapCell* cell = map_cell_at(col, row);
  if (!cell || slot < 0 || slot >= kEffectSlots) return;
  const EffectSlot& s = effectSlots[slot];
  const int actor = s.owner;
  // A slot strength of 6 gives 6, 4, 3, 2, 1 and 1 on rings 0 to 5. Where the result falls below 1
  // the cell is left alone, sacks and birds included.
  const int strength = ring == 0 ? s.step : ring == 1 ? 2 * s.step / 3 : s.step / ring;
  if (strength < 1) return;
  // Hits can kill figures, which may change the cell's slots, so the list is copied before the
  // first hit.
  int standing[kCellFigureSlots];
  for (int i = 0; i < kCellFigureSlots; ++i) standing[i] = cell->figureSlots[i];
  for (int figure : standing) hit_figure(actor, figure, ring, strength);
  const int index = row * mapWidth + col;
  if (ring <= 1) {
    damage_complex(actor, strength, col, row, index);
    damage_cell_objects(actor, index, strength);
  } else if (ring <= 4) {
    // Objects on rings 2 to 4 take a reduced hit of at least 1, while complexes are hit on rings 0
    // and 1 only.
    damage_cell_objects(actor, index, strength / 8 + 1);
  }
  detonate_powder_sacks(col, row, ring);
  raise_birds(actor, col, row);
}

void detonate_powder_sacks(int col, int row, int chance) {
  int steps = 0;
  // Removing a sack alters the cell's object chain, so the search starts again from its head.
  // `steps` keeps counting across restarts and bounds the whole search.
  for (const MapCell* cell = map_cell_at(col, row); cell && steps < mapObjectCapacity; ++steps) {
    int index = cell->firstObject;
    bool restarted = false;
    for (; index > 0 && index < mapObjectCount && steps < mapObjectCapacity; ++steps) {
      const MapObject& o = mapObjects[index];
      if (o.type == kArtefactObject && o.graphicId == kPowderSackGraphic && (chance <= 1 || roll(chance + 1) == 0)) {
        explode_at_hex(col, row);
        remove_map_object(col, row, index, kRemoveByIndex);
        restarted = true;
        break;
      }
      index = o.next;
    }
    if (!restarted) return;
  }
}

void explode_at_hex(int col, int row) {
  if (!map_cell_at(col, row)) return;
  const int index = row * mapWidth + col;
  referee.HandleEvent(RE_EXPLOSION, -1, cellAreas ? static_cast<int>(cellAreas[index].areaBits) : 0);
  spawn_animation_effect(-1, kCellPixelWidth * (col + 7), kRowPixelHeight * (row + 7), 0, 6, 512, 0);
  const int pieces = 8 + roll(5);
  for (int i = 0; i < pieces; ++i) {
    const int speed = 50 + roll(21);
    const int angle = roll(360);
    // The packed word has 25 in its low byte, the speed (50..70) in the next and the angle above:
    // speed 60 and angle 90 give 25 + 15360 + 5898240.
    controlHooks.createDebris(-1, col, row, 25 | speed << 8 | angle << 16);
  }
  const int j = roll(6);
  int c = col, r = row;
  hex_step(&c, &r, j);
  for (int side = 0; side < 6; ++side) {
    if (map_cell_at(c, r) && roll(5) == 0) make_burn_mark(kActorNone, c, r, 3, 1, 0);
    hex_step(&c, &r, (j + 2 + side) % 6);
  }
}

int carried_powder_sack(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return -1;
  for (int slot = 0; slot < 5; ++slot) {
    const int stored = t->items[slot];
    // Item slots store the item number plus 1, so a sack is found as 62.
    if (stored == kPowderSackItem + 1 && t->itemCooldown[slot] < 2 && troopsHooks.mayUseItem(troop, kPowderSackItem))
      return slot;
  }
  return -1;
}

void explode_carried_sack(int actor, int troop, int itemSlot, int figure) {
  Troop* t = troop_at(troop);
  const Figure* f = figure_at(figure);
  if (!t || !f || itemSlot < 0 || itemSlot >= 5) return;
  // Emptying the slot first keeps another figure of the troop from setting off the same sack. The
  // explosion comes before the kill because it needs the figure's cell.
  t->items[itemSlot] = 0;
  explode_at_hex(f->col, f->row);
  damage_figure(actor, figure, f->hp);
  kill_figure(actor, figure, -1);
}

/*
 * Advances the effects tied to map cells. Each tick function adds the pass's ticks to a counter in
 * its effect slot, acts when a limit is reached and frees the slot at the end. All progress is
 * held in effectSlots, except the phase of an animated object, which is the first parameter byte
 * of the map object. Cell graphics and abilities are reached through controlHooks. The two
 * animation loops run several phases in a long pass and test the slot's kind again before each
 * one, because a phase can free the slot.
 */
#include "battle/control/effect_map_kinds.h"

#include "battle/control/effect_types.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/cell_marks.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"

namespace {

constexpr int kPhaseTicks = 8;
constexpr int kWaveRadius = 6;
constexpr int kAbilityCountdownMark = 50;
constexpr int kFramesOfDelay = 12;
constexpr int kObjectTypeTwoPhases = 4;
constexpr int kGraphicMostFrames = 6;
constexpr int kNoMark = -1;

bool live(int slot, int kind) { return effect_slot_kind(slot) == kind; }

void kill_wave_cell(int centreCol, int centreRow, int col, int row, int ring) {
  kill_cell_figures(centreCol, centreRow, col, row, ring <= 2 ? kKillCellRandom : kKillCellAtTarget);
}

// The hexagon of radius 6 around the centre, ring by ring along each of the six sides.
void strike_wave(int col, int row) {
  // Ring l gets its spoke cell plus l - 1 cells along the side for each d, so 6 x l calls and 126
  // over six rings. The centre cell itself gets none.
  for (int d = 0; d < 6; ++d) {
    int c = col, r = row;
    for (int l = 1; l <= kWaveRadius; ++l) {
      hex_step(&c, &r, d);
      kill_wave_cell(col, row, c, r, l);
      int cc = c, rr = r;
      for (int k = 1; k < l; ++k) {
        hex_step(&cc, &rr, (d + 2) % 6);
        kill_wave_cell(col, row, cc, rr, l);
      }
    }
  }
}

MapObject* object_at(int index) {
  // Index 0 counts as no object.
  return mapObjects && index >= 1 && index < mapObjectCount ? &mapObjects[index] : nullptr;
}

void clear_graphic_mark(int col, int row, bool always) {
  const MapCell* cell = map_cell_at(col, row);
  if (!cell) return;
  CellGraphicAnimation a{};
  if (!controlHooks.cellGraphicAnimation(cell->graphic, &a)) return;
  // For a neighbour (always false) a mark of 0 or more is left alone.
  if (always || a.mark < 0) controlHooks.setCellGraphicMark(cell->graphic, kNoMark);
}

void end_cell_animation(const EffectSlot& s) {
  clear_graphic_mark(s.x, s.y, true);
  for (int d = 0; d < 6; ++d) {
    int c = s.x, r = s.y;
    hex_step(&c, &r, d);
    clear_graphic_mark(c, r, false);
  }
}

}  // namespace

void tick_timed_object(int ticks, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.step = i16(s.step + ticks);
  if (s.step < s.length) return;
  // The object's cell and index are read from the slot after this, so freeing must leave those
  // fields intact.
  free_effect_slot(slot);
  remove_map_object(s.distX, s.distY, s.accumulator, kRemoveByIndex);
}

void tick_delayed_ability(int ticks, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.length = i16((s.length + (ticks >= 4 ? ticks / 3 : 1)) % kFramesOfDelay);
  const int before = s.distX;
  s.distX = i16(before - (ticks / 2 > 1 ? ticks / 2 : 1));
  // Comparing both sides of the step catches a jump over the mark: from 52, a pass of 10 ticks
  // gives 47 and still fires.
  if (before > kAbilityCountdownMark && s.distX <= kAbilityCountdownMark) {
    controlHooks.useCurrentAbility(s.owner);
    free_effect_slot(slot);
  }
}

void tick_shock_wave(int ticks, int slot) {
  EffectSlot& s = effectSlots[slot];
  // Length 0 is the state left by the strike in an earlier pass.
  if (s.length == 0) {
    remove_map_object(s.distX, s.distY, s.accumulator, kRemoveByIndex);
    free_effect_slot(slot);
    return;
  }
  s.signY = i16(s.signY + ticks);
  // With signX 3, signY 7 and length 5, two frames pass: signY 1, length 3. A signX of 0 or less
  // stops the countdown.
  while (s.length >= 2 && s.signY >= s.signX && s.signX > 0) {
    s.signY = i16(s.signY - s.signX);
    s.step = i16(s.step + 1);
    s.length = i16(s.length - 1);
  }
  // At length 1 the loop no longer subtracts, so signY can build up to ten frames. This may follow
  // in the same pass as the last frame.
  if (s.length == 1 && s.signY >= 10 * s.signX) {
    s.length = 0;
    strike_wave(s.distX, s.distY);
  }
}

void tick_animated_object(int ticks, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.step = i16(s.step + ticks);
  // A gathered 17 runs two phases (17, 9, 1); at least 1 tick stays over.
  while (live(slot, kEffectAnimatedObject) && s.step >= kPhaseTicks + 1) {
    s.step = i16(s.step - kPhaseTicks);
    MapObject* o = object_at(s.arcB);
    if (!o) {
      free_effect_slot(slot);
      return;
    }
    int p = o->params[0];
    if (s.launchHeight == kObjectTypeTwoPhases && s.picture != 3) {
      // With picture 6 the phase falls from 5 to 2, and the next round frees the slot with the
      // byte still at 2.
      if (s.picture - s.launchHeight >= p) {
        free_effect_slot(slot);
        continue;
      }
      --p;
    } else if (s.arcA == 0) {
      // Turning round uses up a phase without changing p: with picture 3 the values are 1, 2, 3,
      // 3, 2, 1, 0.
      if (p >= s.picture)
        s.arcA = 1;
      else
        ++p;
    } else {
      --p;
      if (p <= 0) free_effect_slot(slot);
    }
    o->params[0] = static_cast<uint8_t>(p < 0 ? 0 : p);
  }
}

void tick_animated_cell(int ticks, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.step = i16(s.step + ticks);
  while (live(slot, kEffectAnimatedCell) && s.step >= kPhaseTicks + 1) {
    s.step = i16(s.step - kPhaseTicks);
    if (s.arcA == 0) {
      s.picture = s.picture + 1;
      if (s.picture >= s.launchHeight) s.arcA = 1;
      continue;
    }
    const MapCell* cell = map_cell_at(s.x, s.y);
    CellGraphicAnimation a{};
    const bool known = cell && controlHooks.cellGraphicAnimation(cell->graphic, &a);
    // A missing cell or unknown graphic also ends the animation, but only once it is falling.
    if (s.picture < 1 || !known || a.frames > kGraphicMostFrames || a.sameEnds) {
      end_cell_animation(s);
      free_effect_slot(slot);
    } else {
      s.picture = s.picture - 1;
    }
  }
}

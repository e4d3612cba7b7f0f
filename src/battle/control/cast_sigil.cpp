/*
 * Fades a picture in on a map cell, then counts down and lets the spell happen. create_cast_sigil
 * needs a cell on the map, a slot and a map object, and hands the casting back when it lacks one
 * of them. tick_cast_sigil runs the fade first and the countdown after it.
 */
#include "battle/control/casting_animations.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/map_objects.h"

namespace {

constexpr int kKindSigil = 32;
constexpr int kFrames = 12;
constexpr int kPictureSet = 55;
constexpr int kCountdown = 800;
constexpr int kCastHeight = 100;
constexpr int kOpaque = 255;
constexpr int kFadeStep = 16;
constexpr int kFadeTicks = 5;

}  // namespace

int create_cast_sigil(int troop, int col, int row, int value) {
  const int slot = map_cell_at(col, row) ? claim_effect_slot(0) : -1;
  if (slot < 0) {
    handBackAbility(troop);
    return -1;
  }
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(troop);
  s.arcA = i16(value);
  s.step = s.signY = s.arcB = 0;
  s.x = i16(effect_centre_x(col, row));
  s.y = i16(effect_centre_y(row));
  s.startHeight = kCountdown;
  s.distX = i16(col);
  s.distY = i16(row);
  s.picture = kPictureSet;
  s.launchHeight = kFrames;
  if (!claimEffectObject(slot, col, row)) {
    release_effect_slot(slot);
    handBackAbility(troop);
    return -1;
  }
  set_effect_slot_kind(slot, kKindSigil);
  return slot;
}

void tick_cast_sigil(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.signY = i16(s.signY + ticks);
  // Ticks short of 5 stay in signY for the next pass: 12 ticks make two steps and leave 2. Sixteen
  // steps bring the opacity to 256, which the next one sets to 255.
  while (s.signY >= kFadeTicks) {
    if (s.arcB > kOpaque - 1) {
      s.arcB = kOpaque;
      if (s.step < s.launchHeight - 1) s.step = i16(s.step + 1);
    } else {
      s.arcB = i16(s.arcB + kFadeStep);
    }
    s.signY = i16(s.signY - kFadeTicks);
  }
  if (s.arcB < kOpaque) return;
  s.startHeight = i16(s.startHeight - (ticks < 1 ? 5 : 4 * ticks));
  if (s.startHeight > kCastHeight) return;
  // The owner is read from the slot, so the slot is freed last.
  handBackAbility(s.owner);
  release_effect_object(slot);
  free_effect_slot(slot);
}

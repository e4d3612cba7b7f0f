/*
 * Runs two spells that drop from a height onto a cell: one ends in an explosion, the other heals a
 * troop some time after landing. Both begin in a shared start function that claims the slot and
 * its map object, and their create functions then add their own fields and set the kind. Their
 * ticks lower `startHeight` by the same step, and each gives back the object before the slot.
 */
#include <algorithm>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_ground.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindFireBomb = 26;
constexpr int kKindTroopHeal = 30;
constexpr int kFallFrom = 800;
constexpr int kLightLands = 170;
constexpr int kLightHeals = 100;
constexpr int kLightEnds = 250;

int odd(int v) { return v & 1; }

// The fall of a bomb or a light: 4 a tick (5 for a pass without ticks).
int fall_step(int ticks) { return ticks < 1 ? 5 : 4 * ticks; }

// A falling spell at a cell with its "Effekt" object; the slot, or -1.
int start_fall(int troop, int col, int row) {
  if (!map_cell_at(col, row)) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(troop);
  s.y = i16(34 * row + 259);
  s.x = i16(42 * col + 21 * odd(row) + 294);
  s.startHeight = kFallFrom;
  s.distX = i16(col);
  s.distY = i16(row);
  // The object is the last thing that can fail, so a refusal only has the slot to undo. The kind
  // is still unset here; the caller sets it.
  if (claimEffectObject(slot, col, row)) return slot;
  release_effect_slot(slot);
  return -1;
}

// The caster's copy throws each figure's gain and tells the others.
void heal_troop(int caster, int troop, int value) {
  const Troop* t = troop_at(troop);
  if (!t || !actor_applies_here(caster)) return;
  for (int i = 0; i < t->figureCount; ++i) {
    const Figure* f = member_figure(*t, i);
    if (!f) continue;
    // Taking value - value / 2 keeps the full value in reach when it is odd: 7 gives 3 plus 0 to
    // 4. The roll is made before the health test, so unhurt figures use one too.
    const int gain = value / 2 + effect_rand_between(0, value - value / 2);
    // heal_figure is given the new total, not the gain, hence the cap at the troop's hitPoints.
    if (f->hp < t->hitPoints) heal_figure(caster, troop_member(*t, i), std::min<int>(f->hp + gain, t->hitPoints));
  }
}

}  // namespace

int create_fire_bomb(int troop, int col, int row, int value) {
  const int slot = start_fall(troop, col, row);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.launchHeight = i16(value);
  s.step = -120;
  s.signY = 0;
  s.signX = -1;
  set_effect_slot_kind(slot, kKindFireBomb);
  return slot;
}

void tick_fire_bomb(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.startHeight = i16(s.startHeight - fall_step(ticks));
  if (s.startHeight > 0) return;
  const Troop* owner = troop_at(s.owner);
  // Everything the blast needs is copied out before the slot is freed, since s no longer belongs
  // to this spell afterwards. Magic 2 gives a strength of 65.
  const int strength = 30 * (owner ? owner->magic : 0) + 5, owningTroop = s.owner, x = s.x, y = s.y;
  release_effect_object(slot);
  free_effect_slot(slot);
  spawn_animation_effect(owningTroop, x, y, 8, strength, 256, 0);
}

int create_troop_heal(int caster, int target, int, int value) {
  const Troop* t = troop_at(target);
  if (!t || t->figureCount == 0) return -1;
  // Where the light falls only changes the look: the heal takes the whole troop.
  const Figure* f = member_figure(*t, t->figureCount < 2 ? 0 : effect_look_rand() % t->figureCount);
  if (!f) return -1;
  const int slot = start_fall(caster, f->col, f->row);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.arcB = i16(target);
  s.arcA = i16(value);
  s.step = 0;
  set_effect_slot_kind(slot, kKindTroopHeal);
  return slot;
}

void tick_troop_heal(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  if (s.startHeight > kLightLands) {
    s.startHeight = i16(s.startHeight - fall_step(ticks));
    return;
  }
  const int before = s.step;
  s.step = i16(s.step + ticks);
  // Comparing the time before and after the pass makes the heal fire once however coarse the ticks
  // are: 96 to 106 crosses 100, and the next pass starts beyond it. It stands before the end test,
  // so one long pass can still heal and then end.
  if (before < kLightHeals && s.step >= kLightHeals) heal_troop(s.owner, s.arcB, s.arcA);
  if (s.step < kLightEnds) return;
  release_effect_object(slot);
  free_effect_slot(slot);
}

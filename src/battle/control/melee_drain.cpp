/*
 * Ties two troops together through one effect slot, which holds all the state between ticks.
 * start_drain fills the slot, and each tick advances it, hurts one random member of the target and
 * moves the effect to a random member of the attacker.
 */
#include "battle/control/melee_drain.h"

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindDrain = 52;
constexpr int kDrainStep = 100;
constexpr int kDrainDamage = 5;

}  // namespace

int start_drain(int attacker, int target, int duration, int value) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(attacker);
  s.arcB = i16(target);
  s.length = i16(duration);
  s.arcA = i16(value);
  s.step = 0;
  s.signY = 0;
  set_effect_slot_kind(slot, kKindDrain);
  return slot;
}

void tick_melee_drain(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.step = i16(s.step + ticks);
  // The tick that reaches the duration frees the slot before any damage is done.
  if (s.step >= s.length) return free_effect_slot(slot);
  s.signY = i16(s.signY + ticks);
  const int attacker = s.owner;
  const int from = randomMember(attacker);
  const int victim = randomMember(s.arcB);
  // Leftover ticks carry over: 250 collected ticks deal two hits of 5 to the same victim and leave
  // 50.
  while (s.signY > kDrainStep - 1) {
    if (figure_at(victim)) damage_figure(attacker, victim, kDrainDamage);
    s.signY = i16(s.signY - kDrainStep);
  }
  if (const Figure* v = figure_at(victim); v && v->hp < 1) kill_figure(attacker, victim, -1);
  if (const Figure* f = figure_at(from)) {
    s.distX = f->col;
    s.distY = f->row;
    s.x = i16(effect_centre_x(f->col, f->row));
    s.y = i16(effect_centre_y(f->row));
  }
}

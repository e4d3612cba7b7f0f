/*
 * Launches and advances four kinds of homing orb, each living in one effect slot. A launch
 * function fills the slot through launch_orb, and the matching tick function then moves it towards
 * its target figure. The slot's step field is the shared countdown: it falls only on passes where
 * the orb is within reach, and its end triggers the final act or the flight home. Once a slot has
 * been freed, the tick must not use it again.
 */
#include "battle/control/orb_spells.h"

#include <algorithm>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/morale.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kStrikeOrb = 43;
constexpr int kReturningOrb = 53;
constexpr int kFearSpirit = 54;
constexpr int kCurseSpirit = 55;
constexpr int kOrbViewCount = 12;

struct Strike {
  int variant, strength, size;
};
constexpr Strike kStrikeOrbBlast{-263, 50, 128};
constexpr Strike kReturningOrbBlast{-275, 15, 64};

// A missing troop counts as magic 0, so a spirit that outlives its caster still acts at its
// weakest.
int magic_of(int troop) {
  const Troop* t = troop_at(troop);
  return t ? t->magic : 0;
}

int figure_count_of(int troop) {
  const Troop* t = troop_at(troop);
  return t ? t->figureCount : 0;
}

// Returns the slot, or -1 when the caster has no first figure or no slot is free. The slot is
// claimed after the caster check, so the early exit has nothing to release. A target troop without
// a member is not refused here; the first tick then finds no figure and frees the slot.
int launch_orb(int kind, int caster, int targetTroop, int picture, int strikes) {
  const Troop* t = troop_at(caster);
  const Figure* first = t ? figure_at(t->figureList[0]) : nullptr;
  if (!first) return -1;
  const int x = effect_centre_x(first->col, first->row), y = effect_centre_y(first->row);
  const int target = randomMember(targetTroop);
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(caster);
  s.arcB = i16(target);
  s.x = i16(x);
  s.y = i16(y);
  s.picture = picture;
  s.launchHeight = kOrbViewCount;
  s.step = i16(strikes);
  s.length = 0;
  s.signY = 0;
  s.arcA = 0;
  set_effect_slot_kind(slot, kind);
  return slot;
}

// The strike orb's picture code: slowly from -337 to -345, then swinging between -345 and -348.
void animate_strike_orb(EffectSlot& s, int t) {
  s.length = i16(s.length + t);
  const int step = std::max(t / 6, 1);
  if (s.signY == 0) {
    // Once the code reaches -345 it moves by the tick-based step and is clamped at both ends. With
    // 12 ticks a pass the step is 2: -345, -347, -348 (clamped), -346, -345 (clamped), and so on.
    if (s.picture < -344) {
      s.picture = s.picture - step;
      if (s.picture < -348) {
        s.picture = -348;
        s.signY = 1;
      }
    } else if (s.length > 15) {
      s.length = i16(s.length - 15);
      s.picture = s.picture - 1;
    }
  } else {
    s.picture = s.picture + step;
    if (s.picture > -345) {
      s.picture = -345;
      s.signY = 0;
    }
  }
}

// Homes on the target figure's cell; on arrival strikes (kinds 43 and 53) and counts down. False
// when the target figure is gone and the orb has ended.
bool home_on_target(int kind, int slot, int t) {
  EffectSlot& s = effectSlots[slot];
  const Figure* target = figure_at(s.arcB);
  if (!target) {
    free_effect_slot(slot);
    return false;
  }
  // True is returned both in flight and on arrival, so callers tell the two apart by s.step, which
  // does not change in flight.
  if (!homeOn(s, effect_centre_x(target->col, target->row), effect_centre_y(target->row), t)) return true;
  if (kind == kStrikeOrb || kind == kReturningOrb) {
    const Strike& b = kind == kStrikeOrb ? kStrikeOrbBlast : kReturningOrbBlast;
    // The victim is drawn anew for each strike, so the blast may land away from the figure the orb
    // follows. If no member is found, the strike is lost but still counted.
    if (const Figure* at = figure_at(randomMember(target->troop)))
      spawn_animation_effect(s.owner, effect_centre_x(at->col, at->row), effect_centre_y(at->row), b.variant,
                             b.strength, b.size, 0);
  }
  s.step = i16(s.step - 1);
  return true;
}

int target_troop(const EffectSlot& s) {
  const Figure* f = figure_at(s.arcB);
  return f ? f->troop : -1;
}

}  // namespace

// The strike count is fixed at launch: a caster with magic 3 gets 10, and later changes to its
// magic do not matter.
int launch_strike_orb(int caster, int targetTroop, int, int) {
  return launch_orb(kStrikeOrb, caster, targetTroop, -337, 2 * magic_of(caster) + 4);
}
int launch_returning_orb(int caster, int targetTroop, int, int) {
  return launch_orb(kReturningOrb, caster, targetTroop, 12096, 5);
}
// The wait is the troop's size at launch, so five figures mean the fifth pass within reach
// triggers the morale test, even if some have fallen since.
int launch_fear_spirit(int caster, int targetTroop, int, int) {
  return launch_orb(kFearSpirit, caster, targetTroop, -423, figure_count_of(targetTroop));
}
int launch_curse_spirit(int caster, int targetTroop, int, int) {
  return launch_orb(kCurseSpirit, caster, targetTroop, -423, figure_count_of(targetTroop));
}

void tick_strike_orb(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  animate_strike_orb(s, ticks);
  // False means the slot is already freed, so the countdown must not be looked at.
  if (!home_on_target(kStrikeOrb, slot, ticks)) return;
  if (s.step < 1) free_effect_slot(slot);
}

void tick_returning_orb(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.length = i16(s.length + ticks);
  // Outbound while strikes remain. The result can be ignored because both outcomes end the pass;
  // after the fifth strike, the next pass starts the way back.
  if (s.step >= 1) {
    home_on_target(kReturningOrb, slot, ticks);
    return;
  }
  const Troop* caster = troop_at(s.owner);
  const Figure* first = caster ? figure_at(caster->figureList[0]) : nullptr;
  // The short-circuit ends the orb at once if the caster or its first figure is gone; otherwise it
  // ends on arrival.
  if (!first || homeOn(s, effect_centre_x(first->col, first->row), effect_centre_y(first->row), ticks))
    free_effect_slot(slot);
}

void tick_fear_spirit(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  // Leaves if the target vanished and the slot was freed, or if passes remain to be waited.
  if (!home_on_target(kFearSpirit, slot, ticks) || s.step >= 1) return;
  // Must come before the slot is freed, since the target and owner are read from it.
  flee_if_morale_fails(target_troop(s), s.owner, magic_of(s.owner) + 1);
  free_effect_slot(slot);
}

void tick_curse_spirit(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  if (!home_on_target(kCurseSpirit, slot, ticks) || s.step >= 1) return;
  // Magic is read when the curse lands, not at launch. Magic 3 gives a value of 100.
  const int magic = magic_of(s.owner);
  add_troop_effect(s.owner, target_troop(s), 7, 4, 300, 25 * magic + 25);
  free_effect_slot(slot);
}

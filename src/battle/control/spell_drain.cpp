/*
 * Runs a timed life drain between two regiments. Creation stores both troop numbers and a duration
 * in an effect slot, and each tick looks the troops up again, so both end points follow the first
 * figures as they move. A troop without figures leaves its end point where it was, and the
 * countdown goes on regardless.
 */
#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_ground.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"

namespace {

constexpr int kKindDrain = 28;
constexpr int kTicksPerValue = 75;

// The first figure of a regiment that has figures; null otherwise.
const Figure* first_of(int troop) {
  const Troop* t = troop >= 0 && troop < kRegimentSlots ? troops[troop] : nullptr;
  return t ? member_figure(*t, 0) : nullptr;
}

// The point of a figure in the raised frame.
void raised_point(const Figure& f, les16* x, les16* y) {
  *x = i16(42 * (f.col + 7) + 21 + ((f.row + 5) & 1 ? 21 : 0) - f.pixelX);
  *y = i16(34 * (f.row + 5) + 21 - f.pixelY);
}

}  // namespace

int create_drain(int caster, int target, int mode, int value) {
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.arcB = -1;
  // With a mode other than -1, arcB stays -1 and the slot runs out its time without biting.
  if (target >= 0 && target < kRegimentSlots && mode == -1) {
    s.arcB = i16(target);
    if (const Figure* f = first_of(target)) {
      s.distX = i16(effect_centre_x(f->col, f->row));
      s.distY = i16(effect_centre_y(f->row));
    }
  }
  if (const Figure* f = first_of(caster)) {
    s.x = i16(effect_centre_x(f->col, f->row));
    s.y = i16(effect_centre_y(f->row));
  }
  s.length = i16(value * kTicksPerValue);
  s.owner = i16(caster);
  set_effect_slot_kind(slot, kKindDrain);
  return slot;
}

void tick_drain(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  if (const Figure* f = first_of(s.owner)) raised_point(*f, &s.x, &s.y);
  if (const Figure* first = first_of(s.arcB)) {
    raised_point(*first, &s.distX, &s.distY);
    const int figure = randomMember(s.arcB);
    const Figure* f = figure_at(figure);
    // Coin and parity must both agree: with GetTenths at 7, a figure of 12 hit points is spared
    // whatever the coin says, while one of 13 loses a point on a 0. The coin stands first, so it
    // is drawn even when the other tests fail.
    const bool bites = effect_rand_between(0, 1) == 0 && f && (gameClock.GetTenths() & 1) == (f->hp & 1);
    if (damage_figure(s.owner, figure, bites ? 1 : 0) <= 0) kill_figure(s.owner, figure, -1);
  }
  s.length = i16(s.length - ticks);
  if (s.length < 1) free_effect_slot(slot);
}

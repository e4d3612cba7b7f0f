#include "battle/control/magic_attack.h"

#include "battle/control/ai_troop_fields.h"
#include "battle/control/random_draw.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/fire_shot.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_state.h"
#include "core/game_clock.h"

namespace {

// The bolt's damage: one point when a die of three shows 0 and the clock's tenths have the
// parity of the figure's hit points.
int bolt_damage(const Figure& f) {
  const bool die = random_upto(2) == 0;
  return die && (gameClock.GetTenths() & 1) == (f.hp & 1) ? 1 : 0;
}

}  // namespace

void magic_attack_step(int troop) {
  Troop* t = troop_record(troop);
  if (!t) return;
  const int target = t->targetTroop;
  // The scan answers the target itself also when it finds nobody at all, so the reach is tested too.
  if (target < 0 || find_nearest_enemy(troop, kMagicAttackRange, target) != target ||
      troop_distance(troop, target) > kMagicAttackRange) {
    if (t->fightMode == kOrderStateCasting) stop_troop(troop);
    return;
  }
  t->fightMode = kOrderStateCasting;
  const int hit = fire_shot(troop, 0, target, 0);
  const Figure* f = figure_record(hit);
  if (!f) {
    stop_troop(troop);
    return;
  }
  if (damage_figure(troop, hit, bolt_damage(*f)) < 1) kill_figure_booked_to_nobody(troop, hit, -1);
  const Troop* victim = troop_record(target);
  const int sub = victim && victim->owner == 0 ? 2 : 1;
  add_troop_effect(troop, target, 0, sub, kMagicMarkSeconds, kMagicMarkValue);
}

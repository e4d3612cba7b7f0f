/*
 * Supplies the shared steps from which the modes build a decision: working out a reach, picking an
 * enemy and passing on the order. It keeps no state of its own; the picks are tied together by the
 * troops' `targetTroop`, since an enemy counts as taken once a troop of the module points at it.
 * The move and attack helpers here do not write that field themselves, so a mode that claims an
 * enemy sets it.
 */
#include "battle/control/troop_ai_steps.h"

#include "battle/control/attack_orders.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/control/random_draw.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_values.h"

int mean_shot_range(int troop) {
  int shortRange = 0, longRange = 0;
  get_shot_ranges(troop, &shortRange, nullptr, &longRange, nullptr);
  return (shortRange + longRange) / 2;
}

int reach_by_kind(int troop, int mage, int other) {
  const Troop* t = troop_record(troop);
  if (t && t->rangedKind != 0) return mean_shot_range(troop);
  return is_mage_troop(troop) ? mage : other;
}

int radius_by_kind(int troop) { return reach_by_kind(troop, 15, 10); }

int highest_ammo(const Troop& t) {
  int most = 0;
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (const Figure* f = figure_record(troop_member(t, i)); f && f->ammo > most) most = f->ammo;
  return most;
}

// For a shooter 14 shots give kAttackMove and 13 give kAttackCharge; a troop that neither shoots
// nor is of the mage class gets kAttackMove at any count.
int attack_type_for(const Troop& t, int ammo) {
  return ammo > 13 || (t.rangedKind == 0 && t.troopClass != kMageClass) ? kAttackMove : kAttackCharge;
}

bool targeted_by_module(const CAiModule& module, int enemy) {
  for (const AiTroopEntry& e : module.troops) {
    const Troop* t = troop_record(e.troop);
    if (t && t->targetTroop == enemy) return true;
  }
  return false;
}

int find_untargeted_enemy(const CAiModule& module, int troop, bool anyListed) {
  int listed[kMaxListedTargets];
  int count = 0;
  int best = -1, bestDistance = 0;
  // The list fills in slot order and counts targeted enemies too, so a nearer one after the 24th
  // is not considered.
  for (int e = 0; e < kRegimentSlots && count < kMaxListedTargets; ++e) {
    if (!troop_alive(e) || !playerTable.IsHostile(troop, e) || (troops[e]->mapFlags & kTroopWithdrawn)) continue;
    listed[count++] = e;
    if (targeted_by_module(module, e)) continue;
    const int distance = troop_distance(troop, e);
    if (best < 0 || distance < bestDistance) best = e, bestDistance = distance;
  }
  // `random_upto` includes its bound, hence count - 1 for the last index.
  if (best < 0 && anyListed && count > 0) best = listed[random_upto(count - 1)];
  return best;
}

int effective_ai_mode(const CAiModule& module, const Troop& t) { return t.aiStance != 0 ? t.aiStance : module.mode; }

bool leader_cell(int troop, int* col, int* row) {
  const Troop* t = troop_record(troop);
  const Figure* f = t ? leader_of(*t) : nullptr;
  if (!f) return false;
  *col = f->col;
  *row = f->row;
  return true;
}

bool order_move_to(int troop, int col, int row, int facing, int state) {
  return controlHooks.setMoveTarget(troop, col, row, facing, state) >= 1;
}

bool attack_nearest(int troop, int reach, int type) {
  const int enemy = find_nearest_enemy(troop, reach, -1);
  // True means that an enemy was found and the order given, not that the attack succeeded.
  if (enemy < 0 || !troop_alive(enemy)) return false;
  order_attack(troop, enemy, type);
  return true;
}

// Column 3, row 7 gives -196615.
int packed_cell_target(int col, int row) { return -(col * 65536 + row); }

/*
 * Decides what one troop does in a control pass, by a chain of cases in which the first that
 * applies usually ends the step. Waiting reinforcements and busy troops return early; an idle
 * troop tries an attack or its script and reaches the AI only if it is still idle afterwards.
 * Scripts and orders can change or remove the troop, so its slot and state are tested again after
 * them.
 */
#include "battle/control/control_step.h"

#include <atomic>

#include "base/shared_flags.h"
#include "battle/control/attack_orders.h"
#include "battle/control/hooks.h"
#include "battle/control/map_tick.h"
#include "battle/control/microcode_run.h"
#include "battle/control/order_troop_fields.h"
#include "battle/control/player_table.h"
#include "battle/control/troop_ai.h"
#include "battle/control/world_clock.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_worker.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_state.h"

namespace {

constexpr int kRemoteController = 5;  // from here on: another machine's troop
constexpr int kMonsterKinds[] = {24, 125, 175};

// The flag is loaded anew on each call, so a stop set during the pass is seen at the next test.
bool map_running() { return mapCells != nullptr && !(controlFlags.load() & CF_STOP_BATTLE); }

// Only the low 16 bits of the size count: 0x10000 is treated as no script.
bool has_script(const Troop& t) { return t.hasEventCode != 0 && (t.eventCodeSize & 0xffff) != 0; }

// The summoner is alive with figures.
bool summoner_present(const Troop& t) {
  const int s = summoner_of(t);
  return s >= 0 && s < kTroopSlots && troops[s] != nullptr && troops[s]->figureCount != 0;
}

// Acts once per troop, since the new side fails the test on later passes. That side is also made
// hostile to itself, so that troops gone wild count each other as enemies.
bool turn_wild(int troop) {
  Troop& t = *troops[troop];
  if (t.troopClass != kSummonedClass || t.side == kSideHostileToAll || summoner_present(t)) return false;
  realmHostility[kSideHostileToAll][kSideHostileToAll] = 1;
  t.side = kSideHostileToAll;
  set_troop_state(troop, B_NIX, troop);
  return true;
}

void appear_when_due(int troop) {
  Troop& t = *troops[troop];
  // With a timer of 930 the troop still waits at 9:29 (929) and is placed at 9:30.
  if (worldClock.GetHour() * 100 + worldClock.GetMinute() < instruction_timer(t)) return;
  t.mapFlags = static_cast<uint8_t>(t.mapFlags & ~kAppearPending);
  place_troop_at(troop, appear_col(t), appear_row(t));
}

// The nearest other living troop (`hostileOnly`: hostile to this one) below 1000 cells; -1 none.
int nearest_troop(int troop, bool hostileOnly) {
  int best = -1, bestDistance = kNearestTroopRange;
  for (int o = 0; o < kRegimentSlots; ++o) {
    if (o == troop || !troop_alive_now(o)) continue;
    if (hostileOnly && !playerTable.IsHostile(troop, o)) continue;
    const int d = troop_distance(troop, o);
    // The strict comparison keeps the lower slot on equal distances and leaves out a troop at
    // exactly 1000.
    if (d < bestDistance) best = o, bestDistance = d;
  }
  return best;
}

void attack_nearest(int troop, bool hostileOnly) {
  const int target = nearest_troop(troop, hostileOnly);
  if (target < 0) return;
  troops[troop]->targetTroop = target;
  order_attack(troop, target, kAttackMove);
}

void busy_step(int troop) {
  Troop& t = *troops[troop];
  const bool timing = t.timeTestPending != 0 && t.timeTestStart != 0;
  if (has_script(t) && (t.state == B_HALTEN || t.state == B_WARTEN || timing))
    run_microcode(troop, troopsHooks.passTicks());
  // The script may have removed the troop or changed its state, so both are read after it has run.
  if (!troop_in_use(troop) || !((move_flags(t) & kEngageOnTheWay) || t.state == B_HALTEN)) return;
  const int enemy = find_nearest_enemy(troop, kEngageRange, -1);
  if (enemy < 0) return;
  order_attack(troop, enemy, kAttackByKind);
  // The alarm is raised at the troop's own first figure, not at the enemy; without a valid figure
  // it goes to cell (0, 0).
  const int leader = t.figureList[0];
  const Figure* f = leader > 0 && leader < kFigureSlots ? figures[leader] : nullptr;
  controlHooks.raiseAlarm(troop, f ? f->col : 0, f ? f->row : 0, 0);
}

bool is_monster(int kind) {
  for (int k : kMonsterKinds) {
    if (k == kind) return true;
  }
  return false;
}

void ai_step(int troop) {
  Troop& t = *troops[troop];
  // Reaction modes return before the map test, so they also skip the path worker and the map row
  // tick below.
  if (t.aiStance >= kReactionModes) {
    ai_react_to_enemy(troop);
    return;
  }
  if (!map_running()) return;
  run_path_worker();
  tick_map_row();
  const int controller = t.controller;
  const bool computer = controller == 2 || controller == 3;
  if (!(computer || (controller == 1 && troop_category(t) == kNoCategory))) return;
  const int state = playerTable.RunTroopAi(troop);
  if (computer && is_monster(t.unitKind) && (state == B_ATTACK || state == B_KAMPF)) {
    // From the next idle step this bit selects attack_nearest in control_troop_step, ahead of the
    // script and the AI.
    behaviour_flags(t) |= kKeepAttackingNearest;
  }
}

}  // namespace

void control_troop_step(int troop) {
  if (!troop_in_use(troop)) return;
  Troop& t = *troops[troop];
  turn_wild(troop);
  if (t.mapFlags & kAppearPending) {
    appear_when_due(troop);
    return;
  }
  if (t.state != B_NIX) {
    if (map_running()) busy_step(troop);
    return;
  }
  // Cleared whenever the troop is idle, so engaging on the way lasts no longer than the movement
  // it was set for.
  move_flags(t) = static_cast<uint8_t>(move_flags(t) & ~kEngageOnTheWay);
  if (t.side == kSideHostileToAll) {
    attack_nearest(troop, false);
  } else if (behaviour_flags(t) & kKeepAttackingNearest) {
    attack_nearest(troop, true);
  } else if (has_script(t) && (!controlHooks.networkGame() || t.controller < kRemoteController)) {
    run_microcode(troop, troopsHooks.passTicks());
  }
  if (!troop_in_use(troop) || t.state != B_NIX) return;
  ai_step(troop);
}

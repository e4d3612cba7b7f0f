/*
 * Carries out the script instructions that make a troop guard, look for enemies, bombard, wait or
 * destroy itself. `run_behaviour_opcode` picks the handler by opcode, and the handler's result
 * tells the interpreter how to go on: `next()` leaves the instruction in place, `cut()` takes it
 * out, and `End` is returned where the troop has just been given a task. Handlers other than those
 * for MUNITION and VERHALTEN use the acting troop without checking it, so the dispatcher tests it
 * first. Bombarding and waiting keep their progress in the same per-troop timer and set it back to
 * 0 when done.
 */
#include "battle/control/behaviour_opcodes.h"

#include <algorithm>
#include <cstdint>

#include "battle/control/attack_orders.h"
#include "battle/control/explosion.h"
#include "battle/control/hooks.h"
#include "battle/control/order_troop_fields.h"
#include "battle/control/player_table.h"
#include "battle/control/random_draw.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/morale.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_values.h"
#include "core/game_clock.h"

namespace {

constexpr int OP_TEST_NEAR = 10;
constexpr int OP_TEST_FAR = 11;
constexpr int OP_TEST_COORD = 16;
constexpr int OP_VERHALTEN = 17;
constexpr int OP_MUNITION = 22;
constexpr int OP_BESCHUSS = 23;
constexpr int OP_EFFEKT = 33;
constexpr int OP_SELBSTMORD = 99;
constexpr int OP_WARTEN = 106;
constexpr int kEffectVariant = -263;
constexpr uint8_t kFigureNoStand = 0x08;  // figureFlags: keeps its animation when it aims

// Index 0 and anything outside the table count as no figure.
Figure* acting_figure(const MicrocodeRun& run) {
  return run.figure > 0 && run.figure < kFigureSlots ? figures[run.figure] : nullptr;
}

MicrocodeStep guard(MicrocodeRun& run) {
  const int enemy = find_nearest_enemy(run.troop, kGuardRange, -2);
  // The order is given again on each run that finds an enemy, and the script moves on either way.
  if (enemy >= 0) order_attack(run.troop, enemy, kAttackMove);
  return run.next();
}

MicrocodeStep enemy_near(MicrocodeRun& run) {
  const int enemy = find_nearest_enemy(run.troop, kGuardRange, -2);
  if (!troop_in_use(enemy)) return run.next();
  troops[run.troop]->targetTroop = enemy;
  int col = 0, row = 0;
  troop_centre(enemy, &col, &row);
  // The troop is sent to the enemy's centre, facing against the enemy's own direction: facing 4
  // gives (4 + 3) % 6 = 1.
  controlHooks.setMoveTarget(run.troop, col, row, (troops[enemy]->facing + 3) % 6, B_ATTACK);
  return MicrocodeStep::End;
}

// A shooter that finds a target turns every figure to aim afresh: facing within 0..5, animation
// step 0, a reload of 0..3 ticks.
void aim_figures(const Troop& t) {
  for (int m = 0; m < t.figureCount && m < kMaxTroopFigures; ++m) {
    const int f = t.figureList[m];
    Figure* fig = f > 0 && f < kFigureSlots ? figures[f] : nullptr;
    if (fig == nullptr) continue;
    // A facing of 8 becomes 2.
    fig->facing = static_cast<uint8_t>(fig->facing % 6);
    fig->animFrame = 0;
    fig->reload = static_cast<uint8_t>(random_upto(3));
    if (!(fig->figureFlags & kFigureNoStand)) fig->animKind = 0;
  }
}

MicrocodeStep enemy_far(MicrocodeRun& run) {
  Troop& t = *troops[run.troop];
  // Magic takes precedence: a troop with a magic level does not go on to the shooting part below,
  // even when it finds no enemy.
  if (t.magic != 0) {
    const int enemy = find_nearest_enemy(run.troop, kMageSearchRange, -1);
    // A troop already casting is left alone, so its attack phase is not restarted and its order is
    // not pushed a second time.
    if (enemy < 0 || t.state == B_MAGIE) return run.next();
    push_order_history(run.troop);
    t.state = B_MAGIE;
    t.targetTroop = enemy;
    set_attack_phase(t, 0);
    return MicrocodeStep::End;
  }
  if (t.rangedKind == 0) return run.next();
  const int enemy = find_nearest_enemy(run.troop, effective_long_range(run.troop), -1);
  if (enemy < 0) return run.next();
  // The old order is saved when shooting begins. Later runs still pick the nearest enemy and
  // restart the aim, but push nothing.
  if (t.state != B_FERNKAMP) push_order_history(run.troop);
  t.state = B_FERNKAMP;
  t.targetTroop = enemy;
  set_attack_phase(t, 0);
  aim_figures(t);
  return MicrocodeStep::End;
}

MicrocodeStep enemy_at(MicrocodeRun& run) {
  const int enemy = list_enemies_near(run.troop, run.operand(0), run.operand(1), run.operand(2));
  // The stance changes just when an enemy is found; otherwise the troop keeps its present one.
  if (enemy >= 0) {
    troops[run.troop]->aiStance = kCodeAiModeAttack;
    order_attack(run.troop, enemy, kAttackMove);
  }
  return run.next();
}

MicrocodeStep behaviour(MicrocodeRun& run) {
  // `next()` leaves the instruction in the script, whereas applying it removes it.
  if (!troop_alive_now(run.troop)) return run.next();
  troops[run.troop]->aiStance = run.operand(0);
  return run.cut();
}

MicrocodeStep munition(MicrocodeRun& run) {
  const bool on = run.operand(0) != 0;
  auto apply = [on](Troop& t) {
    // Sets or clears the `kFireAmmunition` bit and leaves the other missile flags alone.
    t.missileFlags = static_cast<uint8_t>(on ? t.missileFlags | kFireAmmunition : t.missileFlags & ~kFireAmmunition);
  };
  // The mission program has no acting troop, so the setting goes to the troops with controller 2
  // or 3. The instruction is kept here, while a troop's own script drops it below.
  if (run.source == MicrocodeSource::Mission) {
    for (int i = 0; i < kRegimentSlots; ++i) {
      if (troops[i] != nullptr && (troops[i]->controller == 2 || troops[i]->controller == 3)) apply(*troops[i]);
    }
    return run.next();
  }
  if (run.source != MicrocodeSource::Troop || !troop_alive_now(run.troop)) return run.next();
  apply(*troops[run.troop]);
  return run.cut();
}

MicrocodeStep bombard(MicrocodeRun& run) {
  Troop& t = *troops[run.troop];
  les32& timer = instruction_timer(t);
  // The third operand counts hundreds of ticks: 30 ends the bombardment on the first run that
  // finds the timer above 3000. The product is taken in 64 bits so that a large operand cannot
  // overflow.
  if (timer > int64_t{run.operand(2)} * 100) {
    // The timer has to go back to 0, because `wait` takes 0 as the sign that it has not begun.
    timer = 0;
    run.cut();
    stop_troop(run.troop);
    return MicrocodeStep::Next;
  }
  // Added in 64 bits and capped at INT32_MAX, so the timer cannot wrap to a negative value and
  // start the time over.
  timer = static_cast<int32_t>(std::min<int64_t>(int64_t{timer} + run.passTicks, INT32_MAX));
  // The first operand goes into the low 16 bits and the second into the high 16: 5 and 3 give
  // 0x00030005. The 16-bit casts keep the sign of a negative operand out of the other half.
  t.targetCell = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(run.operand(0))) |
                                      static_cast<uint32_t>(static_cast<uint16_t>(run.operand(1))) << 16);
  // Saved on entry only; repeating it on each run would fill the history with the bombardment
  // itself.
  if (t.state != B_BESCHUSS) push_order_history(run.troop);
  t.state = B_BESCHUSS;
  return MicrocodeStep::End;
}

int watch_radius(int troop) {
  int shortRange = 0, shortValue = 0, longRange = 0, longValue = 0;
  if (troops[troop]->rangedKind != 0) {
    get_shot_ranges(troop, &shortRange, &shortValue, &longRange, &longValue);
    // Two thirds of the long range, rounded down: 20 gives 13.
    return longRange * 2 / 3;
  }
  return is_mage_troop(troop) ? kMageWatchRange : kGuardRange;
}

MicrocodeStep wait(MicrocodeRun& run) {
  Troop& t = *troops[run.troop];
  les32& timer = instruction_timer(t);
  const int now = gameClock.GetSeconds();
  // Here the timer holds the clock reading at the start, not a running count as in `bombard`.
  if (timer == 0) {
    timer = now;
    set_troop_state(run.troop, B_WARTEN, run.troop);
  }
  // Whole minutes are compared: with operand 2 and a start at 1000, a reading of 1119 gives 1 and
  // the wait goes on, while 1120 gives 2 and ends it. An operand of 0 ends the wait on the first
  // run.
  if ((int64_t{now} - timer) / 60 >= run.operand(0)) {
    set_troop_state(run.troop, B_NIX, run.troop);
    timer = 0;
    return run.cut();
  }
  // An attack ordered on an earlier run may have changed the state, so it is put back to waiting
  // before the watch is repeated.
  if (t.state != B_WARTEN) set_troop_state(run.troop, B_WARTEN, run.troop);
  const int radius = watch_radius(run.troop);
  const int enemy = radius > 0 ? find_nearest_enemy(run.troop, radius, -1) : -1;
  if (enemy >= 0 && charge_test(run.troop, enemy, 0)) {
    order_attack(run.troop, enemy, kAttackMove);
    wake_waiting_troops(run.troop);
  }
  return run.next();
}

MicrocodeStep effect(MicrocodeRun& run) {
  if (const Figure* f = acting_figure(run)) {
    // Odd rows lie 21 to the left: col 2, row 3 gives x = 420 - 21 = 399 and y = 9 * 34 = 306.
    const int x = (f->col + 8) * 42 - (f->row & 1 ? 21 : 0);
    spawn_animation_effect(-1, x, (f->row + 6) * 34, kEffectVariant, 1, 128, 0);
  }
  return run.next();
}

// The troop kills itself figure by figure, a blast at the cell of the leader after each death (the
// cell of the last one when none is left).
MicrocodeStep suicide(MicrocodeRun& run) {
  Troop& t = *troops[run.troop];
  // The bound ends the loop even if a kill does not lower `figureCount`.
  for (int guard = 0; guard < kMaxTroopFigures && t.figureCount > 0; ++guard) {
    const int leader = t.figureList[0];
    const Figure* dead = leader > 0 && leader < kFigureSlots ? figures[leader] : nullptr;
    if (dead == nullptr) {
      // With no figure behind the first list entry there is nothing to kill, so the troop is
      // written off as empty.
      t.figureCount = 0;
      break;
    }
    // Copied before the kill, since the figure may no longer be there afterwards.
    int col = dead->col, row = dead->row;
    // The troop's own copy runs its code: it decides each death and tells the others.
    if (kill_figure_booked_to_nobody(run.troop, leader, -1) == 0) t.figureCount = 0;
    // Read again after the kill, because another figure may now lead the troop.
    const int next = t.figureList[0];
    if (t.figureCount > 0 && next > 0 && next < kFigureSlots && figures[next] != nullptr) {
      col = figures[next]->col, row = figures[next]->row;
    }
    spawn_animation_effect(run.troop, (col + 7) * 42, (row + 6) * 34, kEffectVariant, 8, 96, 0);
  }
  return run.next();
}

}  // namespace

bool run_behaviour_opcode(MicrocodeRun& run, MicrocodeStep* step) {
  const uint8_t op = run.code[run.pos];
  // Handled before the troop check below, since the mission program runs it without an acting
  // troop.
  if (op == OP_MUNITION) {
    *step = munition(run);
    return true;
  }
  if (op == OP_VERHALTEN) {
    *step = behaviour(run);
    return true;
  }
  // This list and the switch must stay in step: an opcode added here without a case of its own
  // would fall to the default and make the troop kill itself. For an unknown opcode `*step` is not
  // written.
  const bool known = op == OP_SCHUTZ || op == OP_TEST_NEAR || op == OP_TEST_FAR || op == OP_TEST_COORD ||
                     op == OP_BESCHUSS || op == OP_WARTEN || op == OP_KAMPFGRUPPE_MITGLIED || op == OP_EFFEKT ||
                     op == OP_SELBSTMORD;
  if (!known) return false;
  if (!troop_in_use(run.troop)) {
    *step = run.next();
    return true;
  }
  switch (op) {
    case OP_SCHUTZ: *step = guard(run); break;
    case OP_TEST_NEAR: *step = enemy_near(run); break;
    case OP_TEST_FAR: *step = enemy_far(run); break;
    case OP_TEST_COORD: *step = enemy_at(run); break;
    case OP_BESCHUSS: *step = bombard(run); break;
    case OP_WARTEN: *step = wait(run); break;
    case OP_KAMPFGRUPPE_MITGLIED:
      join_battle_group(run.troop, run.operand(0));
      *step = run.next();
      break;
    case OP_EFFEKT: *step = effect(run); break;
    default: *step = suicide(run); break;
  }
  return true;
}

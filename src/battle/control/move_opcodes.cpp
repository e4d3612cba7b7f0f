/*
 * Carries out the movement and formation orders in a troop's script. Apart from a patrol that
 * meets an enemy, an order first claims one of the tick's shared script moves, then calls a
 * control hook and checks whether the troop accepted it. Ending the run without advancing or
 * cutting leaves the instruction in place, which is how an order is retried later. Accepted walks
 * are passed on to the battle group by following the links stored in the troop records.
 */
#include "battle/control/move_opcodes.h"

#include <cstdint>

#include "battle/control/attack_orders.h"
#include "battle/control/hooks.h"
#include "battle/control/order_troop_fields.h"
#include "battle/control/player_table.h"
#include "battle/control/random_draw.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_tick.h"

namespace {

constexpr int kFormationWaitCooldown = 2;

// Slot 0 of the figure list is the leader; an index of 0 or below means there is none. Callers
// must handle null.
Figure* leader_figure(int troop) {
  const int f = troops[troop]->figureList[0];
  return f > 0 && f < kFigureSlots ? figures[f] : nullptr;
}

// The members of the group `leader` leads get the engage bit (the same walk as move_group_followers).
void engage_followers(int leader) {
  // The upper 16 bits of a link name the group's leader, the lower 16 the next member: leader 5
  // followed by troop 9 is 5 * 65536 + 9 = 327689. A troop whose link names another leader is
  // itself only a member, so nothing happens.
  const uint32_t link = static_cast<uint32_t>(static_cast<int32_t>(troops[leader]->groupLink));
  if (link == 0 || static_cast<int>(link >> 16) != leader) return;
  int member = static_cast<int>(link & 0xffff);
  for (int visited = 0; visited < kRegimentSlots; ++visited) {
    if (member < 0 || member >= kRegimentSlots || member == leader || !troop_in_use(member)) return;
    move_flags(*troops[member]) |= kEngageOnTheWay;
    const uint32_t next = static_cast<uint32_t>(static_cast<int32_t>(troops[member]->groupLink));
    if (next == 0) return;
    member = static_cast<int>(next & 0xffff);
  }
}

// The patrol point after the one nearest to (col, row); the earlier point wins a tie.
void next_patrol_point(const MicrocodeRun& run, int n, int col, int row, int* outCol, int* outRow) {
  // Operand 0 holds the point count and the coordinate pairs start at operand 1. With points
  // (0,0), (10,0), (10,10) and position (9,1), the squared distances are 82, 2 and 82, so the
  // result is (10,10).
  int nearest = 0;
  int64_t best = -1;
  for (int i = 0; i < n; ++i) {
    const int64_t dc = run.operand(1 + 2 * i) - col, dr = run.operand(2 + 2 * i) - row;
    const int64_t d = dc * dc + dr * dr;
    if (best < 0 || d < best) best = d, nearest = i;
  }
  // Wraps from the last point to the first. The caller must ensure n is at least 1, or this
  // divides by zero.
  const int next = (nearest + 1) % n;
  *outCol = run.operand(1 + 2 * next);
  *outRow = run.operand(2 + 2 * next);
}

}  // namespace

MicrocodeStep run_goto(MicrocodeRun& run) {
  if (run.troop < 0) return run.next();  // the mission program has no troop to move
  // The run ends without advancing, so the same GOTO comes up again on a later run.
  if (!take_script_move()) return MicrocodeStep::End;
  if (!troop_alive_now(run.troop)) return run.next();
  int col = run.operand(0), row = run.operand(1);
  int state = B_BEWEGEN;
  // One negative coordinate is enough to select running. The complement, unlike a minus sign, can
  // also mark cell 0: -1 decodes to 0 and -13 to 12.
  if (col < 0 || row < 0) {
    state = B_LAUFEN;
    if (col < 0) col = ~col;
    if (row < 0) row = ~row;
  }
  const int first = troops[run.troop]->figureList[0];
  const Figure* leader = first > 0 && first < kFigureSlots ? figures[first] : nullptr;
  const int facing = leader != nullptr ? direction_from_vector(leader->col, leader->row, col, row) : 0;
  controlHooks.setMoveTarget(run.troop, col, row, facing, state);
  // If the troop did not accept the target, the instruction stays in the script for another try.
  if (move_took(run.troop)) {
    move_group_followers(run.troop, col, row, facing, state);
    run.cut();
  }
  return MicrocodeStep::End;
}

// The counter is shared by all troops, so scripts handled early in a tick can use up the moves of
// later ones.
bool take_script_move() {
  if (scriptMovesThisPass >= kScriptMovesPerTick) return false;
  ++scriptMovesThisPass;
  return true;
}

// Judges by the troop's state, so call it straight after setMoveTarget; a troop already in one of
// these states also counts as moving.
bool move_took(int troop) {
  if (!troop_in_use(troop)) return false;
  switch (troops[troop]->state) {
    case B_BEWEGEN:
    case B_FORM:
    case B_MOVEUNIT:
    case B_LAUFEN:
    case B_FASTUNIT: return true;
    default: return false;
  }
}

void move_group_followers(int leader, int col, int row, int facing, int state) {
  const uint32_t link = static_cast<uint32_t>(static_cast<int32_t>(troops[leader]->groupLink));
  if (link == 0 || static_cast<int>(link >> 16) != leader) return;
  int member = static_cast<int>(link & 0xffff);
  // A damaged chain that never returns to the leader stops after every slot was visited once.
  for (int visited = 0; visited < kRegimentSlots; ++visited) {
    if (member < 0 || member >= kRegimentSlots || member == leader || !troop_in_use(member)) return;
    // Preset to the leader's own target, so a value the hook leaves untouched is still usable.
    int c = col, r = row, f = facing;
    controlHooks.groupMemberSlot(col, row, member, 0, facing, &c, &r, &f);
    controlHooks.setMoveTarget(member, c, r, f, state);
    const uint32_t next = static_cast<uint32_t>(static_cast<int32_t>(troops[member]->groupLink));
    if (next == 0) return;
    member = static_cast<int>(next & 0xffff);
  }
}

// Unlike GOTO, coordinates are taken as they stand and the troop always gets B_BEWEGEN. The engage
// bit goes to the followers and the leader only once the move took.
MicrocodeStep run_gehezu(MicrocodeRun& run) {
  if (!troop_in_use(run.troop)) return run.next();
  if (!take_script_move()) return MicrocodeStep::End;
  const int col = run.operand(0), row = run.operand(1);
  const Figure* leader = leader_figure(run.troop);
  const int facing = leader != nullptr ? direction_from_vector(leader->col, leader->row, col, row) : 0;
  controlHooks.setMoveTarget(run.troop, col, row, facing, B_BEWEGEN);
  if (move_took(run.troop)) {
    move_group_followers(run.troop, col, row, facing, B_BEWEGEN);
    engage_followers(run.troop);
    run.cut();
    move_flags(*troops[run.troop]) |= kEngageOnTheWay;
  }
  return MicrocodeStep::End;
}

MicrocodeStep run_patrol(MicrocodeRun& run) {
  if (!troop_in_use(run.troop)) return run.next();
  const int t = run.troop;
  // The enemy check precedes take_script_move, so a patrol can attack even when the tick's moves
  // are used up.
  const int enemy = find_nearest_enemy(t, kPatrolEnemyRange, -1);
  if (enemy >= 0) {
    order_attack(t, enemy, kAttackByKind);
    const Figure* leader = leader_figure(t);
    controlHooks.raiseAlarm(t, leader ? leader->col : 0, leader ? leader->row : 0, 0);
    return MicrocodeStep::End;
  }
  move_flags(*troops[t]) |= kEngageOnTheWay;
  if (!take_script_move()) return MicrocodeStep::End;
  const int n = run.operand(0);
  const int first = troops[t]->figureList[0];
  const FigureMotion* walk = first > 0 && first < kFigureSlots ? figureMotions[first] : nullptr;
  const Figure* leader = leader_figure(t);
  // Also protects next_patrol_point from a count of zero.
  if (n < 1 || leader == nullptr) return MicrocodeStep::End;
  // Measures from the cell the leader was last sent to rather than where it stands, so a leader
  // sent to the second point gets the third next, even if it stopped short.
  const int fromCol = walk != nullptr ? walk->targetCol : leader->col;
  const int fromRow = walk != nullptr ? walk->targetRow : leader->row;
  int col = 0, row = 0;
  next_patrol_point(run, n, fromCol, fromRow, &col, &row);
  controlHooks.setMoveTarget(t, col, row, -1, B_BEWEGEN);
  if (move_took(t)) move_group_followers(t, col, row, -1, B_BEWEGEN);
  return MicrocodeStep::End;
}

MicrocodeStep run_formation(MicrocodeRun& run, bool turn) {
  if (!troop_in_use(run.troop)) return run.next();
  if (!take_script_move()) return MicrocodeStep::End;
  Troop& t = *troops[run.troop];
  Figure* leader = leader_figure(run.troop);
  // Waiting for the cooldown still costs a script move, as the move was claimed above.
  if (leader == nullptr || leader->meleeCooldown >= kFormationWaitCooldown) return MicrocodeStep::End;
  const int delay = reform_delay(t);
  // Set before the formation is tried, so a refused order also starts the cooldown. A delay of 9
  // draws from 4 to 9.
  leader->meleeCooldown = static_cast<uint8_t>(random_between(delay / 2, delay));
  // For a turn the value is folded into the six hex directions, negatives included: 7 becomes 1
  // and -1 becomes 5.
  const int v = run.operand(0);
  const int result = turn ? controlHooks.setFormation(run.troop, t.formation, (v % 6 + 6) % 6, -1, -1, 0)
                          : controlHooks.setFormation(run.troop, v, t.facing, -1, -1, 0);
  // A refused formation is stepped over instead of retried, unlike a refused walk. Either way the
  // run ends here.
  if (result >= 0) {
    run.cut();
  } else {
    run.next();
  }
  return MicrocodeStep::End;
}

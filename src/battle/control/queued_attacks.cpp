// The queued attack orders 123, 124 and 125 (see game_orders.h).
#include <cstdlib>

#include "battle/control/attack_orders.h"
#include "battle/control/game_orders.h"
#include "battle/control/hooks.h"
#include "battle/control/order_troop_fields.h"
#include "battle/control/player_table.h"
#include "battle/control/random_draw.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/ranged_handlers.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_values.h"

namespace {

constexpr int kShootingPhase = 4;

int long_range(int troop) {
  int shortRange = 0, shortValue = 0, longRange = 0, longValue = 0;
  get_shot_ranges(troop, &shortRange, &shortValue, &longRange, &longValue);
  return longRange;
}

// Columns and rows are tested apart, so the reach is a square block around the troop, edge
// included, not a hex distance.
bool within_reach(const MicrocodeRun& run, int col, int row) {
  return std::abs(col - run.troopCol) <= kQueuedAttackReach && std::abs(row - run.troopRow) <= kQueuedAttackReach;
}

void move_to(const MicrocodeRun& run, int col, int row, int state) {
  controlHooks.setMoveTarget(run.troop, col, row, troops[run.troop]->facing, state);
}

// The slot is read unchecked, so the caller must know the troop exists. Null comes back when the
// first list entry is no valid figure index (0 counts as none) or its figure slot is empty.
const Figure* target_leader(int target) {
  const int f = troops[target]->figureList[0];
  return f > 0 && f < kFigureSlots ? figures[f] : nullptr;
}

void attack_nearest(const MicrocodeRun& run) {
  const int enemy = find_nearest_enemy(run.troop, kQueuedAttackRange, -1);
  if (enemy >= 0) order_attack(run.troop, enemy, kAttackMove);
}

// A dead or leaderless target cuts the program before the troop is touched; otherwise the target
// is stored whether the troop then moves or shoots.
MicrocodeStep attack_troop(MicrocodeRun& run, int col, int row, int target) {
  const Figure* aim = troop_alive_now(target) ? target_leader(target) : nullptr;
  if (aim == nullptr) return run.cut();
  Troop& t = *troops[run.troop];
  t.targetTroop = target;
  if (t.rangedKind == 0) {
    move_to(run, col, row, B_ATTACK);
    return run.next();
  }
  set_attack_phase(t, kShootingPhase);
  // With a long range of 10 the limit is 20 / 3 = 6, so distance 5 shoots and 6 still moves.
  // Engines are ordered to shoot at any distance.
  if (troop_distance(run.troop, target) < long_range(run.troop) * 2 / 3 || is_engine_troop(run.troop)) {
    order_group_ranged_attack(run.troop, target, aim->col, aim->row);
  } else {
    move_to(run, col, row, B_ATTACK);
  }
  return run.next();
}

// The cell from which a shooter reaches a structure at (col, row): a third of its long range from
// the structure toward the troop.
void firing_point(const MicrocodeRun& run, int* col, int* row) {
  const int dir = hex_direction12(*col, *row, run.troopCol, run.troopRow);
  for (int step = long_range(run.troop) / 3; step > 0; --step) {
    // The neighbour offsets differ between odd and even rows, so they are looked up afresh for
    // each step, while the direction stays as first found. A long range of 10 gives three steps,
    // one below 3 none.
    const HexStep s = hexNeighbours[*row & 1][dir];
    *col += s.dx, *row += s.dy;
  }
}

MicrocodeStep attack_cell(MicrocodeRun& run, int col, int row, int target) {
  // Values below -2 name a structure: -3 is structure 1, -4 is structure 2. An index past the
  // table skips the state test.
  if (target < -2) {
    const int structure = -2 - target;
    if (structure < complexCount && complexes[structure].complexState >= 4) return run.cut();
  }
  const bool shooter = troops[run.troop]->rangedKind != 0;
  int pointCol = col, pointRow = row;
  if (shooter && target < -2) firing_point(run, &pointCol, &pointRow);
  const bool far = !within_reach(run, pointCol, pointRow);
  if (!shooter) {
    if (far) move_to(run, pointCol, pointRow, B_BEWEGEN);
  } else if (far && cell_distance(run.troopCol, run.troopRow, pointCol, pointRow) > long_range(run.troop) / 2) {
    move_to(run, pointCol, pointRow, B_BEWEGEN);
  } else {
    order_group_ranged_attack(run.troop, -1, col, row);
  }
  return run.next();
}

// 124: near a troop, with a spare byte before its operands.
MicrocodeStep attack_near(MicrocodeRun& run) {
  const uint8_t* at = run.code + run.pos + 2;
  int col = microcode_operand(at), row = microcode_operand(at + 2);
  const int target = microcode_operand(at + 4);
  if (target >= 0) {
    const Figure* aim = troop_alive_now(target) ? target_leader(target) : nullptr;
    if (aim == nullptr) return run.cut();
    // Separate draws spread the goal over the five by five cells centred on the leader.
    col = aim->col + random_between(-2, 2);
    row = aim->row + random_between(-2, 2);
  }
  if (within_reach(run, col, row)) {
    attack_nearest(run);
  } else {
    move_to(run, col, row, B_BEWEGEN);
  }
  return run.next();
}

}  // namespace

MicrocodeStep run_queued_attack(MicrocodeRun& run) {
  switch (run.code[run.pos]) {
    case 123: {
      const int col = run.operand(0), row = run.operand(1), target = run.operand(2);
      return target >= 0 ? attack_troop(run, col, row, target) : attack_cell(run, col, row, target);
    }
    case 124: return attack_near(run);
    // Takes 125 and any other opcode without reading operands; the program advances even when no
    // enemy is found.
    default: attack_nearest(run); return run.next();
  }
}

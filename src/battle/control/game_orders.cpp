/*
 * Dispatches the orders 120 to 126 and holds the steps that their handlers share. `run_game_order`
 * picks the handler, whose answer in `step` tells how the script goes on. `start_worker_walk`
 * sends the leader off, and `complete_work` closes a worker order.
 */
#include "battle/control/game_orders.h"

#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/order_troop_fields.h"
#include "battle/control/player_table.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/path_search.h"
#include "core/event_sound.h"

namespace {

constexpr int kRemoteController = 5;
constexpr int kWorkerSoundKind = 8;
constexpr int kWorkerSound = 10;

Figure* leader_of_troop(int troop) {
  const int f = troops[troop]->figureList[0];
  return f > 0 && f < kFigureSlots ? figures[f] : nullptr;
}

}  // namespace

bool run_game_order(MicrocodeRun& run, MicrocodeStep* step) {
  const uint8_t op = run.code[run.pos];
  if (op < 120 || op > 126) return false;
  // The order of these tests matters, since the leader lookup dereferences the troop. An order
  // without a troop or leader is stepped over, so it cannot hold up the script.
  if (!troop_in_use(run.troop) || leader_of_troop(run.troop) == nullptr) {
    *step = run.next();
    return true;
  }
  switch (op) {
    case 120: *step = run_bridge_or_tower(run, false); break;
    case 121: *step = run_wall(run); break;
    case 122: *step = run_bridge_or_tower(run, true); break;
    case 126: *step = run_structure_site(run); break;
    default: *step = run_queued_attack(run); break;
  }
  return true;
}

bool worker_path(const MicrocodeRun& run, int col, int row) {
  return find_figure_path(run.troopCol, run.troopRow, col, row, run.troop, 0, kWorkerPathFlags) >= 1;
}

bool start_worker_walk(const MicrocodeRun& run, int col, int row) {
  const int troop = run.troop;
  // The path is tested before the motion and state are set here, so after a failure the caller can
  // go on to another cell.
  if (!worker_path(run, col, row)) return false;
  Troop& t = *troops[troop];
  const int leader = t.figureList[0];
  if (FigureMotion* m = figureMotions[leader]) {
    m->targetCol = static_cast<int16_t>(col);
    m->targetRow = static_cast<int16_t>(row);
    m->pathStep = 1;
    m->speed = kWorkerSpeed;
    m->delay = 0;
    m->moveDone = m->moveTotal = m->waitTicks = 0;
  }
  t.state = B_BEWEGEN;
  t.targetFormation = t.formation;
  if (controlHooks.networkGame() && t.controller < kRemoteController) controlHooks.sendUnitGoto(troop, leader);
  return true;
}

bool start_worker_walk_near(const MicrocodeRun& run, int col, int row) {
  if (start_worker_walk(run, col, row)) return true;
  for (int dir = 0; dir < 6; ++dir) {
    // The neighbour offsets depend on the row's parity. The first direction with a path wins, even
    // if a later one would be shorter.
    const HexStep step = hexNeighbours[row & 1][dir];
    if (start_worker_walk(run, col + step.dx, row + step.dy)) return true;
  }
  return false;
}

void complete_work(const MicrocodeRun& run, int refereeArgument) {
  work_task(*troops[run.troop]) = 0;
  if (tutorialGoals) referee.HandleEvent(RE_WORKER_TASK, run.troop, refereeArgument);
  const Figure* leader = leader_of_troop(run.troop);
  // Multiplying by 65537 puts the troop number in both 16-bit halves: troop 3 gives 196611.
  // Without a leader the sound gets cell 0.
  play_event_sound(run.troopCol, run.troopRow, leader != nullptr ? static_cast<int>(leader->cell) : 0, kWorkerSoundKind,
                   run.troop, kWorkerSound, run.troop * 65537);
}

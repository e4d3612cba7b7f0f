// The orders that the game itself writes into a troop's script (they have no keyword): the worker
// orders 120 (bridge), 121 (wall), 122 (tower) and 126 (structure), which stay until the work is
// finished, and the queued attacks 123 (on a troop or a cell), 124 (near a troop) and 125 (the
// nearest enemy), which stay until their target is gone.
//
// A worker order walks its troop to the site, works there and, once the work is done, clears the
// troop's work task, tells the referee (tutorial goals) and plays the worker's event sound. A walk
// needs a path for the leader from the troop's cell (its leader's cell when the run began). The
// moves of these orders keep the troop's facing.
#pragma once

#include "battle/control/microcode_types.h"

constexpr int kWorkerSpeed = 128;
constexpr int kWorkerPathFlags = 512;
constexpr int kStructureWorkSteps = 8;  // a structure site is done at progress 8, one step per 3 s
constexpr int kWallSteps = 5;
constexpr int kQueuedAttackReach = 5;  // columns and rows within which a queued attack strikes
constexpr int kQueuedAttackRange = 8;

// Carries out one of the orders above; false when `run`'s opcode is none of them.
bool run_game_order(MicrocodeRun& run, MicrocodeStep* step);

// Parts shared by the order files.
MicrocodeStep run_bridge_or_tower(MicrocodeRun& run, bool tower);
MicrocodeStep run_wall(MicrocodeRun& run);
MicrocodeStep run_structure_site(MicrocodeRun& run);
MicrocodeStep run_queued_attack(MicrocodeRun& run);
// Whether the leader finds a path from the troop's cell to (col, row).
bool worker_path(const MicrocodeRun& run, int col, int row);
// Starts the leader's walk from the troop's cell to (col, row); false without a path.
bool start_worker_walk(const MicrocodeRun& run, int col, int row);
// The same to (col, row) or, without a path there, to the first of its six neighbours with one.
bool start_worker_walk_near(const MicrocodeRun& run, int col, int row);
// The end of a worker order: no work task, the referee told (`refereeArgument`), the event sound.
void complete_work(const MicrocodeRun& run, int refereeArgument);

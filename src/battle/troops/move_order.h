// The one entry through which a troop is told to go somewhere: the player's clicks, the event
// code, attack orders, the AI, battle groups and building troops all call `set_move_target`. It
// turns a troop on the spot, re-targets a move under way, plans the one path of a block mover, or
// plans the formation at the target and a path for the leader (for every member when the move
// climbs onto or leaves a wall), and tells the network peers of a troop of this machine.
#pragma once

constexpr int kMsgUnitGoto = 6;
constexpr int kUnitGotoBytes = 140;
constexpr int kMsgMultibasMove = 44;
constexpr int kMultibasMoveBytes = 52;
constexpr int kAttackPathCut = 3;  // an attack move keeps directions 0..3 of the leader's path

// Orders `troop` to (col, row) with `facing` (-1: its present facing) in `newState` (usually
// B_BEWEGEN, B_LAUFEN or B_ATTACK). 1 when the order was taken or nothing had to change; 0 when
// refused: target off the map, a leader that can neither walk, run nor fly, a troop riding in a
// transport (state 100), or no place or path at the target (the members then keep no route).
int set_move_target(int troop, int col, int row, int facing, int newState);

// Resets a troop's paths before a new plan. Every plan replaces the paths it makes whole, so there is
// nothing to reset: the circle run, its one caller, writes the status, step and directions of every
// figure's motion (or of the troop's single path) it then follows. Callers name the step where a plan
// begins.
void reset_troop_paths(int troop);

// Resets the motion of every member for a new order: `isLeader` 0, speed 128, every counter and
// flag 0, no route (pathStatus 0, first direction 0).
void reset_member_motions(int troop);

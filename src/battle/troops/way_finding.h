// Finding a way for a member of a formation whose direct step is blocked, without a search on the
// timer thread: a probe walk of at most 20 cells toward the goal, side steps, stepping onto the
// cells of the members ahead or into their footprints (the last eight start cells of their steps),
// and, when nothing helps, a route request for the control thread's path worker.
#pragma once

#include "battle/troops/hex_cell.h"

constexpr int kProbeSteps = 20;
constexpr int kProbeMemory = 5;       // a probe that comes back onto one of its last five cells fails
constexpr int kProbeNear = 4;         // goals closer than this (columns plus rows) keep the direction
constexpr int kProbeFar = 15;         // from here on a probe must end nearer the goal than it began
constexpr int kSideStepCost = 23;     // a side step needs a cost of at most this
constexpr int kTrailNotStarted = 12;  // `trailFollow` of a footstep search that found nothing yet

// The first direction 0..5 of a probe walk from (fromCol, fromRow) toward the goal, or -1 when the
// goal is off the map or impassable, the probe is boxed in or comes back onto one of its last five
// cells. The probe walks with the figure's level (its flags are put back) and ends on the goal or
// after 20 steps; `end` (when given) gets the cell where it ended.
int walk_toward(int fromCol, int fromRow, int goalCol, int goalRow, int troop, int figure, int d,
                HexCell* end = nullptr);

// The direction in which the figure of member `member` should leave its cell toward the goal: d
// itself for near or unusable goals, else the probe's direction; -1 when a route has been asked for
// instead (the member then walks its own route, `pathStatus` 254). A full request ring keeps d.
int find_way(int goalCol, int goalRow, int troop, int figure, int d, int leaderFigure, int member);

// The way around a blocked step in direction d from (col, row) = cell: a side step, a cell of a
// member ahead, a footprint of one, or -1 after asking for a route to the member's final slot.
int detour_step(int troop, int figure, int member, int col, int row, int cell, int d);

// True when the cell lies in a narrow place: some neighbour is impassable and so is the cell
// beyond it, or one of the two cells beside that one.
bool narrow_place(int col, int row, int cell, int troop, int figure);

// The member's slot when the troop stands with its leader on `base` in formation `formationBits`
// (its lowest bit; REIHE2 when none is set) facing `facing`; a member outside the table keeps
// the base.
HexCell formation_slot(int troop, int formationBits, int facing, int member, HexCell base);

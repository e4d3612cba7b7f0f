// Where a worker fetches building material, and whether a member may stand where it is.
//
// The supply point is two cells beside the nearest supply troop (a block-moving troop of class 30
// of the worker's owner) within 20 cells, in the direction two turns clockwise from the supply
// troop's facing; failing that, the nearest forest cell in the 30 x 30 square around the worker
// that lies nearer than what was found. Nothing farther than 29 cells counts.
#pragma once

constexpr int kSupplyTroopClass = 30;
constexpr int kSupplyTroopReach = 20;
constexpr int kSupplyFarthest = 29;
constexpr int kForestSearchBack = 15;  // the square runs from -15 to +14 around the worker

// True with the supply cell in (col, row); false (outputs unchanged) when there is none.
bool find_supply_point(int troop, int* col, int* row);

// True when member n of the troop is figure f, stands inside the map on a cell with a free figure
// slot whose terrain a figure may stand on (walls count) and that no earlier member shares.
bool member_position_valid(int troop, int member, int figure);

// What happens when a figure arrives on a cell: the objects there act (cell events run, ammunition
// is picked up, traps spring, birds and bats rise), the troop's first figure books structures and
// areas for the referee, and a figure that now stands next to an enemy starts a melee.
#pragma once

// Map object types that act on an entering figure.
constexpr int kObjEvent = 5;
constexpr int kObjCellEvent = 16;
constexpr int kObjArrows = 20;
constexpr int kObjBolts = 22;
constexpr int kObjSpears = 23;
constexpr int kObjBirdRoost = 32;
constexpr int kObjTrap = 33;
constexpr int kObjBatRoost = 35;
constexpr int kTrapArmed = 8;  // first parameter from here on: armed
constexpr int kTrapSprung = 4;
constexpr int kMaxPickedAmmo = 10;

// Figure `figure` has arrived on `cell` = (col, row). 1 when the entry started a melee, else 0
// (also 0 when the figure died on the cell or does not exist).
int figure_enters_cell(int figure, int cell, int col, int row);

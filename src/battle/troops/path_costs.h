// Step costs of the path searches: may a figure, or a troop moving as one block, enter a cell, and
// at what cost. A cost above 24 keeps figures off the cell; 99 is impassable. Costs read troops,
// figures and cells without a lock, so a cost may see a figure in mid-move.
#pragma once

struct Troop;

// Figure flags that the costs read.
enum : int {
  FF_UPPER_LEVEL = 0x04,  // on walls and the cells joined to them
  FF_FLYING_HIGH = 0x08,
  FF_FLYING_LOW = 0x40,
  FF_AIRBORNE = FF_FLYING_HIGH | FF_FLYING_LOW,
};
constexpr int kFireBits = 0x8000;       // CellArea: burns or burnt
constexpr int kFireBlockBits = 0x4000;  // with kFireBits: a fire that closes the cell
constexpr int kFireExtraCost = 9;
constexpr int kLargeFigureClass = 200;  // class letters from here on are large figures
constexpr int kRampClosedGroup = 162;   // groupClass that may not use ramps

// Cost for the block-moving `troop` whose figure `figure` steps from cell `from` (-1: no height
// test) to cell `to`; uses the troop rows of terrainCost.
int path_step_cost(int to, int from, int troop, int figure);

// Cost for figure `figure` of `troop` stepping from `from` (-1: no height test) to `to`; uses the
// figure rows of terrainCost. Also asked by formation movement, melee and wheeling.
int step_cost(int to, int from, int troop, int figure);
// step_cost for a mover whose troop record `t` (slot `troop`) and figure flags are at hand; `to`
// must lie on the map. The figure search asks it for every neighbour it tests.
int figure_step_cost(int to, int from, const Troop& t, int troop, int flags);

// May a block-moving troop whose leader stands on `cell` = (col, row) step in `direction` 0..5:
// every member around the leader must be able to enter its next cell.
bool troop_footprint_can_step(int troop, int cell, int col, int row, int direction);

// A map test that also records the hooks of the troop tick, troop states and effects: kills and
// damage act on the records as the real ones do (a kill takes the figure out of its troop's list),
// everything else is written down in `calls` in the order it happened.
#pragma once

#include <string>
#include <vector>

#include "battle/troops/hooks.h"
#include "map_fixture.h"

struct TickFakes {
  std::vector<std::string> calls;            // "circle 3", "cast 3", "flee 3", "slots 5 0", "force 3", ...
  std::vector<int> killed;                   // figures
  std::vector<std::pair<int, int>> damaged;  // figure, damage
  std::vector<PaintedCell> minimap;
  int frame = 0;
  int steps = 0;
  int precipitation = 0;
  int minimapCopies = 0;
};
extern TickFakes tick;

class TickTest : public MapTest {
 protected:
  void SetUp() override;
  // A troop in `slot` of `count` figures numbered from `first`, standing in a row from (col, row)
  // eastwards, each in its cell's main slot, with full hit points `hp`.
  Troop* troop_in_row(int slot, int first, int count, int col, int row, int hp = 10);
};

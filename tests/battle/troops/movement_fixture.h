// A battle map for the movers, cell entry and placement: the text maps of HexMapTest with a map
// object table and structures, and recording fakes for the hooks these reach (dice, hostility,
// event code, the referee, the network, the view). `calls` lists what went out, in order.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "battle/troops/hooks.h"
#include "hex_map_fixture.h"

struct MoveFakes {
  std::vector<std::string> calls;  // "microcode -13 2", "birds 1 at 3,4", "area 1 fig 10 bits 5", ...
  std::deque<int> rolls;           // scripted dice; 0 once used up
  int multiplayer = 0;
  int32_t viewX = 0, viewY = 0;
};
extern MoveFakes moves;

class MovementTest : public HexMapTest {
 protected:
  void SetUp() override;
  // A text map (see HexMapTest) with `objects` free map object slots and `structures` structures.
  void map(const std::vector<std::string>& rows, int objects = 16, int structures = 0);
  // A block-moving troop (moveFlags 1 unless `wheels`) of figures standing on `cells`, with motion
  // speed 100, walking speed `speed` and an empty path.
  Troop* block(int slot, const std::vector<std::pair<int, int>>& cells, int first, int controller = 1, int speed = 20);
  // Puts a map object of `type` with first parameter `p1` on the cell; answers its index.
  int object(int type, int p1, int col, int row, int graphic = 0);
  // The figure indexes in the cell's slots.
  std::vector<int> slots(int col, int row);
  bool called(const std::string& what) const;
  // Starts the test over (for tables of cases).
  void fresh() {
    TearDown();
    SetUp();
  }

  std::vector<MapObject> objects_;
  std::vector<Complex> complexes_;
};

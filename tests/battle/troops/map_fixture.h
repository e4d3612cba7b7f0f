// A small hex map (cells, area words, structures, map objects) over the troop tables, and
// recording fakes for the troop hooks: sent messages, scripted dice, the network role, the clock and
// painted minimap cells. Everything is put back when the test ends.
#pragma once

#include <deque>
#include <vector>

#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "troop_fixture.h"

struct SentMessage {
  int mode;
  int type;
  std::vector<uint8_t> bytes;
};

struct PaintedCell {
  int col, row;
  uint16_t colour;
};

// What the fakes record and answer; cleared at the start of every test.
struct HookFakes {
  std::vector<SentMessage> sent;
  std::vector<PaintedCell> painted;
  std::deque<int> rolls;  // scripted dice; 0 once used up
  int multiplayer = 0;
  int host = 0;
  int seconds = 0;
  int rgb565 = 1;
  int groundChanges = 0;
  std::vector<int> terrainCost = std::vector<int>(30, 2);
  std::vector<uint8_t> viewMap;
};
extern HookFakes fakes;

class MapTest : public TroopTablesTest {
 protected:
  void SetUp() override;

  // A map of width x height plain cells (terrain 0, graphic 1, no structure) and `objects` free
  // object slots.
  void make_map(int width, int height, int objects = 32);
  MapCell& cell(int col, int row) { return mapCells[row * mapWidth + col]; }
  CellArea& area(int col, int row) { return cellAreas[row * mapWidth + col]; }
  int index(int col, int row) const { return row * mapWidth + col; }
  // The object indexes of the cell's chain, in order.
  std::vector<int> chain(int col, int row) const;
  // A figure standing in a slot of a cell (the figure record only; no troop list).
  Figure* place(int figure, int troop, int col, int row, int slot);

  std::vector<MapCell> cells_;
  std::vector<CellArea> areas_;
  std::vector<MapObject> objects_;
  std::vector<Complex> complexes_;
};

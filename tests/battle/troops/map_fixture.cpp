/*
 * Backs the map tests with memory and scripted answers. SetUp clears the shared `fakes` and points
 * the troop hooks at small functions that read or record there; make_map then fills the fixture's
 * vectors and aims the global map pointers at them. Cells, chains and figures can be used only
 * after make_map, and structures must be in `complexes_` before it runs.
 */
#include "map_fixture.h"

#include <cstring>

// Global because the hook functions below have no fixture object to reach.
HookFakes fakes;

namespace {

int fake_multiplayer() { return fakes.multiplayer; }
int fake_host() { return fakes.host; }
int fake_send(int mode, const void* payload, int size, int type) {
  const auto* p = static_cast<const uint8_t*>(payload);
  // The bytes are copied, so a test can read them after the sender's buffer is gone.
  fakes.sent.push_back({mode, type, std::vector<uint8_t>(p, p + size)});
  return 1;
}
int fake_seconds() { return fakes.seconds; }
int fake_random() {
  // With no roll queued the die gives 0, its lowest face.
  if (fakes.rolls.empty()) return 0;
  const int roll = fakes.rolls.front();
  fakes.rolls.pop_front();
  return roll;
}
int fake_terrain_cost(int terrain) {
  // The default table has 30 entries of 2, so terrain 29 costs 2 and terrain 30 costs 99.
  return terrain >= 0 && terrain < static_cast<int>(fakes.terrainCost.size()) ? fakes.terrainCost[terrain] : 99;
}
// Just the entered cell's terrain counts; `to` must be a valid cell index.
int fake_step_cost(int to, int, int, int) { return fake_terrain_cost(mapCells[to].terrain); }
uint8_t* fake_view_map() { return fakes.viewMap.empty() ? nullptr : fakes.viewMap.data(); }
void fake_paint(int col, int row, uint16_t colour) { fakes.painted.push_back({col, row, colour}); }
int fake_565() { return fakes.rgb565; }
void fake_ground_changed(int) { ++fakes.groundChanges; }

}  // namespace

void MapTest::SetUp() {
  TroopTablesTest::SetUp();
  // Must follow no test's leftovers, so queued rolls and sent messages are dropped together.
  fakes = HookFakes{};
  troopsHooks.multiplayerOn = fake_multiplayer;
  troopsHooks.isHost = fake_host;
  troopsHooks.gamecomSend = fake_send;
  troopsHooks.gameSeconds = fake_seconds;
  troopsHooks.random = fake_random;
  troopsHooks.terrainStepCost = fake_terrain_cost;
  troopsHooks.stepCost = fake_step_cost;
  troopsHooks.localViewMap = fake_view_map;
  troopsHooks.paintCellColour = fake_paint;
  troopsHooks.pixelFormat565 = fake_565;
  troopsHooks.groundChanged = fake_ground_changed;
}

void MapTest::make_map(int width, int height, int objects) {
  cells_.assign(static_cast<size_t>(width * height), MapCell{});
  for (MapCell& c : cells_) c.graphic = 1;
  areas_.assign(cells_.size(), CellArea{});
  for (CellArea& a : areas_) a.complexRef = kComplexNone;
  objects_.assign(static_cast<size_t>(objects), MapObject{});
  // A slot counts as unused by its type, so each one is marked explicitly.
  for (MapObject& o : objects_) o.type = kMapObjectFree;
  // The globals point into the vectors, so they are set after filling and go stale if a vector is
  // resized later.
  mapCells = cells_.data();
  cellAreas = areas_.data();
  mapWidth = width;
  mapHeight = height;
  mapCellCount = width * height;
  mapObjects = objects_.data();
  // Index 0 ends a chain, which leaves one slot fewer for use: 32 slots hold 31 objects.
  mapObjectCount = mapObjectCapacity = objects;
  complexes = complexes_.empty() ? nullptr : complexes_.data();
  complexCount = static_cast<int>(complexes_.size());
}

std::vector<int> MapTest::chain(int col, int row) const {
  std::vector<int> out;
  // The size limit ends the walk even if the chain loops.
  for (int i = mapCells[index(col, row)].firstObject; i != 0 && out.size() < objects_.size(); i = mapObjects[i].next)
    out.push_back(i);
  return out;
}

Figure* MapTest::place(int figure, int troop, int col, int row, int slot) {
  // A figure that already exists keeps its record and is only given its new place.
  if (!figures[figure]) {
    EXPECT_EQ(alloc_figure(figure, 0), 1);
  }
  Figure* f = figures[figure];
  f->troop = static_cast<int16_t>(troop);
  f->col = static_cast<int16_t>(col);
  f->row = static_cast<int16_t>(row);
  f->cell = index(col, row);
  cell(col, row).figureSlots[slot] = static_cast<uint16_t>(figure);
  return f;
}

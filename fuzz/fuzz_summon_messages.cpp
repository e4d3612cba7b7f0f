// Network frames of summoned troops and burning cells (LOAD_SINGLE_UNIT, SUMMON_GHOST,
// SET_VERBRENNT) as a peer sends them: each frame is a type byte, a byte whose bit 0 says whether
// it came from the host, a length byte and that many payload bytes, applied in turn to a small
// battle (a 16 x 16 map with one troop and room for map objects).
#include <vector>

#include "battle/control/burning_ground.h"
#include "battle/control/hooks.h"
#include "battle/control/reset.h"
#include "battle/control/summon_messages.h"
#include "battle/control/summon_receive.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"
#include "fuzz_support.h"

namespace {

constexpr int kSide = 16;

// A troop of one figure (numbered 1000 + slot) in the slot the message names.
int make_troop(int, int mode) {
  const int slot = mode < 0 ? -mode - 1 : 1;
  if (slot < 0 || slot >= kRegimentSlots || !alloc_troop(slot) || !alloc_figure(1000 + slot, 0)) return -1;
  Troop& t = *troops[slot];
  t.figureCount = t.fullStrength = 1;
  t.figureList[0] = static_cast<uint16_t>(1000 + slot);
  figures[1000 + slot]->troop = static_cast<int16_t>(slot);
  return slot;
}

void build_battle(std::vector<MapCell>& cells, std::vector<CellArea>& areas, std::vector<MapObject>& objects) {
  cells.assign(kSide * kSide, MapCell{});
  areas.assign(cells.size(), CellArea{});
  for (CellArea& a : areas) a.complexRef = kComplexNone;
  objects.assign(64, MapObject{});
  for (MapObject& o : objects) o.type = kMapObjectFree;
  mapCells = cells.data();
  cellAreas = areas.data();
  mapWidth = mapHeight = kSide;
  mapCellCount = kSide * kSide;
  mapObjects = objects.data();
  mapObjectCount = mapObjectCapacity = static_cast<int>(objects.size());
  for (int s = 0; s < kTerrainSets; ++s) transitionBaseTiles[s] = static_cast<uint16_t>(500 + s);
  for (int k = 0; k < kTransitionMasks; ++k) transitionTiles[1][k] = static_cast<uint16_t>(600 + k);
  alloc_troop(0);
  alloc_figure(1, 0);
  Troop& t = *troops[0];
  t.figureCount = t.fullStrength = 1;
  t.figureList[0] = uint16_t{1};
  figures[1]->col = figures[1]->row = int16_t{3};
  figures[1]->cell = 3 * kSide + 3;
  cells[3 * kSide + 3].figureSlots[0] = uint16_t{1};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  levelHeap = plat::heap_create();
  std::vector<MapCell> cells;
  std::vector<CellArea> areas;
  std::vector<MapObject> objects;
  build_battle(cells, areas, objects);
  controlHooks.createTroop = make_troop;
  for (size_t at = 0; at + 3 <= size;) {
    const int type = data[at];
    const bool fromHost = (data[at + 1] & 1) != 0;
    const size_t length = data[at + 2];
    at += 3;
    const size_t take = length < size - at ? length : size - at;
    std::vector<uint8_t> payload(data + at, data + at + take);  // exactly the frame, for the sanitizers
    const int n = static_cast<int>(payload.size());
    if (!receive_summon_message(type, fromHost, payload.data(), n))
      receive_set_verbrennt(type, fromHost, payload.data(), n);
    at += take;
  }
  reset_control_state();
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  return 0;
}

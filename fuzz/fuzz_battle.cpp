/*
 * Sets up and tears down the small battle that messages are applied to. The constructor fills
 * vectors owned by the object and points the game's global tables at them, so only one world may
 * live at a time. Map objects, troops and figures are created after those tables are in place.
 */
#include "fuzz_battle.h"

#include <string>

#include "battle/control/reset.h"
#include "battle/troops/building_messages.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/reset.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"
#include "fuzz_support.h"
#include "programs/gh2/wire_hooks.h"

namespace fuzz {

void wire_game_once() {
  // The static's initializer runs on the first call only, so later inputs in the same process keep
  // the wiring.
  static const bool wired = [] {
    wire_game_hooks();
    return true;
  }();
  (void)wired;
}

void provide_level_archives() {
  static const bool written = [] {
    for (const std::string name : {"patch", "obj", "menu"}) {
      write_scratch(name + ".dat", std::vector<uint8_t>(64, 0));
      write_scratch(name + ".key", std::vector<uint8_t>{});
    }
    return true;
  }();
  (void)written;
}

BattleWorld::BattleWorld() {
  levelHeap = plat::heap_create();
  cells_.assign(kBattleSide * kBattleSide, MapCell{});
  areas_.assign(cells_.size(), CellArea{});
  // Zero is a real structure index, used by the anchor cell below, so empty areas need the
  // explicit none value.
  for (CellArea& a : areas_) a.complexRef = kComplexNone;
  objects_.assign(64, MapObject{});
  for (MapObject& o : objects_) o.type = kMapObjectFree;
  structures_.assign(1, Complex{});
  structures_[0].maxHp = uint16_t{100};
  structures_[0].anchorCol = uint16_t{8};
  structures_[0].anchorRow = uint16_t{8};
  areas_[8 * kBattleSide + 8].complexRef = uint16_t{0};
  mapCells = cells_.data();
  cellAreas = areas_.data();
  mapWidth = mapHeight = kBattleSide;
  mapCellCount = kBattleSide * kBattleSide;
  mapObjects = objects_.data();
  // The count covers all 64 slots from the start; an unused one is marked by its type,
  // kMapObjectFree.
  mapObjectCount = mapObjectCapacity = static_cast<int>(objects_.size());
  complexes = structures_.data();
  complexCount = 1;
  for (int s = 0; s < kTerrainSets; ++s) transitionBaseTiles[s] = static_cast<uint16_t>(500 + s);
  for (int k = 0; k < kTransitionMasks; ++k) transitionTiles[1][k] = static_cast<uint16_t>(600 + k);
  create_map_object(25, 0, 0, 0, 0, 0, 8, 8, 100);
  create_map_object(kObjTowerSite, 0, 0, 0, 0, 0, 3, 3, 20);
  create_map_object(kObjFordSite, 0, 0, 0, 0, 0, 4, 3, 1);
  create_map_object(kObjBridgeSite, 0, 0, 0, 0, 0, 5, 5, 0);
  // Figure numbers run on across the troops from 1 to 9, because a cell's figure slot left at 0
  // holds none.
  int figure = 1;
  for (int troop = 0; troop < 3; ++troop) {
    alloc_troop(troop);
    Troop& t = *troops[troop];
    t.figureCount = t.fullStrength = 3;
    t.moveFlags = troop == 2;
    t.items[0] = 42 + 1;
    for (int m = 0; m < 3; ++m, ++figure) {
      alloc_figure(figure, 0);
      Figure& f = *figures[figure];
      f.troop = static_cast<int16_t>(troop);
      f.col = static_cast<int16_t>(2 + m);
      f.row = static_cast<int16_t>(2 + 2 * troop);
      // Cells are numbered row by row: figure 6 (troop 1, m 2) stands at column 4, row 4, cell 4 *
      // 16 + 4 = 68.
      f.cell = f.row * kBattleSide + f.col;
      f.hp = int16_t{20};
      cells_[static_cast<size_t>(f.cell.get())].figureSlots[0] = static_cast<uint16_t>(figure);
      t.figureList[m] = static_cast<uint16_t>(figure);
    }
  }
}

// The resets come first, while the heap and the vectors behind the global pointers still exist;
// the vectors go after this body ends.
BattleWorld::~BattleWorld() {
  reset_control_state();
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
}

}  // namespace fuzz

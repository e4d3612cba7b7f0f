/*
 * Paints a cell with a set's base graphic, then revisits its six neighbours, strips the set's old
 * transition pieces from each and lays new ones according to which of their own neighbours now
 * show that base. The pieces are map objects in the cell's chain. Both removal and re-tiling read
 * the tables defined here, so these have to be filled before a cell is changed.
 */
#include "battle/troops/terrain_change.h"

#include <cstring>

#include "battle/troops/cell_marks.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"

uint16_t transitionBaseTiles[kTerrainSets];
uint16_t transitionTiles[kTerrainSets][kTransitionMasks];

namespace {

bool is_transition_piece(int set, int graphic) {
  // Masks without a piece hold 0 in the table, so graphic 0 would match one of them if it were not
  // turned away first.
  if (graphic == 0) return false;
  for (uint16_t piece : transitionTiles[set])
    if (piece == graphic) return true;
  return false;
}

// The first type-1 object of the chain that matches; 0 for none.
int first_matching_transition(const MapCell& cell, int all, int set) {
  const int slots = map_object_slots();
  int index = cell.firstObject;
  // Counting the steps ends the walk even when the links form a loop.
  for (int seen = 0; index >= 1 && index < slots && seen < slots; ++seen) {
    const MapObject& o = mapObjects[index];
    if (o.type == kObjTransition && (all ? o.graphicId != 0 : is_transition_piece(set, o.graphicId))) return index;
    index = o.next;
  }
  return 0;
}

// Mask of the six neighbours of (col, row) that show `graphic`.
int neighbour_mask(int col, int row, int graphic) {
  int mask = 0;
  for (int j = 0; j < 6; ++j) {
    int c = col, r = row;
    hex_step(&c, &r, j);
    const MapCell* n = map_cell_at(c, r);
    if (n && n->graphic == graphic) mask |= 1 << j;
  }
  return mask;
}

void add_piece(int col, int row, int graphic) {
  if (graphic != 0) create_map_object(kObjTransition, 0, 0, 0, graphic, kCreateAlways, col, row, 0);
}

}  // namespace

void remove_transitions(int cell, int all, int set) {
  if (!mapCells || cell < 0 || cell >= mapCellCount || set < 0 || set >= kTerrainSets) return;
  // Each removal restarts from the chain's head; a removal that fails ends the loop.
  for (int guard = map_object_slots(); guard > 0; --guard) {
    const int index = first_matching_transition(mapCells[cell], all, set);
    if (!index) return;
    remove_map_object(kColIsCellIndex, cell, index, kRemoveByIndex);
    if (mapObjects[index].type != kMapObjectFree) return;
  }
}

void set_cell_terrain(int col, int row, int cell, int set) {
  if (set < 0 || set >= kTerrainSets) return;
  MapCell* target = map_cell_at(col, row);
  if (!target && mapCells && mapWidth > 0 && cell >= 0 && cell < mapCellCount) {
    // With a map 100 cells wide, index 250 gives column 50, row 2.
    col = cell % mapWidth;
    row = cell / mapWidth;
    target = map_cell_at(col, row);
  }
  if (!target) return;
  const uint16_t base = transitionBaseTiles[set];
  if (target->graphic == base || is_water_terrain(target->terrain)) return;

  // This must precede the neighbour loop, because neighbour_mask counts this cell by its graphic.
  target->graphic = base;
  // Terrain with a step cost of 24 or more keeps its code and changes only its look.
  if (troopsHooks.terrainStepCost(target->terrain) < 24) target->terrain = kTerrainBurnt;
  remove_transitions(static_cast<int>(target - mapCells), 1, set);

  for (int i = 0; i < 6; ++i) {
    int c = col, r = row;
    hex_step(&c, &r, i);
    const MapCell* n = map_cell_at(c, r);
    if (!n || n->graphic == base) continue;
    remove_transitions(static_cast<int>(n - mapCells), 0, set);
    const int mask = neighbour_mask(c, r, base);
    if (transitionTiles[set][mask] != 0) {
      add_piece(c, r, transitionTiles[set][mask]);
    } else {
      // No single piece fits, so one is laid per direction: mask 5 (bits 0 and 2) uses entries 1
      // and 4. add_piece skips an entry of 0.
      for (int j = 0; j < 6; ++j)
        if (mask & (1 << j)) add_piece(c, r, transitionTiles[set][1 << j]);
    }
  }
  troopsHooks.groundChanged(kGroundRedraw);
}

void reset_transition_tables() {
  std::memset(transitionBaseTiles, 0, sizeof transitionBaseTiles);
  std::memset(transitionTiles, 0, sizeof transitionTiles);
}

// The cell searches of the order previews: hex steps over the map, the landing neighbour of a
// water cell, and the bridge search with its anchors. Cells off the map have no terrain and are
// impassable; costs are those of the local player's figures (a terrain outside the kinds 0..29 is
// impassable).
#pragma once

#include <cstdint>

struct Cell {
  int32_t col, row;
};

// The cost of a terrain for the local player's figures; kImpassable for a terrain outside the
// defined kinds 0..29.
int local_terrain_cost(int terrain);

bool on_map(Cell c);
int32_t cell_index(Cell c);  // row * mapWidth + col; the caller has checked on_map
int cell_terrain(Cell c);    // -1 off the map
int placing_cost(Cell c);    // kImpassable off the map
// One step in direction 0..11, with the offsets of the cell's row parity.
Cell neighbour(Cell c, int direction);

// The first of the six neighbours (directions 0 to 5) on the map with a cost below 24; false when
// there is none. `found` may be null.
bool first_landing_neighbour(Cell c, Cell* found);

// A crossing found by the bridge search: its two ends on passable ground and the two walk
// directions (second-ring directions 6..8 and 9..11).
struct BridgeAxis {
  Cell end1, end2;
  int direction1, direction2;
};
// Over the axes (6, 9), (7, 10), (8, 11) in this order, two walkers leave the cell in the two
// directions of the axis, each moving one step of two cells while it stands on a cell of cost 99,
// for at most three rounds; the axis counts once both stand on passable ground after 2 to 6 steps
// together. The crossing with the fewest steps wins, the first axis of equal ones. False: none.
bool find_bridge_axis(Cell c, BridgeAxis* out);

// A bridge end's anchor: from a passable end, one step in direction d (0..5) and, when that cell
// is passable too, one more in direction (d + 1) mod 6, back toward the water.
Cell bridge_anchor(Cell end, int d);

// Automatic transitions: after a tile is painted, each of the six neighbours of the cell is given
// the transition pieces that cover every border between its tile set and the sets around it.
//
// A cell's edges are bits: 1 upper-left, 2 upper-right, 4 right, 8 lower-right, 16 lower-left,
// 32 left. Slots 1..24 of a tile set are the pieces that each cover one contiguous run of edges
// (piece_of_edge_mask); a mask without a piece of its own is covered by several pieces, the largest
// fitting mask first. A neighbour keeps its transitions towards other cells; the edge towards the
// painted cell is set for the painted cell's set when the two sets differ and cleared otherwise.
#pragma once

#include <cstdint>

// The transition piece (tile set slot 1..24) of an edge mask, 0 when the mask has none.
int piece_of_edge_mask(int mask);

// Re-tiles the transitions of the six neighbours of (col, row) inside the map; with skipSelected
// non-zero, neighbours with the tile selection mark are left alone. Each changed neighbour is saved
// for undo first; a neighbour gets at most six overlays.
void apply_auto_transitions(int32_t col, int32_t row, int32_t skipSelected);

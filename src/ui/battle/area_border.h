// The outline of an area on the deployment map: border pieces (tile graphics) laid on the cells
// just outside the area, each chosen by the set of directions in which that outside cell touches
// the area.
#pragma once

#include <cstdint>

constexpr int kBorderPieceSets = 64;
// The library number of border piece 1; piece p is the level's tile of number base + p.
constexpr int kBorderPieceBase = 7007;

// The tile graphic of each direction set (bit d: the neighbour in direction d lies in the area),
// 0 for a set without a piece of its own.
extern uint16_t borderPieces[kBorderPieceSets];
// Fills borderPieces from the loaded level's tiles (a piece the level lacks stays 0).
void build_border_pieces();

// For each of the six neighbours of (col, row) that lies inside the map and outside the area
// `mask` and touches the area in a set of directions that no other area cell outlines: the piece
// of that set (or, when it has none, the single-direction piece of each of its directions) drawn
// with draw_sprite_tinted in spriteParam's tint, the top-left corner at (x, y) moved by the
// neighbour's step. 1 when it drew a piece, else 0.
int draw_area_border(uint32_t mask, int32_t col, int32_t row, int32_t x, int32_t y);

void reset_border_pieces();

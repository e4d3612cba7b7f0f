// The coloured marks of the scaled map pictures (the overview and the level preview): a tint over
// a cell (frame 0 of tile element 1 laid over it with draw_sprite_tinted, appended sprites
// suppressed) for a cell outside the visibility limit, in party 1's deployment, special or goal
// area, or under a troop; and the border pieces drawn around an area.
//
// An area number gives a mask bit only when it is 1..13 (bit a - 1); anything else, such as the
// "leer" 0 of a deployment area or a goal condition's unset -1, marks nothing.
#pragma once

#include <array>
#include <cstdint>

#include "editor/area_colours.h"

// The 6-bit neighbour mask (bit d: the neighbour in direction d, 0 upper left .. 5 left, lies in
// the area) -> border piece 1..24, 0 for a mask without a piece of its own. Piece p is drawn with
// frame 0 of the tile of library number kBorderPieceLibBase + p.
extern const std::array<uint8_t, 64> borderPieceIndex;
constexpr int32_t kBorderPieceLibBase = 7007;

// Tints (colour | level << 16) of the marks.
constexpr uint32_t kTintOutside = 0x0000u | 15u << 16;  // outside the visibility limit: black
constexpr uint32_t kTintDeployment = 0x001Fu | 6u << 16;
constexpr uint32_t kTintSpecialOverview = 0x03E0u | 6u << 16;
constexpr uint32_t kTintSpecialPreview = 0x7E00u | 6u << 16;
constexpr uint32_t kTintGoal = 0x7C00u | 6u << 16;
constexpr uint32_t kTintPartyTwoTroop = 0x03E0u | 6u << 16;
constexpr uint32_t kTintOtherTroop = 0x7FE0u | 6u << 16;

// The mask bit of an area number (see above).
constexpr uint32_t area_bit(int32_t area) { return area >= 1 && area <= kAreaCount ? 1u << (area - 1) : 0u; }

// The area that a party's (0..3) primary victory conditions name: of the conditions in slots
// 0..count-1, the last whose kind names one ("Erreiche Gebiet", "Alle erreichen Gebiet" and "Betrete
// Gebiet" by their first value, "Einheit erreicht Gebiet" and "Gegenstand retten" by their second);
// 0 when none does. The value is returned as the document holds it (-1 for an unset value).
int32_t party_goal_area(int32_t party);
// Party k's (0..3) deployment area "Aufstellgebiet" (high four bits of its side byte).
int32_t party_deployment_area(int32_t party);
// Party k's side (low four bits of its side byte).
int32_t party_side(int32_t party);

// Tints a cell at ground anchor (x, y).
void tint_cell(int32_t x, int32_t y, uint32_t tint);
// Draws the border pieces of the area mask `mask` in `tint` around the cell (col, row) whose ground
// anchor is (x, y): on each outside neighbour, the piece for the directions in which that
// neighbour touches the area, unless another area cell draws it (so each outside cell gets its
// pieces from one area cell). 1 when it placed a piece position, else 0.
int draw_area_border(uint32_t mask, int32_t col, int32_t row, int32_t x, int32_t y, uint32_t tint);

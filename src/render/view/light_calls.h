// What the figure drawing and the cell pass ask of the light map and of the cursor code, which are
// filled elsewhere; their do-nothing forms live in pending/.
#pragma once

#include <cstdint>

// Light bitmaps by index: 0..11 the directional lights, 12 the round light, 13 the 16 x 16 shade,
// 14 the 32 x 32 splat.
constexpr int32_t kRoundLight = 12;
constexpr int32_t kShadeLight = 13;
constexpr int32_t kSplatLight = 14;

// Adds light bitmap `index` of width x height at screen (x, y) to the light map, saturating.
void add_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index);
// Subtracts light bitmap `index` at screen (x, y), saturating at 0.
void subtract_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index);
// Makes light bitmap `index` the one add_light_block copies from.
void select_light_sprite(int32_t index);
// Adds a clipped block of the selected bitmap (rows of 64 bytes) at a light-map cell, unchecked.
void add_light_block(int32_t col, int32_t row, int32_t srcCol, int32_t srcRow, int32_t width, int32_t rows);

// The direction under which the figure's current animation keeps its sprites (0..17).
int32_t figure_sprite_direction(int32_t figure);

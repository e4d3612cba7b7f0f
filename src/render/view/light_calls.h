// What the figure drawing and the cell pass ask of the light map, which is filled elsewhere (its
// do-nothing forms live in pending/), and the sprite direction of a figure's carried light.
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

// The direction under which the figure's current animation keeps its sprites (0..17): the facing
// f for sets of types 13 and 14, else f when f is 6 or more and f + 6 otherwise; f + 6 when the
// animation is not loaded (or lies outside the troop's graphics window); -1 for a missing figure.
// Defined with the figure sprites (figure_sprite.cpp).
int32_t figure_sprite_direction(int32_t figure);

// What the figure drawing and the cell pass ask of the light map (the 3D engine's writers), and
// the sprite direction of a figure's carried light.
#pragma once

#include <cstdint>

#include "gfx3d/light_map.h"

// Light bitmaps by index: 0..11 the directional lights, 12 the round light, 13 the 16 x 16 shade,
// 14 the 32 x 32 splat.
constexpr int32_t kRoundLight = 12;
constexpr int32_t kShadeLight = 13;
constexpr int32_t kSplatLight = 14;

// The direction under which the figure's current animation keeps its sprites (0..17): the facing
// f for sets of types 13 and 14, else f when f is 6 or more and f + 6 otherwise; f + 6 when the
// animation is not loaded (or lies outside the troop's graphics window); -1 for a missing figure.
// Defined with the figure sprites (figure_sprite.cpp).
int32_t figure_sprite_direction(int32_t figure);

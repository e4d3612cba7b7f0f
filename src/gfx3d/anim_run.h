// What the animation player's files share: interpolation between an item's start and end values
// and the colour of a drawn item.
//
// For t milliseconds into an item of duration d: positions are from + (to − from) × t / d with the
// division truncated toward zero, computed in 64 bits so that large 3D positions cannot overflow
// (the result equals the 32-bit one wherever that fits, and saturates otherwise); scales,
// opacities and rotations the same in floating point. An item of no duration stands at its end.
#pragma once

#include <cstdint>

int32_t anim_lerp(int32_t from, int32_t to, int32_t t, int32_t d);
float anim_lerp(float from, float to, int32_t t, int32_t d);
// White with alpha = opacity × 255, truncated toward zero and clamped to 0..255 (NaN: 0).
uint32_t anim_colour(float opacity);
// A float truncated toward zero and saturated to the 32-bit range (NaN: 0).
int32_t anim_trunc(float value);

// The software drawers of the flat-shaded meshes: a triangle lit by how squarely it faces the
// viewer, its see-through spans and the blended edge lines. All write into renderTarget and only
// on the screen (0..screenWidth − 1, 0..screenHeight − 1) inside the target's clip. "Level L of a
// colour" is level_colour(colour, L): L/16 of its brightness; sums are plain 16-bit additions.
#pragma once

#include <cstdint>

// The light level k of a face with screen corners (xs, ys) and depths zs, or −1 for a face without
// a normal (its corners on one line). With w = (x1 − x0)(y2 − y1) − (x2 − x1)(y1 − y0) and n the
// face normal (z component w), s = 15 − |15 w| / |n|, and k = d + s / 2 where the dither d runs
// 0, 1, 2, 3, 4, 3, 2, 1 with the game clock's frame count: faces seen edge-on get the higher k.
int32_t face_shade_level(const int32_t xs[3], const int32_t ys[3], const int32_t zs[3]);

// A triangle at (x, y) + corners, culled like draw_small_mesh's faces. The colour at level k + 1
// is added to the pixels under it at level 15 − k (draw_shade_span). 1 drawn; 0 culled or without
// a normal.
int fill_shaded_triangle(int32_t x, int32_t y, int32_t cullSign, uint16_t colour, const int32_t xs[3],
                         const int32_t ys[3], const int32_t zs[3]);

// length pixels from x (a negative length: the pixels from x + length to x − 1), each becoming
// (pixel at level k + 1) + colour; k is kept to 0..15.
void draw_shade_span(int32_t x, int32_t y, int32_t length, uint16_t colour, int32_t level);

// A Bresenham line of max(|dx|, |dy|) + 1 pixels. Word: bits 0..15 the colour, bits 16..23 the
// opacity L (kept to 0..15). Each pixel becomes (pixel at level 16 − L, black for L = 15) + (colour
// at level L + 1).
void draw_blend_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t word);

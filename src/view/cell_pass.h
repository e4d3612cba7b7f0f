// The cell pass's walk and its ground tiles. Every cell of the view and a margin around it is
// visited once, top row first and each row right to left (the drawing order of the lists): 10 rows
// above the view, 350 pixels below, 420 pixels left and 4 columns right, so that tall sprites of
// cells outside the view are collected too. Cells outside the map are skipped.
//
// Ground tiles go into the current target (the ground cache when there is one): animated tiles
// every frame over the whole screen; still tiles only for cells in the redraw bands, once clipped
// to each non-empty strip that they meet. A tile's top-left corner lies 42 rows above its anchor.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// The anchor of cell (col, row) on the screen.
int32_t cell_anchor_x(int32_t col, int32_t row, int32_t scrollX);
int32_t cell_anchor_y(int32_t row, int32_t scrollY);

// The walk; the view is viewWidth x viewHeight pixels of a screenWidth x screenHeight target.
void run_cell_pass(int32_t scrollX, int32_t scrollY, int32_t viewWidth, int32_t viewHeight);

// Draws a sprite with the drawer of `drawRow` at (x, y) (hot spot subtracted) once clipped to each
// non-empty redraw strip that its box meets: things baked into the ground cache.
void draw_in_strips(int drawRow, const RleSprite* sprite, int32_t x, int32_t y);
// A ground picture with its top-left corner at (left, top): clipped to the whole screen when
// `everywhere` (it lies on an animated tile, redrawn every frame), else into the strips.
void draw_ground_sprite(const RleSprite* sprite, int32_t left, int32_t top, bool everywhere);

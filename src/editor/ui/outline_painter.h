// Small outline drawings shared by the editor's windows: a rectangle frame for the chosen item of a
// palette or the minimap, the hex outline of a map cell (whole, or without the sides a selected
// region shares inside itself) and the wedge of a directed special effect. Each draws with the
// painter the caller owns and leaves its pen and brush as they were.
//
// The hex outline of a cell whose 42 x 42 box starts at (x, y) has the corners P0 (x, y + 8),
// P1 (x + 21, y), P2 (x + 41, y + 8), P3 (x + 41, y + 33), P4 (x + 21, y + 41), P5 (x, y + 33); side k
// runs from Pk to P(k + 1), side 5 back to P0: upper left, upper right, right, lower right, lower
// left, left, the order of a cell's neighbours.
#pragma once

#include <QPen>
#include <cstdint>

class QPainter;

// The frame of the box (x, y, width, height): its right column is x + width - 1 and its bottom row
// y + height - 1.
void draw_rect_outline(QPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height, const QPen& pen);
void draw_hex_outline(QPainter& painter, int32_t x, int32_t y, const QPen& pen);
// The hex outline without each side k whose bit 1 << k is set in sideMask.
void draw_hex_outline_open(QPainter& painter, int32_t x, int32_t y, int32_t sideMask, const QPen& pen);
// In thin pure red, unfilled, with r = 34 x radius: direction 0 a circle of radius r around
// (cx, cy); direction 1..12 a pie of that circle between the radials at (direction - 1) x 30 + 30 and
// (direction - 1) x 30 - 30 degrees, counted clockwise from straight up (1 points up, 4 right, 7
// down, 10 left). The radials end at the whole pixels 100 pixels out along those angles.
void draw_effect_direction(QPainter& painter, int32_t cx, int32_t cy, int32_t radius, int32_t direction);

// The map view's grid: which map cell a pixel of the view's client area falls in and back. A cell's
// pick rectangle is 42 x 34 pixels; cells of a row lie 42 pixels apart, rows 34 apart, and rows with
// an even map row number lie 21 pixels further right (the stagger follows the map row, not the
// row's place in the view). The view is centred on map cell (viewScrollX, viewScrollY) and shows
// viewColumns x viewRows whole cells, so its first visible cell is
// (viewScrollX - (viewColumns >> 1), viewScrollY - (viewRows >> 1)).
//
// Divisions truncate towards zero and remainders take the dividend's sign, as 32-bit integer
// division does. So the 21 pixels left of the first cell of an even view row, and the pixel rows
// y 0 and 1, still belong to the first visible column and row. A cell is picked by its rectangle
// alone: the slanted edges of the drawn hexagon play no part.
#pragma once

#include <cstdint>

constexpr int32_t kCellPixelWidth = 42;
constexpr int32_t kCellPixelHeight = 34;
constexpr int32_t kEvenRowShift = 21;
constexpr int32_t kCellTopMargin = 2;  // the first pick rectangle starts 2 pixels below the view's top

extern int32_t viewScrollX;  // map column at the centre of the view
extern int32_t viewScrollY;  // map row at the centre of the view
extern int32_t viewColumns;  // whole cells across the view
extern int32_t viewRows;     // whole cells down the view

// Start values: the view on cell (0, 0) with the cells of a 256 x 256 picture.
void reset_view_grid();
// Keeps the view's centre cell on the document's map (columns 0..mapWidth - 1, rows
// 0..mapHeight - 1), as after the map shrank.
void clamp_view_to_map();

// Cell -> the top-left pixel of its pick rectangle.
void cell_to_pixel(int32_t& col, int32_t& row);
// Pixel -> cell, clamped into the document's map; 1 when the pixel lay inside the map, 0 when a
// value was clamped.
int pixel_to_cell(int32_t& x, int32_t& y);
// Pixel -> its offset inside the pick rectangle of its cell (x 0..41, y 2..35 inside the view).
void offset_in_cell(int32_t& x, int32_t& y);
// Pixel -> the origin of its cell (x of the pick rectangle, y two pixels above it); 0 and nothing
// changed when the pixel lies outside the map.
int snap_to_cell_origin(int32_t& x, int32_t& y);

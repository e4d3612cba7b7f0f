// The tile tool: writing a tile element into a cell (with the further pieces of a multi-cell tile),
// the brush with its random choice from the current tile's set, and the command that fills the
// marked cells with a tile set. Every written cell is saved for undo first, marked in cellRedraw
// and recoloured on the minimap; the caller opens the undo step and repaints the map view.
//
// A multi-cell tile is a first piece followed by its further pieces in tileElements. Each further
// piece goes to the cell under the pixel at which the first piece was placed, moved by the
// difference of the pieces' hot spots; all cells of one placement share the group id nextGroupId
// (then raised by one) and keep their piece's offset from the first piece. A piece whose pixel lies
// outside the map is skipped.
//
// Random choices use plat::rand (0..32767): r = rand x total / 32767, and the first member whose
// running sum of weights reaches r is taken.
#pragma once

#include <cstdint>

#include "editor/tile_types.h"

// Writes tile element t into (col, row); (x, y) is the view pixel at which the first piece counts
// as placed. Non-zero `transitions` re-tiles the neighbours of every written cell, leaving alone
// marked neighbours when `selectionFill` is non-zero. An element outside the table or a cell
// outside the map writes nothing.
void paint_tile(int32_t col, int32_t row, int32_t x, int32_t y, int32_t t, int32_t transitions, int32_t selectionFill);

// 1 when t is no first piece, or when every further piece that lands inside the map lands on a
// marked cell (tile mark) that this operation has not written yet; else 0.
int can_place_multi_cell_tile(int32_t col, int32_t row, int32_t t);

// The sprites chained in frame 0 of t (1 for a single sprite or none), at most the chain a draw
// follows.
int count_tile_sprites(int32_t t);

// "Füllen mit Kachelset...": paints every cell with the tile mark, row by row. With random tiles
// on and a current tile that belongs to a set, each cell gets a member of the set chosen by weight
// (its setWeight divided by its sprite count), retried up to 50 times per member while a multi-cell
// member does not fit; a cell already covered by a piece of this fill is skipped. When all weights
// are 0 it shows "Füllen mit diesem Set nicht möglich!" and changes nothing. Otherwise the current
// tile is painted everywhere. The caller opens the undo step and repaints.
void fill_selection_with_set();

// One application of the brush at (col, row) with the mouse pixel (x, y): a multi-cell current tile
// is painted once at the mouse; any other is painted into brushSize x brushSize cells around the
// cell (rows from row - h, h = (brushSize - 1) >> 1; from an even centre row the odd rows start one
// column further right), each cell with a new random choice among the set's single-cell members
// when random tiles are on.
void paint_with_brush(int32_t col, int32_t row, int32_t x, int32_t y);

// The tile tool's button down. Draw mode: opens an undo step, applies the brush, repaints the
// minimap and starts a stroke (strokeActive), whose later brush applications belong to the same
// step. Select mode: starts a tile selection rectangle.
void tile_tool_down(int32_t col, int32_t row, int32_t x, int32_t y);

// The TileType of element e; all zero for an element outside the tables.
TileType tile_type_of(int32_t e);
// Whether e is the first piece of a multi-cell tile.
bool is_first_tile_piece(int32_t e);

// The transition piece tool ("4er Übergänge", edit mode 5): laying a chain of multi-cell tiles of one
// piece set (four_tile_info.h) by dragging. The button down paints the current piece. The first
// drag of 70 pixels or more from its reference point into the sector of one of its exits fixes that
// exit for the whole chain and paints nothing. Every later mouse move adds at most one piece: among
// the first candidateCount successors of the current piece's exit (transition_tables.h) whose own
// exit sector holds the drag, the one whose reference point lies nearest the mouse (squared distance
// below 1,000,000; the earlier candidate on a tie) is painted at its table offset from the current
// piece. All pieces of one drag belong to the undo step opened at the button down.
//
// A piece whose library number is not loaded has no reference point and is never painted. A step
// whose cell would lie outside the map is not taken: the chain stays where it is and waits for the
// next move.
#pragma once

#include <cstdint>

// The chain, from a button down to the next one (not reset at the end of a stroke).
extern int32_t chainSet;    // index into fourTileSets
extern int32_t chainBase;   // the set's first library number
extern int32_t chainPiece;  // piece number of the last painted piece
extern int32_t chainCol;    // cell of the last painted piece's first piece
extern int32_t chainRow;
extern int32_t chainExit;       // exit the chain continues through, -1 before the first drag
extern int32_t chainFirstExit;  // the exit chosen first; every later step accepts only this one
extern int32_t chainRefX;       // view pixel from which the next drag is measured
extern int32_t chainRefY;

// The view pixel at the middle of piece p of the chain's set painted at (col, row): the cell's pixel
// (cell_to_pixel) plus (spread + 42) / 2 across and (spread + 34) / 2 down, the spreads those of the
// frame-0 hot spots of the piece's parts. -1 (both) when the piece is not loaded or is no multi-cell
// tile.
int32_t piece_reference_x(int32_t p, int32_t col, int32_t row);
int32_t piece_reference_y(int32_t p, int32_t col, int32_t row);

// The compass bearing of a drag (dx, dy) in view pixels, y downwards: 90 - atan2(-dy, dx) in
// degrees with pi taken as 3.14159265, plus 360 when negative.
double drag_bearing(int32_t dx, int32_t dy);

// The exit of piece p (0..31) through which the drag (dx, dy) points: exit 0, then 1 (only
// `onlyExit` when it is 0 or 1), the first whose sector holds the bearing. -1 for a drag shorter
// than 70 pixels, a bearing in neither sector or a piece outside the tables. Shows "dx dy bearing"
// as the main window's title.
int32_t piece_exit_for_drag(int32_t p, int32_t onlyExit, int32_t dx, int32_t dy);

// The tool's left button down on (col, row) at view pixel (x, y). In draw mode, when the tile
// palette's current tile is a piece of a set: opens an undo step, starts the chain there, paints the
// piece (further pieces placed from the mouse pixel, no automatic transitions) and starts the stroke.
void transition_tool_down(int32_t col, int32_t row, int32_t x, int32_t y);
// A mouse move to view pixel (x, y) while the stroke is active.
void extend_transition_chain(int32_t col, int32_t row, int32_t x, int32_t y);

void reset_transition_chain();

// The 64 x 64 block of screen under the game's cursor, saved before the cursor is drawn and
// written back before it is drawn elsewhere, and the one save area of renderTarget that the cursor
// uses while it draws on another buffer.
//
// A block is 64 rows of 64 16-bit pixels, back to back. Saving and restoring copy between the
// block and the 64 x 64 pixels at (x, y) of renderTarget, clipped to its clip rectangle (left and
// top inclusive, right and bottom exclusive): the part of the block that lies outside is neither
// read nor written, so a block more than 63 pixels left of or above the clip, or at or beyond its
// right or bottom edge, copies nothing. A null block or a target without pixels copies nothing.
#pragma once

#include <cstdint>

constexpr int32_t kCursorBlockSize = 64;

// Where the saved block lies on the visible screen (its top-left pixel; in a window, with the
// client area's screen position added), and where the cursor was drawn last.
extern int32_t cursorBlockX, cursorBlockY;
extern int32_t lastCursorX, lastCursorY;

// The display's cursor work surface as a block, or null while there is none (or its rows are not
// back to back).
uint16_t* cursor_block();

void save_cursor_background(int32_t x, int32_t y, uint16_t* block);
void restore_cursor_background(int32_t x, int32_t y, const uint16_t* block);

// Copies the central 32 x 32 pixels of a block to (x, y) of a 64 x 64 16-bit image, clipped to
// that image.
void copy_block_centre(int32_t x, int32_t y, const uint16_t* block, uint16_t* pixels);

// Copies the clip rectangle, pitch, height and pixel pointer of renderTarget into the save area
// and back. The area holds one state: calls do not nest.
void save_render_target();
void restore_render_target();

// The block position and the last cursor position at 0, the save area empty.
void reset_cursor_block();

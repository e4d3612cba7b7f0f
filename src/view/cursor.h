// The game's own mouse cursor, drawn into the 16-bit screen: in battle it is chosen every time
// (cursor_choice.h) and moved on the visible screen between frames; in the menus, side screens and
// dialogs it is the menu archive's cursor.
//
// draw_cursor (mode):
//  CURSOR_MOVE_BATTLE (0)  reads the mouse, takes the old cursor off the visible screen and draws it
//                          at the new place; an unmoved cursor is left alone;
//  CURSOR_INTO_FRAME (1)   reads the mouse and draws the cursor into the battle frame (its end),
//                          saving the block under it for the next mode 0;
//  CURSOR_INTO_BACK (2)    draws the menu cursor into the back buffer, locking it itself;
//  CURSOR_MOVE_MENU (3)    moves the menu cursor on the visible screen; an unmoved one is left alone;
//  CURSOR_REMOVE (10)      takes the cursor off the visible screen (before a dialog saves it).
// Modes 0 and 1 do nothing outside battle. Every draw clears uiFlags UF_CURSOR_REDRAW and keeps the
// position in lastCursorX/lastCursorY, except when the cursor graphic is missing: then nothing is
// drawn and both stay as they were. A failed lock draws nothing on that buffer.
//
// Positions on the visible screen are screen positions: in a window they include the client
// area's origin, and the block position kept for the visible screen does too. The front buffer is
// the client area itself, so these positions are taken back by the origin where they are written.
#pragma once

#include <cstdint>

enum : int32_t {
  CURSOR_MOVE_BATTLE = 0,
  CURSOR_INTO_FRAME = 1,
  CURSOR_INTO_BACK = 2,
  CURSOR_MOVE_MENU = 3,
  CURSOR_REMOVE = 10,
};

void draw_cursor(int32_t mode);

// What the dialog procedures draw with: the back buffer locked as the render target for frame boxes
// and pictures, its device context for the texts, and the buttons and labels the dialogs share.
// Coordinates are those of the 1024 x 768 screen.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// A button's area: x from left to right inclusive, y strictly between top and bottom.
struct DialogButton {
  int32_t left, top, right, bottom;
  bool contains(int32_t x, int32_t y) const { return x >= left && x <= right && y > top && y < bottom; }
};

// Locks the back buffer and points the render target at all of it (clip: the screen); false when
// the lock fails. The target keeps pointing at the lock after unlock_dialog_canvas.
bool lock_dialog_canvas();
void unlock_dialog_canvas();

// A button's box: frame and fill 6 under the mouse, else 5.
void draw_dialog_button(const DialogButton& button, bool hovered);

// The back buffer's device context (null when it has none) and its release.
plat::gdi::HDC dialog_dc();
void release_dialog_dc(plat::gdi::HDC dc);

// A label centred on one line into the button, then once more into `heavy` for a heavier look.
void draw_button_label(plat::gdi::HDC dc, const char* text, const plat::RECT& button, const plat::RECT& heavy);

// Texts with a one-pixel outline: the text drawn in the outline colour one pixel to the right, left,
// below and above, then in its own colour at its place, on a transparent background. The context's
// background mode and text colour are put back afterwards.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// TextOut at (x, y) of `count` characters (-1: up to the end); returns the text colour the context
// had before.
plat::gdi::COLORREF draw_outlined_text(plat::gdi::HDC hdc, int32_t x, int32_t y, const char* text, int count,
                                       plat::gdi::COLORREF colour, plat::gdi::COLORREF outline);
// DrawText in the rectangle with the DrawText `format`; the rectangle is as passed afterwards.
void draw_outlined_text_rect(plat::gdi::HDC hdc, plat::RECT* rect, const char* text, int count, uint32_t format,
                             plat::gdi::COLORREF colour, plat::gdi::COLORREF outline);

// What the named list and screen callbacks share: the list box they work on, the row a draw call
// is for, the position packed into a draw call, and the drawing of texts and menu pictures.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "render/blit/rle_sprite.h"
#include "ui/menu/menu_records.h"

constexpr plat::gdi::COLORREF kCallbackBlack = plat::gdi::RGB(0, 0, 0);
constexpr plat::gdi::COLORREF kCallbackRed = plat::gdi::RGB(255, 0, 0);
constexpr uint32_t kTextOneLine = plat::gdi::DT_SINGLELINE | plat::gdi::DT_VCENTER;
constexpr uint32_t kTextCentred = plat::gdi::DT_CENTER | plat::gdi::DT_VCENTER | plat::gdi::DT_SINGLELINE;

// The first or last list box of the current menu (null none), or the one named so (any case).
MenuListBox* first_menu_list();
MenuListBox* last_menu_list();
MenuListBox* named_menu_list(const char* name);

// The x (signed 16 bits) and y of a draw call's position word.
inline int32_t draw_x(int32_t b) { return static_cast<int16_t>(b & 0xFFFF); }
inline int32_t draw_y(int32_t b) { return b >> 16; }

// The row a draw call of the list is for: `drawRow` in the picture pass (a = 0); in the text pass,
// which does not step `drawRow`, the row at the call's y.
int32_t drawn_list_row(const MenuListBox* list, intptr_t a, int32_t b);

// Selects font n of the display (nothing for a number without a font).
void select_font(plat::gdi::HDC dc, int32_t n);
// Draws the text in the rectangle with the format and colour.
void draw_text_in(plat::gdi::HDC dc, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  uint32_t format, plat::gdi::COLORREF colour);
// A list row's text: the selected row red over a black outline (red alone when `outline` is
// false), the others black.
void draw_row_text(plat::gdi::HDC dc, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   bool selected, bool outline = true);

// Menu archive entry n as a picture ("GRAPHIC  "), drawn with its top-left pixel at (x, y) through
// row A of the sprite draw table (row B when `shadowless`); a missing picture draws nothing.
void draw_menu_icon(int32_t entry, int32_t x, int32_t y, bool shadowless = false);
// A picture placed by its hot spot: the hot spot lands on (x, y).
void place_menu_picture(const RleSprite* picture, int32_t x, int32_t y);

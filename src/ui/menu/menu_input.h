// What the mouse and key handling of the menus share: hit tests, element sounds, the list's scroll
// rules and the front-surface capture after an input that drew nothing new.
#pragma once

#include <cstdint>

#include "ui/menu/menu_records.h"

// x in [x, x + w) and y in [y, y + h).
inline bool in_rect(const MenuRect& r, int32_t x, int32_t y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// A button's sound of a state (its sample when non-zero; third value volume, second pan), once.
void play_button_sound(const MenuButton* button, int state);

// The list's first visible row held to its items: at the end one row stays empty; never negative.
void clamp_list_top(MenuListBox* list);
// One row down or up with the selection, the view following it.
bool list_select_next(MenuListBox* list);
bool list_select_previous(MenuListBox* list);

// A cut's scroll held inside its picture of w x h pixels: where the view would reach the picture's
// edge it stops one pixel short; never negative.
void clamp_cut_scroll(MenuCut* cut, int32_t w, int32_t h);

// With the debug overlay ("Info") on, while a campaign runs in a window and the menu has a map
// cut-out: its scroll position and the pointer's map position written on the visible screen
// (first font, black on white).
void draw_cut_debug_overlay(const struct Menu* menu);

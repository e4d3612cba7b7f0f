// The map cut-out element as the animation player sees it: where the view stands on the screen,
// how large its picture is and where it is scrolled to.
#pragma once

#include <cstdint>

struct MapViewGeometry;
struct MenuElement;

// The geometry of a map cut-out element: its picture's size (the first two values of its picture
// head), its scroll position and its rectangle; false for null or any other element.
bool menu_cut_geometry(const MenuElement* element, MapViewGeometry* out);
// Moves a map cut-out element's view to the given map pixel; other elements are left alone.
void set_menu_cut_scroll(MenuElement* element, int32_t x, int32_t y);

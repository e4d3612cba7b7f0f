/*
 * Lets the animation code read and move the view of a map cut-out without knowing its record. Both
 * functions go through as_cut, which turns away anything that is not a complete MenuCut.
 */
#include "ui/menu/menu_cut.h"

#include "gfx3d/hooks.h"
#include "ui/menu/menu_records.h"

namespace {

// The element as a map cut-out record, when it is one whole.
MenuCut* as_cut(MenuElement* element) {
  // The size is checked besides the type because the cast gives access to the whole record.
  if (!element || element->type != MENU_CUT || element->size < static_cast<int32_t>(sizeof(MenuCut))) return nullptr;
  return reinterpret_cast<MenuCut*>(element);
}

}  // namespace

bool menu_cut_geometry(const MenuElement* element, MapViewGeometry* out) {
  const MenuCut* cut = as_cut(const_cast<MenuElement*>(element));
  if (!cut || !out) return false;
  // Nothing is written to `out` before this point, so a false result leaves it unchanged.
  out->mapWidth = cut->pictureHead[0];
  out->mapHeight = cut->pictureHead[1];
  out->scrollX = cut->scrollX;
  out->scrollY = cut->scrollY;
  out->screenX = cut->rect.x;
  out->screenY = cut->rect.y;
  out->width = cut->rect.w;
  out->height = cut->rect.h;
  return true;
}

void set_menu_cut_scroll(MenuElement* element, int32_t x, int32_t y) {
  if (MenuCut* cut = as_cut(element)) {
    // The position is stored as given, without limiting it to the picture's size.
    cut->scrollX = x;
    cut->scrollY = y;
  }
}

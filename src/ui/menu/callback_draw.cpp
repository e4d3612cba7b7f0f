/*
 * Gives the menu callbacks their lookups and their drawing. The three list lookups share one walk
 * over the current menu's elements and differ only in the test that ends it. Text goes through the
 * device context handed in, while pictures go through a drawer picked from the sprite table, with
 * position and sprite also stored in the shared sprite globals. Pictures therefore need render
 * target pixels, and without them nothing is drawn.
 */
#include "ui/menu/callback_draw.h"

#include <strings.h>

#include <utility>

#include "display/display_fonts.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_table.h"

namespace gdi = plat::gdi;

namespace {

// The list boxes of the current menu, in element order, until `stop` answers true.
template <class Stop>
MenuListBox* walk_lists(Stop stop) {
  MenuListBox* found = nullptr;
  MenuWalk walk(current_menu());
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    if (auto* l = menu_record<MenuListBox>(e, MENU_LISTBOX)) {
      // A match ends the walk at once; otherwise `found` keeps the latest list, so a test that is
      // never true yields the last one.
      if (stop(l)) return l;
      found = l;
    }
  }
  return found;
}

}  // namespace

MenuListBox* first_menu_list() {
  return walk_lists([](MenuListBox*) { return true; });
}

MenuListBox* last_menu_list() {
  return walk_lists([](MenuListBox*) { return false; });
}

MenuListBox* named_menu_list(const char* name) {
  MenuListBox* l = walk_lists([name](MenuListBox* list) {
    const char* n = list->name.get<const char>();
    return n && strcasecmp(n, name) == 0;
  });
  // The walk hands back the last list when no name matched, so the name is compared again to turn
  // that case into null.
  const char* n = l ? l->name.get<const char>() : nullptr;
  return n && strcasecmp(n, name) == 0 ? l : nullptr;
}

int32_t drawn_list_row(const MenuListBox* l, intptr_t a, int32_t b) {
  // The row height test also guards the division below. With topRow 4, rect.y 100, rowHeight 20
  // and y 145 the row is 4 + 45 / 20 = 6.
  if (a == 0 || l->rowHeight <= 0) return l->drawRow;
  return l->topRow + (draw_y(b) - l->rect.y) / l->rowHeight;
}

void select_font(gdi::HDC dc, int32_t n) {
  if (n >= 0 && n < kFontCount && fonts[n]) gdi::SelectObject(dc, fonts[n]);
}

void draw_text_in(gdi::HDC dc, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  uint32_t format, gdi::COLORREF colour) {
  plat::RECT r{left, top, right, bottom};
  gdi::SetTextColor(dc, colour);
  gdi::DrawText(dc, text, -1, &r, format);
}

void draw_row_text(gdi::HDC dc, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   bool selected, bool outline) {
  if (selected && outline) {
    // Four black copies, each shifted by one pixel, go down first so that the red text lies on
    // top.
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      draw_text_in(dc, text, left + dx, top + dy, right + dx, bottom + dy, kTextOneLine, kCallbackBlack);
  }
  draw_text_in(dc, text, left, top, right, bottom, kTextOneLine, selected ? kCallbackRed : kCallbackBlack);
}

void draw_menu_icon(int32_t entry, int32_t x, int32_t y, bool shadowless) {
  const RleSprite* p = menu_entry(entry);
  if (!p || !renderTarget.renderPixels) return;
  // Adding the hot spot cancels the drawer's own offset, which puts the top-left pixel on (x, y).
  spriteX = x + sprite_hot_x(*p);
  spriteY = y + sprite_hot_y(*p);
  spritePtr = p;
  sprite_drawer(shadowless ? SDT_ROW_SHADOWLESS : SDT_ROW_DEFAULT, *p)(spriteX, spriteY, p, spriteParam);
}

void place_menu_picture(const RleSprite* p, int32_t x, int32_t y) {
  if (!p || !renderTarget.renderPixels) return;
  spriteX = x;
  spriteY = y;
  spritePtr = p;
  sprite_drawer(SDT_ROW_DEFAULT, *p)(x, y, p, spriteParam);
}

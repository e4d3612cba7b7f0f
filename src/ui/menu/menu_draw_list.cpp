// The pixel pass of a list box: its rows (drawn by its callback, the row picture or ESIZE frames),
// its scroll bar and, for a level list, the level box.
#include <algorithm>
#include <cstring>

#include "render/primitives/render_target.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_runtime.h"
#include "ui/screen/frame_box.h"

namespace {

// Paints a list box by picking one of three row painters, then adds the scroll bar and level box
// where the list calls for them. The painters share drawRow: draw_list_box sets it to topRow and
// they count it up after each row's callback, so during the callback it names the row being drawn.
// They fill the box without looking at itemCount, so drawRow can run past the last item. list_item
// stands apart and finds names in the packed item text.
constexpr int32_t kThumb = 327, kUpArrow = 328, kDownArrow = 329, kBarTile = 330;
constexpr int32_t kBarX = 16;  // the bar and its thumb stand this far left of the up rectangle

// Packs x into the low and y into the high 16 bits: (40, 100) becomes 6553640. A negative x would
// overwrite the y half.
int32_t row_position(const MenuListBox* l, int32_t y) { return l->rect.x | y << 16; }

// Rows drawn by the callback, at rowHeight steps while above h (taken as a bottom coordinate).
void owner_rows(MenuListBox* l) {
  // A step of zero would keep the loop below from ever ending.
  if (l->rowHeight <= 0) return;
  for (int32_t y = l->rect.y; y < l->rect.h; y += l->rowHeight, ++l->drawRow)
    call_element_callback(l->callback, CALLBACK_DRAW, &l->head, 0, row_position(l, y));
}

// Steps by the picture's own height, not rowHeight, and also compares y with rect.h as a bottom
// coordinate: y = 100, h = 300 and a step of 20 give 10 rows. The callback comes after the picture
// so that it can paint over it.
void picture_rows(MenuListBox* l, const RleSprite* row) {
  const int32_t step = sprite_height(*row);
  if (step <= 0) return;
  for (int32_t y = l->rect.y; y < l->rect.h; y += step, ++l->drawRow) {
    draw_menu_picture(row, l->rect.x, y);
    call_element_callback(l->callback, CALLBACK_DRAW, &l->head, 0, row_position(l, y));
  }
}

// ESIZE rows: a frame of the usable size centred in each row.
void frame_rows(MenuListBox* l, const RleSprite* row) {
  if (l->rowHeight <= 0) return;
  // The row picture itself is not drawn; it lends its hot spot as an offset. A row 200 wide with
  // 180 usable adds 10 pixels on the left.
  const int32_t left = l->rect.x + sprite_hot_x(*row) + (l->rowWidth - l->rowUsableWidth) / 2;
  int32_t top = l->rect.y + sprite_hot_y(*row) + (l->rowHeight - l->rowUsableHeight) / 2;
  // Here rect.h counts as a height, unlike in the other two painters.
  for (int32_t y = l->rect.y; y < l->rect.y + l->rect.h; y += l->rowHeight, top += l->rowHeight, ++l->drawRow) {
    draw_frame_box(left, top, left + l->rowUsableWidth, top + l->rowUsableHeight, 3, 3);
    call_element_callback(l->callback, CALLBACK_DRAW, &l->head, 0, row_position(l, y));
  }
}

void scroll_bar(const MenuListBox* l) {
  const RleSprite* up = menu_entry(kUpArrow);
  const RleSprite* down = menu_entry(kDownArrow);
  int32_t barTop = l->up.y, barEnd = l->down.y;
  if (up) {
    barTop = l->up.y + 8;
    draw_menu_picture(up, l->up.x + 1 - sprite_width(*up) / 2, barTop - sprite_height(*up));
  }
  if (down) {
    barEnd = l->down.y - 3;
    draw_menu_picture(down, l->down.x + 1 - sprite_width(*down) / 2, barEnd);
  }
  const int32_t barX = l->up.x - kBarX;
  if (const RleSprite* tile = menu_entry(kBarTile); tile && sprite_height(*tile) > 0) {
    const int32_t savedBottom = renderTarget.clipBottom;
    // Cuts the last tile off at the down rectangle; the clamp can shrink the clip but not extend
    // it.
    renderTarget.clipBottom = std::clamp(l->down.y, renderTarget.clipTop, savedBottom);
    for (int32_t y = l->up.y; y < l->down.y; y += sprite_height(*tile)) draw_menu_picture(tile, barX, y);
    renderTarget.clipBottom = savedBottom;
  }
  const RleSprite* thumb = menu_entry(kThumb);
  if (!thumb) return;
  int32_t y = l->up.y;
  const int32_t hidden = l->itemCount - l->visibleRows;
  if (hidden > 0) {
    // With up.y = 100, barTop = 108, barEnd = 297 and a thumb 20 high, travel is 172, so topRow 5
    // of 10 hidden rows puts the thumb at 186. If all rows fit, it stays at up.y.
    const int64_t travel = static_cast<int64_t>(barEnd - barTop) - sprite_height(*thumb) + 3;
    y += static_cast<int32_t>(travel * l->topRow / hidden);
  }
  draw_menu_picture(thumb, barX, std::min(y, barEnd + 10));
}

}  // namespace

void draw_list_box(MenuListBox* l) {
  l->drawRow = l->topRow;
  const RleSprite* row = menu_entry(kListRowPictureEntry);
  // An owner-drawn list without a callback falls through to the picture or frame rows.
  if ((l->listFlags & LIST_OWNERDRAW) && l->callback)
    owner_rows(l);
  else if (row && (l->listFlags & LIST_ROW_PICTURE))
    picture_rows(l, row);
  else if (row)
    frame_rows(l, row);
  if (l->up.w > 0 || l->up.h > 0 || l->down.w > 0 || l->down.h > 0) scroll_bar(l);
  if ((l->listFlags & LIST_MAPTRIGGER) && l->items.value()) draw_level_box(l);
}

// Items lie end to end, each closed by a zero byte: in "a", "bc", "d" they start at 0, 2 and 5. A
// row outside the items gives null, and the result points into the list's own text.
const char* list_item(const MenuListBox* l, int32_t row) {
  const char* items = l->items.get<const char>();
  if (!items || row < 0 || row >= l->itemCount) return nullptr;
  int32_t at = 0;
  for (int32_t i = 0; i < row; ++i) {
    const void* end = std::memchr(items + at, '\0', static_cast<size_t>(l->itemsUsed - at));
    if (!end) return nullptr;
    at = static_cast<int32_t>(static_cast<const char*>(end) - items) + 1;
    if (at >= l->itemsUsed) return nullptr;
  }
  // Confirms that the name ends within itemsUsed, so callers can use it as a C string.
  return std::memchr(items + at, '\0', static_cast<size_t>(l->itemsUsed - at)) ? items + at : nullptr;
}

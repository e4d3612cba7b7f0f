/*
 * Connects the lobby's lists and edit fields to the hook table: each callback checks its element
 * and the kind of call, works out a row or rectangle, and leaves painting or selecting to a hook.
 * Painting happens only in draw calls that carry a device context. Clicks are passed on only for
 * rows that hold an item. The hooks are looked up at each call, so wiring them later takes effect
 * at once.
 */
#include "ui/menu/lobby_lists.h"

#include "base/shared_flags.h"
#include "platform/window/input.h"
#include "ui/menu/callback_draw.h"
#include "ui/menu/callback_types.h"
#include "ui/menu/hooks.h"

namespace {

constexpr int32_t kSeatColumnsX = 258;
constexpr int kRequestCancelledStatus = 15;

MenuListBox* list_of(MenuElement* element) { return menu_record<MenuListBox>(element, MENU_LISTBOX); }

// The list's drawRow no further than its last item.
void clamp_draw_row(MenuListBox* list) {
  // An empty list ends up with drawRow -1.
  if (list->drawRow >= list->itemCount) list->drawRow = list->itemCount - 1;
}

// The row a text-pass call paints: the row at the call's y (the text pass does not step drawRow),
// no further than the last item.
int32_t painted_row(const MenuListBox* list, intptr_t dc, int32_t b) {
  // For an empty list a row of 0 or more becomes -1, and the paint hook receives that value.
  const int32_t row = drawn_list_row(list, dc, b);
  return row >= list->itemCount ? list->itemCount - 1 : row;
}

// Tests the full-width value, so callers can narrow it to 32 bits afterwards without loss.
bool clicked_item(const MenuListBox* list, intptr_t row) { return row >= 0 && row < list->itemCount; }

// Null for other call types and for the draw pass without a context, so callers need just one
// test.
plat::gdi::HDC text_pass(int32_t type, intptr_t a) {
  return type == CALLBACK_DRAW ? reinterpret_cast<plat::gdi::HDC>(a) : nullptr;
}

// An edit field's painter in the text pass, handed the field's rectangle less 5 pixels a side.
void paint_field(int32_t type, MenuElement* element, intptr_t a, void (*paint)(plat::gdi::HDC, const plat::RECT&)) {
  const MenuEdit* edit = menu_record<MenuEdit>(element, MENU_EDIT);
  plat::gdi::HDC dc = text_pass(type, a);
  if (!edit || !dc) return;
  const MenuRect& r = edit->rect;
  // Turns position and size into edges: x 100 and width 200 become left 105 and right 295.
  paint(dc, plat::RECT{r.x + 5, r.y + 5, r.x + r.w - 5, r.y + r.h - 5});
}

// The high bit is set while the key is down at this moment.
bool escape_held() { return (plat::GetAsyncKeyState(plat::VK_ESCAPE) & 0x8000) != 0; }

}  // namespace

// Right of the limit, the vertical offset within the row decides, in bands 24 pixels high: 7 to 30
// gives 1, 31 to 54 gives 2, 55 to 78 gives 3. At x 300 an offset of 40 gives 2.
int32_t game_list_column(int32_t cursorX, int32_t offsetInRow) {
  if (cursorX < kSeatColumnsX) return 0;
  if (offsetInRow < 7) return 0;
  if (offsetInRow < 31) return 1;
  if (offsetInRow < 55) return 2;
  if (offsetInRow < 79) return 3;
  return 0;
}

void lobbylist(int32_t type, MenuElement* element, intptr_t a, int32_t b) {
  MenuListBox* list = list_of(element);
  if (!list) return;
  clamp_draw_row(list);
  if (plat::gdi::HDC dc = text_pass(type, a)) {
    // b packs the position: x in the low 16 bits, y above them.
    menuHooks.lobbyPaintRoomList(dc, b & 0xFFFF, b >> 16, painted_row(list, a, b));
  } else if (type == CALLBACK_CLICK && clicked_item(list, a)) {
    menuHooks.lobbySelectPlayerRow(static_cast<int32_t>(a));
  }
}

void mailslist(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  const MenuListBox* list = list_of(element);
  if (list && type == CALLBACK_CLICK && clicked_item(list, a)) menuHooks.lobbyPaintMailRow(static_cast<int32_t>(a));
}

void downloadlist(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  const MenuListBox* list = list_of(element);
  if (list && type == CALLBACK_CLICK && clicked_item(list, a))
    menuHooks.lobbySelectDownloadRow(static_cast<int32_t>(a));
}

void DrawSpieleList(int32_t type, MenuElement* element, intptr_t a, int32_t b) {
  MenuListBox* list = list_of(element);
  if (!list) return;
  clamp_draw_row(list);
  if (type == CALLBACK_REFRESH) {
    // A refresh goes through the click hook as row 0, column 0, and its answer is ignored.
    menuHooks.lobbyClickGameList(0, 0);
  } else if (plat::gdi::HDC dc = text_pass(type, a)) {
    menuHooks.lobbyPaintGameList(dc, draw_x(b), draw_y(b), painted_row(list, a, b));
  } else if (type == CALLBACK_CLICK && clicked_item(list, a)) {
    const auto row = static_cast<int32_t>(a);
    // Distance of the cursor from the top of the clicked row, allowing for scrolling: mouseY 250,
    // list top 100, row 3, topRow 1 and row height 60 leave 30, which is column 1.
    const int32_t offset = mouseY.load() - list->rect.y - (row - list->topRow) * list->rowHeight;
    const bool waiting = menuHooks.lobbyClickGameList(row, game_list_column(mouseX.load(), offset));
    // The key is looked at only when the click left a request waiting.
    if (waiting && escape_held()) menuHooks.showLobbyStatus(kRequestCancelledStatus);
  }
}

void chatedit(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  paint_field(type, element, a, menuHooks.lobbyPaintChat);
}

void chatedit2(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  paint_field(type, element, a, menuHooks.drawMpChatHistory);
}

void historyedit(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  paint_field(type, element, a, menuHooks.lobbyPaintHistory);
}

void statusedit(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  paint_field(type, element, a, menuHooks.drawMpPlayerList);
}

void DrawRangliste(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  paint_field(type, element, a, menuHooks.lobbyPaintRanking);
}

// Needs no element, since the position comes from b alone.
void DrawPortrait(int32_t type, MenuElement*, intptr_t a, int32_t b) {
  if (plat::gdi::HDC dc = text_pass(type, a)) menuHooks.lobbyPaintPortrait(dc, draw_x(b), draw_y(b));
}

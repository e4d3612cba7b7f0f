/*
 * Finds elements of the current menu by type and number and changes one field of their records in
 * place. The numbered lookups walk the menu afresh on each call through nth_element, so no record
 * pointer is kept between calls. A setter that finds no element returns without asking for a
 * redraw. Edit text is written under menuEditLock, while list items sit back to back in one
 * menuHeap buffer that the list record points to.
 */
#include "ui/menu/menu_access.h"

#include <algorithm>
#include <cstring>

#include "base/shared_flags.h"
#include "ui/menu/menu_table.h"

std::recursive_mutex menuEditLock;

namespace {

// The current menu when it has elements to walk, else null.
const Menu* menu_with_elements() {
  const Menu* menu = current_menu();
  if (!menu || !menu->elements.value() || menu->elementCount <= 0) return nullptr;
  return menu;
}

// Element n of the type in the current menu, as its record; null when there is none.
template <class Record>
Record* nth_element(MenuElementType type, int32_t n) {
  const Menu* menu = menu_with_elements();
  if (!menu || n < 0) return nullptr;
  MenuWalk walk(menu);
  // The type is tested first, so n counts down on matching elements only: for n = 1 the first
  // match lowers it to 0 and the second is returned.
  for (MenuElement* e = walk.next(); e; e = walk.next())
    if (e->type == type && n-- == 0) return menu_record<Record>(e, type);
  return nullptr;
}

void request_redraw() { post_input_event(IE_TIMER); }

// Copies at most capacity - 1 characters and the NUL; true when the whole text fitted.
bool copy_cut(char* to, int32_t capacity, const char* text) {
  // A text exactly as long as the capacity does not fit, since the NUL needs a byte too: with
  // capacity 10, 9 characters fit, while 10 or more are cut to 9.
  const size_t length = strnlen(text, static_cast<size_t>(capacity));
  const bool fits = length < static_cast<size_t>(capacity);
  const size_t kept = fits ? length : static_cast<size_t>(capacity) - 1;
  // memmove allows the text to overlap the field it is copied into.
  std::memmove(to, text, kept);
  to[kept] = '\0';
  return fits;
}

// Drops the characters 6..19 of the text, compared as signed bytes, closing the gaps.
void drop_control_codes(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in) {
    // As signed bytes the characters from 0x80 up are negative, so they fall below 6 and are kept.
    const auto c = static_cast<int8_t>(*in);
    if (c < 6 || c > 19) *out++ = *in;
  }
  *out = '\0';
}

char* edit_buffer(const MenuEdit* e) { return e && e->capacity > 0 ? e->text.get<char>() : nullptr; }

}  // namespace

MenuEdit* menu_find_edit(int32_t n) { return nth_element<MenuEdit>(MENU_EDIT, n); }

bool menu_copy_edit_text(int32_t n, char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  // The lock spans the lookup and the copy, so a text being replaced by one of the setters is not
  // read half written.
  std::lock_guard<std::recursive_mutex> hold(menuEditLock);
  const MenuEdit* e = menu_find_edit(n);
  const char* text = edit_buffer(e);
  if (!text) return false;
  // Two limits apply: the field's capacity bounds the read even if no NUL is found, and size - 1
  // leaves room for the NUL in `out`.
  const size_t length = std::min(strnlen(text, static_cast<size_t>(e->capacity)), size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
  return true;
}

int32_t menu_focused_edit() {
  const Menu* menu = menu_with_elements();
  if (!menu) return 0;
  int32_t n = 0;
  MenuWalk walk(menu);
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    const MenuEdit* edit = menu_record<MenuEdit>(e, MENU_EDIT);
    if (!edit) continue;
    // The number counts edit fields only and so can be passed straight to menu_find_edit.
    if (edit->focused) return n;
    ++n;
  }
  return -1;
}

void menu_set_edit_text(int32_t n, const char* text) {
  MenuEdit* e = menu_find_edit(n);
  char* buffer = edit_buffer(e);
  if (!buffer) return;
  {
    std::lock_guard<std::recursive_mutex> hold(menuEditLock);
    // The control codes are dropped only after a cut, so the result can be shorter than capacity -
    // 1. A null text empties the field.
    if (!copy_cut(buffer, e->capacity, text ? text : "")) drop_control_codes(buffer);
  }
  request_redraw();
}

void menu_set_edit_output(int32_t n, uint8_t flag) {
  MenuEdit* e = menu_find_edit(n);
  if (!e) return;
  if (flag)
    e->editMode |= EDIT_OUTPUT;
  else
    e->editMode &= ~EDIT_OUTPUT;
  request_redraw();
}

void menu_set_focused_edit_text(const char* text) {
  const int32_t focused = menu_focused_edit();
  MenuEdit* e = focused >= 0 ? menu_find_edit(focused) : nullptr;
  char* buffer = edit_buffer(e);
  // menu_focused_edit also answers 0 when there is no menu to walk, so the field found is checked
  // for the focus again before it is written.
  if (!buffer || !e->focused) return;
  {
    std::lock_guard<std::recursive_mutex> hold(menuEditLock);
    copy_cut(buffer, e->capacity, text ? text : "");
  }
  request_redraw();
}

void menu_set_button_value(int32_t n, int32_t value) {
  MenuButton* b = nth_element<MenuButton>(MENU_BUTTON, n);
  if (!b) return;
  b->value = value;
  request_redraw();
}

void menu_set_button_text(int32_t n, const char* text) {
  MenuButton* b = nth_element<MenuButton>(MENU_BUTTON, n);
  if (!b) return;
  copy_cut(b->text, kButtonTextSize, text ? text : "");
  request_redraw();
}

void menu_list_add(int32_t n, const char* text) {
  MenuListBox* list = nth_element<MenuListBox>(MENU_LISTBOX, n);
  if (!list) return;
  char* items = list->items.get<char>();
  // Emptying frees the buffer and zeroes the counters. itemsCapacity keeps its old value until the
  // next item allocates a buffer and sets it anew.
  if (!text) {
    if (items && menuHeap) plat::heap_free(menuHeap, items);
    list->items.set(nullptr);
    list->topRow = list->itemsUsed = list->itemCount = 0;
    request_redraw();
    return;
  }
  if (!menuHeap) return;
  if (!items) {
    items = static_cast<char*>(plat::heap_alloc(menuHeap, kListItemsStart, true));
    if (!items) return;
    list->items.set(items);
    list->itemsCapacity = kListItemsStart;
    list->topRow = list->itemsUsed = list->itemCount = 0;
  }
  // A long item (a lobby text) may need more than one step of growth.
  const int64_t need = static_cast<int64_t>(list->itemsUsed) + static_cast<int64_t>(std::strlen(text)) + 1;
  // Capacity must end up above need, not equal to it, which keeps at least one byte behind the
  // last NUL: with 490 bytes used, a 9-character text needs 500, and 500 grows to 600.
  int64_t capacity = list->itemsCapacity;
  while (need >= capacity) capacity += kListItemsStep;
  if (capacity > INT32_MAX) return;
  if (capacity != list->itemsCapacity) {
    auto* grown = static_cast<char*>(plat::heap_realloc(menuHeap, items, static_cast<size_t>(capacity)));
    if (!grown) return;
    // Clears only the added tail; the items already stored lie below the old capacity.
    std::memset(grown + list->itemsCapacity, 0, static_cast<size_t>(capacity - list->itemsCapacity));
    items = grown;
    list->items.set(items);
    list->itemsCapacity = static_cast<int32_t>(capacity);
  }
  std::memcpy(items + list->itemsUsed, text, static_cast<size_t>(need - list->itemsUsed));
  list->itemsUsed = static_cast<int32_t>(need);
  ++list->itemCount;
  request_redraw();
}

void menu_list_select(int32_t n, int32_t row) {
  MenuListBox* list = nth_element<MenuListBox>(MENU_LISTBOX, n);
  if (!list) return;
  list->selectedRow = row;
  request_redraw();
}

void menu_list_set_top(int32_t n, int32_t row) {
  MenuListBox* list = nth_element<MenuListBox>(MENU_LISTBOX, n);
  if (!list) return;
  list->topRow = row;
  request_redraw();
}

int32_t menu_list_get_top(int32_t n) {
  const MenuListBox* list = nth_element<MenuListBox>(MENU_LISTBOX, n);
  if (!list) return -1;
  request_redraw();
  return list->topRow;
}

void menu_focus_edit(int32_t n) {
  const Menu* menu = menu_with_elements();
  if (!menu) return;
  bool any = false;
  int32_t number = 0;
  MenuWalk walk(menu);
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    MenuEdit* edit = menu_record<MenuEdit>(e, MENU_EDIT);
    if (!edit) continue;
    // Every edit field is rewritten, so at most one keeps the focus; n = -1 takes it from all of
    // them.
    edit->focused = number++ == n ? 1 : 0;
    any = true;
  }
  if (any) request_redraw();
}

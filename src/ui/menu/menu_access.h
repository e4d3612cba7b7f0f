// The element accessors: how code outside the menu records (the lobby and multiplayer screens, the
// option, level-choice and army screens, the level box) reads and changes one field of the current
// menu's elements. An element is addressed by its type and its number among the current menu's
// elements of that type, counted from 0 in script order; a number that matches no element changes
// nothing. A change asks for a redraw: inputEvent 3 when no event is pending.
//
// Threads: the accessors run on the timer thread. The network receive thread reads edit fields
// only through menu_copy_edit_text, which copies under menuEditLock; every write of an edit
// field's text holds the same lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "ui/menu/menu_records.h"

extern std::recursive_mutex menuEditLock;

// Edit field n of the current menu, or null.
MenuEdit* menu_find_edit(int32_t n);
// A copy of edit field n's text into `out` (cut to `size` - 1 characters); false, with `out`
// empty, when there is no such field. Safe on any thread.
bool menu_copy_edit_text(int32_t n, char* out, size_t size);
// The number of the first focused edit field; -1 when none has the focus; 0 when there is no
// current menu or it has no elements.
int32_t menu_focused_edit();
// The field's text. A text that does not fit its capacity is cut to capacity - 1 characters and
// loses the codes 6..19 (signed: 0x80 and above stay); a text that fits is copied unchanged.
void menu_set_edit_text(int32_t n, const char* text);
// Flag non-zero: the field only shows its text (OUTPUT); zero: editable again.
void menu_set_edit_output(int32_t n, uint8_t flag);
// The first focused field's text, cut to its capacity - 1 characters; nothing when none is focused.
void menu_set_focused_edit_text(const char* text);
// A button's value word: a non-zero low byte hides the button (not drawn, not hit).
void menu_set_button_value(int32_t n, int32_t value);
// A button's text, cut to 99 characters.
void menu_set_button_text(int32_t n, const char* text);
// Appends an item to list box n, the buffer growing by steps of 100 bytes until it fits; a null
// text empties the list (its selected row and capacity stay).
void menu_list_add(int32_t n, const char* text);
// The list's selected row (-1: none), first visible row, and that row read back (-1 when there is
// no such list).
void menu_list_select(int32_t n, int32_t row);
void menu_list_set_top(int32_t n, int32_t row);
int32_t menu_list_get_top(int32_t n);
// The focus to edit field n and from every other one (a field in OUTPUT mode takes it too); a
// number that matches none leaves no field focused.
void menu_focus_edit(int32_t n);

// The list box's item buffer: first allocation and each growth step.
constexpr int32_t kListItemsStart = 500;
constexpr int32_t kListItemsStep = 100;

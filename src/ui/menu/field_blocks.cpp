// The readers of the edit field, list box and function area blocks.
#include <algorithm>
#include <cstring>

#include "data/ghlib.h"
#include "data/match_keyword.h"
#include "platform/sys/byte_order.h"
#include "ui/menu/menu_build.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/script_line.h"

namespace {

const char* argument(const char* line, const char* keyword) { return match_keyword(line, keyword, ':'); }

void set_rect(MenuRect* rect, const int32_t v[4]) { *rect = {v[0], v[1], v[2], v[3]}; }

// The first of the words with which the text begins: its bit; 0 for none.
struct FlagWord {
  const char* word;
  int32_t bit;
};
// Gives at most one bit per call; the callers OR it in, so several "MODE:" lines add up. As only
// the beginning is compared, a word that extends another must stand before it in the table.
template <size_t N>
int32_t first_flag(const char* text, const FlagWord (&words)[N]) {
  for (const FlagWord& w : words)
    if (begins_with(text, w.word)) return w.bit;
  return 0;
}

// Two spellings may share a bit, as PASSWORD and PASSWORT do.
constexpr FlagWord kEditModes[] = {
    {"OUTPUT", EDIT_OUTPUT},       {"DIGIT", EDIT_DIGIT}, {"PASSWORD", EDIT_PASSWORD},
    {"PASSWORT", EDIT_PASSWORD},   {"IPNUM", EDIT_IPNUM}, {"TCP", EDIT_IPNUM},
    {"CENTER", EDIT_CENTER},       {"LEFT", EDIT_LEFT},   {"OWNERDRAW", EDIT_OWNERDRAW},
    {"OWNERTEXT", EDIT_OWNERTEXT}, {"Varia", EDIT_VARIA}, {"NORAHMEN", EDIT_NORAHMEN},
};
constexpr FlagWord kFunctionEvents[] = {
    {"OnInit", FUNK_ON_INIT},   {"OnDraw", FUNK_ON_DRAW},   {"OnEnter", FUNK_ON_ENTER}, {"OnLButt", FUNK_ON_LBUTT},
    {"OnRButt", FUNK_ON_RBUTT}, {"OnMButt", FUNK_ON_MBUTT}, {"OnMove", FUNK_ON_MOVE},
};

// "Gfx:" and "PostGfx:" x,y,p: all three needed.
void edit_picture(const char* text, int32_t* x, int32_t* y, int32_t* picture) {
  int32_t v[3];
  // A null text is accepted, so the callers can pass the result of `argument` unchecked. With
  // fewer than three values the outputs keep what they had.
  if (!text || script_list(text, v, 3) < 3) return;
  *x = v[0];
  *y = v[1];
  *picture = v[2];
}

void edit_line(MenuBuild& b, MenuEdit* edit, int32_t* chars, const char* line) {
  int32_t v[4];
  if (const char* a = argument(line, "STYLE:"); a && script_list(a, v, 2) == 2) {
    edit->styleA = static_cast<uint8_t>(v[0]);
    edit->styleB = static_cast<uint8_t>(v[1]);
  }
  // "POS:" sets the text area as well, so a "NUZ:" line takes effect only when it comes after
  // "POS:".
  if (const char* a = argument(line, "POS:"); a && script_rect(a, v)) {
    set_rect(&edit->rect, v);
    set_rect(&edit->textRect, v);
  }
  if (const char* a = argument(line, "NUZ:"); a && script_rect(a, v)) set_rect(&edit->textRect, v);
  if (const char* a = argument(line, "LINES:")) edit->lines = script_int(a);
  // The extra bit tells a given font 0 from no font at all. The number is ORed in, so a second
  // "FONT:" line would mix its bits with the first.
  if (const char* a = argument(line, "FONT:")) edit->fontWord |= static_cast<uint32_t>(script_int(a)) | EDIT_FONT_GIVEN;
  if (match_keyword(line, "WEISS", 0)) edit->fontWord |= EDIT_COLOUR_GIVEN;
  if (match_keyword(line, "ROT", 0)) edit->fontWord |= EDIT_COLOUR_GIVEN | EDIT_COLOUR_RED;
  if (match_keyword(line, "SCHWARZ", 0)) edit->fontWord |= EDIT_COLOUR_GIVEN | EDIT_COLOUR_BLACK;
  if (match_keyword(line, "OUTLINE", 0)) edit->fontWord |= EDIT_OUTLINE;
  edit_picture(argument(line, "PostGfx:"), &edit->postGfxX, &edit->postGfxY, &edit->postGfxPicture);
  edit_picture(argument(line, "Gfx:"), &edit->gfxX, &edit->gfxY, &edit->gfxPicture);
  // Kept outside the record, as it is needed only until the buffer is sized at the end of the
  // block.
  if (const char* a = argument(line, "CHARS:")) *chars = script_int(a);
  if (const char* a = argument(line, "MODE:")) edit->editMode |= first_flag(a, kEditModes);
  if (const char* a = argument(line, "CALLBACK:")) edit->callback = menu_callback_ref(a);
  if (match_keyword(line, "DEF_ACTION:", 0))
    b.compile_actions(&edit->actions, &edit->actionBytes, &edit->actionCapacity);
}

// The edit field's buffer at "EDIT_END": CHARS (50 when not given) × LINES (1), held to 1 .. 64 KiB;
// from the pool up to 1024 bytes, else from menuHeap; it starts with the initial text, cut to fit.
void edit_buffer(MenuBuild& b, MenuEdit* edit, int32_t chars, const char* initial) {
  if (edit->lines <= 0) edit->lines = 1;
  if (chars <= 0) chars = kEditDefaultChars;
  // Multiplied in 64 bits so that a huge CHARS × LINES is cut to the limit instead of overflowing.
  // 40 characters on 3 lines give 120 bytes, which come from the pool.
  const int64_t capacity = std::min<int64_t>(static_cast<int64_t>(chars) * edit->lines, kEditMaxBytes);
  edit->capacity = static_cast<int32_t>(capacity);
  uint8_t* buffer = edit->capacity <= kEditPoolLimit
                        ? alloc_menu_text(edit->capacity)
                        : static_cast<uint8_t*>(plat::heap_alloc(menuHeap, edit->capacity));
  if (!buffer) {
    b.exhausted = true;
    return;
  }
  // The whole buffer is cleared, since the initial text may fill only its beginning.
  std::memset(buffer, 0, static_cast<size_t>(edit->capacity));
  copy_field(reinterpret_cast<char*>(buffer), std::min(edit->capacity, kEditInitialText), initial);
  edit->text.set(buffer);
}

// The row size of a list box at "LISTBOX_END", then its visible rows.
void list_rows(MenuListBox* list) {
  // Only a list without a usable width from "ESIZE:" takes its size from the row picture, whose
  // first two 16-bit values are width and height. A 120 × 40 picture leaves 110 × 32 usable.
  if (list->rowUsableWidth == 0 && menuLib) {
    int32_t length = 0;
    const uint8_t* row = menuLib->get_entry(kListRowPictureEntry, "GRAPHIC  ", &length);
    if (row && length >= 4) {
      list->rowWidth = read_le16s(row);
      list->rowHeight = read_le16s(row + 2);
      list->rowUsableWidth = list->rowWidth - 10;
      list->rowUsableHeight = list->rowHeight - 8;
      list->listFlags |= LIST_ROW_PICTURE;
    }
  }
  // Guards the division. In this case alone a count from "ANZELE:" stays in force, as it is
  // overwritten below.
  if (list->rowHeight == 0) return;
  // `rect.h` is taken as the bottom edge here: with y 100, h 400 and rows of 30 it gives 300 / 30
  // = 10 rows. The 64-bit difference can't overflow, and the result is clamped before it is
  // narrowed.
  const int64_t rows = (static_cast<int64_t>(list->rect.h) - list->rect.y) / list->rowHeight;
  list->visibleRows = static_cast<int32_t>(std::clamp<int64_t>(rows, INT32_MIN, INT32_MAX));
}

void list_line(MenuBuild& b, MenuListBox* list, const char* line) {
  int32_t v[4];
  if (const char* a = argument(line, "POS:"); a && script_rect(a, v)) set_rect(&list->rect, v);
  if (const char* a = argument(line, "ANZELE:")) list->visibleRows = script_int(a);
  if (const char* a = argument(line, "UP:"); a && script_rect(a, v)) set_rect(&list->up, v);
  if (const char* a = argument(line, "DOWN:"); a && script_rect(a, v)) set_rect(&list->down, v);
  if (const char* a = argument(line, "INFO:"); a && script_rect(a, v)) set_rect(&list->info, v);
  // The usable size comes first, then the full size of a row; the full height is what divides the
  // list into rows.
  if (const char* a = argument(line, "ESIZE:"); a && script_rect(a, v)) {
    list->rowUsableWidth = v[0];
    list->rowUsableHeight = v[1];
    list->rowWidth = v[2];
    list->rowHeight = v[3];
  }
  if (const char* a = argument(line, "INFOANZ:")) list->infoCount = script_int(a);
  if (const char* a = argument(line, "FILE:")) list->file.raw = b.pool_text(a);
  if (const char* a = argument(line, "CALLBACK:")) list->callback = menu_callback_ref(a);
  if (match_keyword(line, "OWNERDRAW", 0)) list->listFlags |= LIST_OWNERDRAW;
  if (match_keyword(line, "OWNERTEXT", 0)) list->listFlags |= LIST_OWNERTEXT;
  if (match_keyword(line, "MAPTRIGGER", 0)) list->listFlags |= LIST_MAPTRIGGER;
}

}  // namespace

bool read_edit(MenuBuild& b, const char* line) {
  auto* edit = b.reserve<MenuEdit>(MENU_EDIT, line);
  if (!edit) return b.skip_block("EDIT_END");
  // The initial text is set aside because the buffer it goes into has no size until CHARS and
  // LINES have been read.
  char initial[kEditInitialText];
  copy_field(initial, kEditInitialText, argument(line, "DEF_EDIT:"));
  edit->styleA = edit->styleB = 255;
  int32_t chars = 0;
  // A block that breaks off returns before the buffer is made, so such a field has none.
  if (!b.read_block("EDIT_END", [&](char* l) { edit_line(b, edit, &chars, l); })) return false;
  edit_buffer(b, edit, chars, initial);
  ++b.count;
  return true;
}

bool read_listbox(MenuBuild& b, const char* line) {
  auto* list = b.reserve<MenuListBox>(MENU_LISTBOX, line);
  if (!list) return b.skip_block("LISTBOX_END");
  list->name.raw = b.pool_text(argument(line, "DEF_LISTBOX:"));
  if (!b.read_block("LISTBOX_END", [&](char* l) { list_line(b, list, l); })) return false;
  // The rows are worked out after the last line, so "POS:" and "ESIZE:" may come in either order.
  list_rows(list);
  ++b.count;
  return true;
}

bool read_function_area(MenuBuild& b, const char* line) {
  auto* area = b.reserve<MenuFunctionArea>(MENU_FUNCTION_AREA, line);
  if (!area) return b.skip_block("FUNK_END");
  const bool ended = b.read_block("FUNK_END", [&](char* l) {
    int32_t v[4];
    if (const char* a = argument(l, "AREA:"); a && script_rect(a, v)) set_rect(&area->rect, v);
    // Each "MODE:" line adds one event, so an area that reacts to several needs a line for each.
    if (const char* a = argument(l, "MODE:")) area->events |= first_flag(a, kFunctionEvents);
    if (match_keyword(l, "DEF_ACTION:", 0))
      b.compile_actions(&area->actions, &area->actionBytes, &area->actionCapacity);
  });
  if (!ended) return false;
  ++b.count;
  return true;
}

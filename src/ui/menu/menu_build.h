// What the menu loader's readers share while one menu is built: the script stream, the element
// working area (20,000 bytes) with its fill and element count, and the helpers that reserve an
// element, read a block up to its end keyword, and put texts and action lists into the pool. An
// allocation that fails marks the build exhausted; every reader then stops and the load ends.
#pragma once

#include <cstdint>
#include <vector>

#include "data/match_keyword.h"
#include "ui/menu/menu_records.h"
#include "ui/menu/script_line.h"

constexpr int32_t kElementBlockSize = 20000;

struct MenuBuild {
  CScriptStream& stream;
  std::vector<uint8_t> block = std::vector<uint8_t>(kElementBlockSize);  // the element working area
  int32_t bytes = 0;                                                     // reserved in the working area
  int32_t count = 0;                                                     // elements whose end keyword was read
  bool exhausted = false;                                                // the pool or the heap ran out

  explicit MenuBuild(CScriptStream& s) : stream(s) {}
  // Empties the working area for the next menu.
  void clear();
  // A cleared record of the type at the end of the working area; null, with "Scriptfehler" and the
  // line reported, when it does not fit.
  MenuElement* reserve(int32_t size, MenuElementType type, const char* line);
  template <class Record>
  Record* reserve(MenuElementType type, const char* line) {
    return reinterpret_cast<Record*>(reserve(static_cast<int32_t>(sizeof(Record)), type, line));
  }
  // Reads lines up to the one that begins with `end` and hands every other line to `on_line`;
  // true when the end keyword came, false at the end of the script or when the build is exhausted.
  template <class F>
  bool read_block(const char* end, F&& on_line);
  bool skip_block(const char* end) {
    return read_block(end, [](char*) {});
  }
  // The text in the pool as a 32-bit address (0 when the pool is full: the build is exhausted).
  uint32_t pool_text(const char* text);
  // Compiles the action block that follows "DEF_ACTION:" into the pool and stores its list,
  // length and capacity (null, 0, 0 for an empty block).
  void compile_actions(Addr32* list, int32_t* bytes, int32_t* capacity);
};

template <class F>
bool MenuBuild::read_block(const char* end, F&& on_line) {
  char line[kScriptLineSize];
  while (!exhausted && read_script_line(stream, line)) {
    if (match_keyword(line, end, 0)) return true;
    on_line(line);
  }
  return false;
}

// The archive offset of picture entry n of menuLib (tag "GRAPHIC  "); 0 when it has none.
int32_t menu_picture_offset(int32_t n);
// A value of a button's "POS:", "STD:", "LIG:" and "PRS:" lines on the current screen: × 800 / 1024
// on an 800-pixel-wide screen.
int32_t scale_button_value(int32_t v);
// The text copied into a fixed field of `size` bytes, cut to size - 1 characters.
void copy_field(char* field, int size, const char* text);

// The element readers: each is called with the block's opening line; its record is reserved when
// the block starts and counted when its end keyword is read. False when the script ended inside.
bool read_button(MenuBuild& b, const char* line);
bool read_radio(MenuBuild& b, const char* line);
bool read_slider(MenuBuild& b, const char* line);
bool read_cut(MenuBuild& b, const char* line);
bool read_edit(MenuBuild& b, const char* line);
bool read_function_area(MenuBuild& b, const char* line);
bool read_text(MenuBuild& b, const char* line);
bool read_glass(MenuBuild& b, const char* line);
bool read_listbox(MenuBuild& b, const char* line);
bool read_script(MenuBuild& b, const char* line);
bool read_mesh(MenuBuild& b, const char* line);
// "SHOWBOOK:" file[,n]: a book element of one line.
void read_book(MenuBuild& b, const char* line);

// "BG:" n of a cut view: the tiled picture's head and its four tile layers (see cut_picture.cpp).
void load_cut_picture(MenuBuild& b, MenuCut* cut, int32_t entry);

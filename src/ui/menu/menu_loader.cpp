#include "ui/menu/menu_loader.h"

#include <cstring>
#include <vector>

#include "base/error_report.h"
#include "data/match_keyword.h"
#include "data/script_stream.h"
#include "platform/sys/dialog.h"
#include "ui/menu/menu_build.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/script_line.h"

namespace {

using BlockReader = bool (*)(MenuBuild&, const char*);

struct ElementKeyword {
  const char* keyword;
  BlockReader read;
};

// The menu-level keywords that open an element block, in the order of the tests ("SHOWBOOK:",
// one line, is tested between "DEF_SCRIPT:" and "DEF_MESH:").
constexpr ElementKeyword kScriptBlock{"DEF_SCRIPT:", read_script};
constexpr ElementKeyword kBlocks[] = {
    {"DEF_MESH:", read_mesh},          {"DEF_BUTTON:", read_button}, {"DEF_RADIO:", read_radio},
    {"DEF_HSCROLL:", read_slider},     {"DEF_CUT:", read_cut},       {"DEF_EDIT:", read_edit},
    {"DEF_FUNK:", read_function_area}, {"DEF_TEXT:", read_text},     {"DEF_GLAS:", read_glass},
    {"DEF_LISTBOX:", read_listbox},
};

// "BGPIC:" n[,n...]: from a first value of 1 or more every value appends a picture (up to ten);
// -1 leaves one background of offset 0; 0 and below -1 none.
void read_backgrounds(Menu* menu, const char* text) {
  const int32_t first = script_int(text);
  if (first == -1) {
    menu->backgroundCount = 1;
    menu->backgrounds[0] = 0;
    return;
  }
  if (first < 1) {
    menu->backgroundCount = 0;
    return;
  }
  for (const char* field = text; field; field = std::strchr(field, ',')) {
    if (*field == ',') ++field;
    if (menu->backgroundCount < kMenuBackgrounds)
      menu->backgrounds[menu->backgroundCount++] = static_cast<uint32_t>(menu_picture_offset(script_int(field)));
  }
}

// One line of a menu; false when the script ended inside an element block.
bool menu_line(MenuBuild& b, Menu* menu, const char* line) {
  if (const char* a = match_keyword(line, "BGPIC:", ':')) read_backgrounds(menu, a);
  if (match_keyword(line, kScriptBlock.keyword, 0)) return kScriptBlock.read(b, line);
  if (match_keyword(line, "SHOWBOOK:", 0)) read_book(b, line);
  for (const ElementKeyword& k : kBlocks)
    if (match_keyword(line, k.keyword, 0)) return k.read(b, line);
  return true;
}

// The menu's lines up to "MENU_END"; true when the menu was ended and stored in `menu`.
bool read_menu(MenuBuild& b, Menu* menu) {
  b.clear();
  char line[kScriptLineSize];
  while (!b.exhausted && read_script_line(b.stream, line)) {
    if (match_keyword(line, "MENU_END", 0)) {
      if (b.count == 0 || b.bytes == 0) return true;
      uint8_t* elements = alloc_menu_aligned(b.bytes + 5, 4);
      if (!elements) {
        b.exhausted = true;
        return false;
      }
      std::memset(elements, 0, static_cast<size_t>(b.bytes) + 5);
      std::memcpy(elements, b.block.data(), static_cast<size_t>(b.bytes));
      menu->elements.set(elements);
      menu->elementBytes = b.bytes;
      menu->elementCount = b.count;
      return true;
    }
    if (!menu_line(b, menu, line)) return false;
  }
  return false;
}

// Reads the script's top level into the table's working area; false when the build ran out.
bool read_menus(MenuBuild& b, std::vector<Menu>& table) {
  char line[kScriptLineSize];
  while (!b.exhausted && read_script_line(b.stream, line)) {
    if (const char* a = match_keyword(line, "ENTRYPOINT:", ':')) {
      entryMenuName = alloc_menu_string(a);
      if (!entryMenuName) return false;
    }
    const char* name = match_keyword(line, "DEF_MENU:", ':');
    if (!name) continue;
    if (menuCount >= kMenuLimit) report_error(0, ERROR_KIND_OWN, "Maximale Menuanzahl erreicht");
    if (menuCount >= kMenuTableLimit) {
      if (!b.skip_block("MENU_END")) break;
      continue;
    }
    Menu& menu = table[static_cast<size_t>(menuCount)];
    menu = Menu{};
    menu.name.raw = b.pool_text(name);
    if (!entryMenuName) entryMenuName = alloc_menu_string(name);
    if (!entryMenuName) return false;
    if (!read_menu(b, &menu)) break;
    ++menuCount;
  }
  return !b.exhausted;
}

}  // namespace

bool load_menu_script(const char* name) {
  if (!recreate_menu_heap()) return false;
  menuCount = 0;
  menus = nullptr;
  entryMenuName = nullptr;
  alloc_menu_text(-1);
  std::vector<Menu> table(kMenuTableLimit);

  CScriptStream stream;
  if (!name || !stream.Open(name)) {
    plat::MessageBox(name ? name : "", "Script nicht gefunden", plat::MB_OK);
    return false;
  }
  MenuBuild build(stream);
  const bool complete = read_menus(build, table);
  stream.Close();
  if (complete && menuCount > 0) {
    auto* stored = reinterpret_cast<Menu*>(alloc_menu_aligned(menuCount * static_cast<int32_t>(sizeof(Menu)), 4));
    if (stored) std::memcpy(stored, table.data(), static_cast<size_t>(menuCount) * sizeof(Menu));
    menus = stored;
  }
  if (!complete || (menuCount > 0 && !menus)) {
    report_error(0, ERROR_KIND_OWN, "Menuspeicher voll", name);
    menuCount = 0;
    menus = nullptr;
    entryMenuName = nullptr;
    return false;
  }
  return true;
}

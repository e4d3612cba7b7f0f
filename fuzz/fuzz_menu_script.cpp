// Menu scripts: a script with the menu archive (key and data) loaded into the menu table; then every
// element of every menu walked and its texts, buffers and tile arrays read whole.
#include <cstring>

#include "data/ghlib.h"
#include "fuzz_support.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"

namespace {

void touch_text(const Addr32& text) {
  if (const char* p = text.get<const char>()) fuzz::touch(p, std::strlen(p) + 1);
}

void touch_element(MenuElement* e) {
  fuzz::touch(e, static_cast<size_t>(e->size));
  if (auto* edit = menu_record<MenuEdit>(e, MENU_EDIT)) fuzz::touch(edit->text.get<void>(), edit->capacity);
  if (auto* list = menu_record<MenuListBox>(e, MENU_LISTBOX)) touch_text(list->file);
  if (auto* text = menu_record<MenuText>(e, MENU_TEXT)) touch_text(text->text);
  if (auto* cut = menu_record<MenuCut>(e, MENU_CUT)) {
    for (const Addr32& tiles : cut->tiles)
      if (tiles.value()) fuzz::touch(tiles.get<void>(), static_cast<size_t>(cut->tileCount) * 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 3);
  const std::string script = fuzz::write_scratch("menu.srp", parts[0]);
  const std::string key = fuzz::write_scratch("menu.key", parts[1]);
  const std::string dat = fuzz::write_scratch("menu.dat", parts[2]);
  open_lib(&menuLib, dat.c_str(), key.c_str(), 1);
  if (load_menu_script(script.c_str())) {
    if (menuCount < 0 || menuCount > kMenuTableLimit) __builtin_trap();
    for (int i = 0; i < menuCount; ++i) {
      touch_text(menus[i].name);
      MenuWalk walk(&menus[i]);
      for (MenuElement* e = walk.next(); e; e = walk.next()) touch_element(e);
    }
  }
  close_lib(&menuLib);
  reset_menu_state();
  return 0;
}

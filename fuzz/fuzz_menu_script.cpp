// Menu scripts: a script with the menu archive (key and data) loaded into the menu table; then every
// element of every menu walked and its texts, buffers and tile arrays read whole; then every menu
// entered and handed a few mouse and key events, its action lists run by the executor (CALL finds
// no programs in its empty folder; the timer thread's stop bit ends any modal dialog at once).
#include <cstring>

#include "base/shared_flags.h"
#include "campaign/reset.h"
#include "data/ghlib.h"
#include "fuzz_support.h"
#include "ui/menu/action_executor.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_runtime.h"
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

// Enters the menu and hands it a press and release in each corner region and a few keys.
void run_menu(int index) {
  menuStackTop = -1;
  if (!enter_menu(index, nullptr)) return;
  for (int y : {5, 300, 700}) {
    for (int x : {5, 500, 1000}) {
      for (int button : {0, 1, 2}) menu_tick(x, y, button);
    }
  }
  for (int key : {int{'a'}, int{'7'}, 8, 13, 38, 40}) menu_key(key, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 3);
  const std::string script = fuzz::write_scratch("menu.srp", parts[0]);
  const std::string key = fuzz::write_scratch("menu.key", parts[1]);
  const std::string dat = fuzz::write_scratch("menu.dat", parts[2]);
  open_lib(&menuLib, dat.c_str(), key.c_str(), 1);
  menuHooks.runMenuAction = run_menu_action;
  set_call_program_folder(fuzz::scratch() + "/no_programs");
  plat::flags_set(threadStop, 1u << SLOT_TIMER);
  if (load_menu_script(script.c_str())) {
    if (menuCount < 0 || menuCount > kMenuTableLimit) __builtin_trap();
    for (int i = 0; i < menuCount; ++i) {
      touch_text(menus[i].name);
      MenuWalk walk(&menus[i]);
      for (MenuElement* e = walk.next(); e; e = walk.next()) touch_element(e);
    }
    for (int i = 0; i < menuCount; ++i) run_menu(i);
  }
  close_lib(&menuLib);
  reset_menu_state();
  reset_campaign_state();  // KAMPA_NEW and KAMPA_LOAD start it
  // ExitGame's confirmation asks the battle loop's slot to stop.
  plat::flags_clear(threadStop, 1u << SLOT_TIMER | 1u << SLOT_COM);
  return 0;
}

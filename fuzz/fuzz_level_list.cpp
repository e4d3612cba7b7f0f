// The level list and the army purchase: a cache file of info words, two level files and the unit
// archive (key and data) from the input, read by the callbacks of a menu that the run time enters
// twice (once with the input's cache, once rebuilding it); then every sort button and the purchase
// buttons on each offer.
#include <cstdio>

#include "base/globals.h"
#include "campaign/reset.h"
#include "data/ghlib.h"
#include "fuzz_support.h"
#include "ui/menu/army_purchase.h"
#include "ui/menu/level_choice.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"

namespace {

// The order of the list boxes matters: the target fetches them by position, the offers as number 0
// and the army as number 1. The third names the level folder pattern the level files are found by.
constexpr char kScript[] =
    "DEF_MENU:EINZEL\r\n"
    "DEF_EDIT:\r\nCHARS:20\r\nEDIT_END\r\n"
    "DEF_BUTTON:Reich\r\nCALLBACK:SortEinzel\r\nBUTTON_END\r\n"
    "DEF_BUTTON:Karte\r\nCALLBACK:SortEinzel\r\nBUTTON_END\r\n"
    "DEF_BUTTON:St.2\r\nCALLBACK:add_unit\r\nBUTTON_END\r\n"
    "DEF_BUTTON:Armee\r\nCALLBACK:SortEinzel\r\nBUTTON_END\r\n"
    "DEF_BUTTON:Typ\r\nCALLBACK:SortEinzel\r\nBUTTON_END\r\n"
    "DEF_BUTTON:>>\r\nCALLBACK:add_unit\r\nBUTTON_END\r\n"
    "DEF_BUTTON:Name\r\nCALLBACK:SortEinzel\r\nBUTTON_END\r\n"
    "DEF_LISTBOX:Einheiten Liste\r\nCALLBACK:AlleEinheiten\r\nLISTBOX_END\r\n"
    "DEF_LISTBOX:Armee Liste\r\nCALLBACK:MeineEinheiten\r\nLISTBOX_END\r\n"
    "DEF_LISTBOX:AuswahlEinz\r\nFILE:\"c:\\levels\\*.gh2\"\r\nCALLBACK:AuswahlSchlacht\r\nLISTBOX_END\r\n"
    "MENU_END\r\n";

// Counts from zero in walk order. The type is tested first, so n drops only on matching elements:
// with n = 1 the first list box lowers it to 0 and the second is returned. Null when the current
// menu has too few.
MenuElement* nth(MenuElementType type, int n) {
  MenuWalk walk(current_menu());
  for (MenuElement* e = walk.next(); e; e = walk.next())
    if (e->type == type && n-- == 0) return e;
  return nullptr;
}

// Each button is looked up afresh by its index, so no walk is held open across a callback; the
// loop ends at the first index without a button.
void click_all_buttons() {
  for (int n = 0; MenuElement* e = nth(MENU_BUTTON, n); ++n) {
    const auto* b = menu_record<MenuButton>(e, MENU_BUTTON);
    if (MenuCallback c = b ? menu_callback_at(b->callback) : nullptr) c(CALLBACK_CLICK, e, 0, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 5);
  // Emptied first, so that files left by an earlier run do not join this input's level list.
  fuzz::remove_scratch("drive_c/levels");
  fuzz::write_scratch("drive_c/levels/ELIST.LST", parts[0]);
  fuzz::write_scratch("drive_c/levels/a.gh2", parts[1]);
  fuzz::write_scratch("drive_c/levels/b.gh2", parts[2]);
  const std::string key = fuzz::write_scratch("new_unit.key", parts[3]);
  const std::string dat = fuzz::write_scratch("new_unit.dat", parts[4]);
  const std::string script =
      fuzz::write_scratch("menu.srp", reinterpret_cast<const uint8_t*>(kScript), sizeof kScript - 1);
  open_lib(&unitLib, dat.c_str(), key.c_str(), 0);
  std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\levels");
  if (load_menu_script(script.c_str())) {
    for (int pass = 0; pass < 2; ++pass) {
      // Both are set back before each entry, so the second pass does not start from the cache mode
      // and menu stack the first one left.
      levelListCacheMode = -1;
      menuStackTop = -1;
      if (!enter_menu(0, nullptr)) break;
      fuzz::touch(levelListInfo.data(), levelListInfo.size() * sizeof(int32_t));
      auto* offers = menu_record<MenuListBox>(nth(MENU_LISTBOX, 0), MENU_LISTBOX);
      auto* army = menu_record<MenuListBox>(nth(MENU_LISTBOX, 1), MENU_LISTBOX);
      for (int32_t row = 0; offers && army && row < offers->itemCount; ++row) {
        offers->selectedRow = row;
        // The army's last row, worked out again for each offer because the clicks may change the
        // count: 3 items give row 2, an empty army gives -1.
        army->selectedRow = army->itemCount - 1;
        click_all_buttons();
      }
      // No button of the script carries this callback, so it is found by name and called without
      // an element.
      if (MenuCallback buy = find_menu_callback("KaufeArmee")) buy(CALLBACK_CLICK, nullptr, 0, 0);
      if (pass == 0) fuzz::remove_scratch("drive_c/levels/ELIST.LST");
    }
  }
  close_lib(&unitLib);
  reset_menu_state();
  reset_campaign_state();
  return 0;
}

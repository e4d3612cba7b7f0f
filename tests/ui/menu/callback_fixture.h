// What the tests of the named list and screen callbacks share: the headless display at 1024 x 768,
// a menu archive with a list row frame, whose icons 7111..7142 and pictures 8100.. and 1600.. are 8 x 8 blocks of one
// colour each (so a probed pixel names the picture drawn there), menus made by script and entered
// through the run time with the real action executor, mouse events, and the recorded texts.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "data/ghlib.h"
#include "display/dxdriver.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/input.h"
#include "render/primitives/palette_banks.h"
#include "screen_fixture.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "ui/menu/action_executor.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"

namespace callbacktest {

constexpr int kFirstIcon = 7111, kLastIcon = 7142;
// Further pictures: a unit's picture 8100 + 5 and an item's 1600 + 1.
constexpr int kUnitPicture = 8105, kItemPicture = 1601;
constexpr int kPictureColours = kLastIcon - kFirstIcon + 3;
constexpr uint16_t kCleared = 0x0841;

inline int colour_slot(int entry) {
  if (entry == kUnitPicture) return kPictureColours - 2;
  if (entry == kItemPicture) return kPictureColours - 1;
  return entry - kFirstIcon;
}
inline uint16_t picture_colour(int entry) { return static_cast<uint16_t>(0x2000 + colour_slot(entry)); }

class CallbackTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    reset_menu_state();
    std::map<int, testdata::ArchiveEntry> extra;
    for (int e : pictures()) extra[e] = picture(e);
    extra[kListRowPictureEntry] = solid(240);  // the row frame of ESIZE lists
    screentest::write_menu_archive(home.drive_c() / "data", -1, extra);
    ASSERT_NE(open_lib(&menuLib, "c:\\data\\menu.dat", "c:\\data\\menu.key", 1), nullptr);
    for (int e : pictures())
      paletteBanks[(16 * kPaletteBankBytes + 16 * 256 + palette_index(e)) / 2] = picture_colour(e);
    gameMode.store(GM_MENUS);
    menuHooks.runMenuAction = run_menu_action;
    clear_screen(kCleared);
  }
  void TearDown() override {
    reset_menu_state();
    gameMode.store(GM_NONE);
    ScreenTest::TearDown();
  }

  // A script of the given menus, loaded, and the first entered through the run time.
  void enter(const std::vector<std::string>& lines) {
    ASSERT_TRUE(testdata::write_script((home.drive_c() / "menu.srp").string(), lines));
    ASSERT_TRUE(load_menu_script("c:\\menu.srp"));
    ASSERT_EQ(enter_menu(0, nullptr), 1);
  }
  template <class Record>
  static Record* element(MenuElementType type, int n = 0) {
    MenuWalk walk(current_menu());
    for (MenuElement* e = walk.next(); e; e = walk.next())
      if (e->type == type && n-- == 0) return menu_record<Record>(e, type);
    return nullptr;
  }
  // A press and release of the left button at (x, y), as the poll hands them over.
  static void click(int x, int y) {
    for (int button : {1, 2, 0}) {
      leftButton.store(button == 1);
      menu_tick(x, y, button);
    }
  }
  // Clicks the middle of button n.
  static void press(int n) {
    const MenuButton* b = element<MenuButton>(MENU_BUTTON, n);
    ASSERT_NE(b, nullptr);
    click(b->rect.x + b->rect.w / 2, b->rect.y + b->rect.h / 2);
  }
  static bool hidden(int button) { return (element<MenuButton>(MENU_BUTTON, button)->value & 0xFF) != 0; }
  static std::string edit_text(int n) { return element<MenuEdit>(MENU_EDIT, n)->text.get<const char>(); }

  // Both passes of the current menu; the texts drawn.
  std::vector<plat::gdi::TextCall> draw() {
    clear_screen(kCleared);
    lock_target();
    draw_menu_pictures(current_menu());
    unlock_target();
    plat::gdi::clear_text_calls();
    plat::gdi::HDC dc = nullptr;
    EXPECT_EQ(dxDispDev->getSurfaceDC(dxDispDev->getBackBuffer(), &dc), 0);
    draw_menu_texts(current_menu(), dc);
    dxDispDev->releaseSurfaceDC(dxDispDev->getBackBuffer(), dc);
    return screentest::drawn_texts();
  }
  // The picture whose colour covers (x, y) in the back buffer (0: none of ours).
  int picture_at(int32_t x, int32_t y) {
    const uint16_t pixel = back_pixel(x, y);
    for (int e : pictures())
      if (pixel == picture_colour(e)) return e;
    return 0;
  }
  static bool drawn(const std::vector<plat::gdi::TextCall>& calls, const std::string& text) {
    for (const auto& c : calls)
      if (c.text == text) return true;
    return false;
  }
  // The last call that drew the text (at that left edge, when one is given): the text as it shows
  // over its outline.
  static const plat::gdi::TextCall* find_text(const std::vector<plat::gdi::TextCall>& calls, const std::string& text,
                                              int32_t left = -1) {
    const plat::gdi::TextCall* found = nullptr;
    for (const auto& c : calls)
      if (c.text == text && (left < 0 || c.rect.left == left)) found = &c;
    return found;
  }

 private:
  static std::vector<int> pictures() {
    std::vector<int> all{kUnitPicture, kItemPicture};
    for (int e = kFirstIcon; e <= kLastIcon; ++e) all.push_back(e);
    return all;
  }
  static int palette_index(int entry) { return 2 * (80 + colour_slot(entry)); }
  static testdata::ArchiveEntry picture(int entry) { return solid(palette_index(entry)); }
  static testdata::ArchiveEntry solid(int index) { return screentest::solid_menu_picture(static_cast<uint8_t>(index)); }
};

}  // namespace callbacktest

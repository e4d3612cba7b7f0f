// What the menu tests share: a temporary home whose drive c: holds the script, the language table
// and the menu archive; the menu, data, core and base state reset around each test; and readers of
// the loaded table (the n-th element of a type in a menu, action records at any address).
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "core/reset.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "gfx3d/reset.h"
#include "support/testsupport.h"
#include "testdata/menu_files.h"
#include "testdata/testdata.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"

namespace gh2test {

class MenuTest : public PlatformTest {
 protected:
  ResetState state{reset_menu_state, reset_gfx3d_state, reset_data_state, reset_core_state, reset_base_state};

  void SetUp() override { std::filesystem::create_directories(home.drive_c()); }
  void TearDown() override {
    lngTable.stream.Close();
    lngTable.shortCount = lngTable.longCount = 0;
  }

  // Writes the script as c:\menu.srp and loads it.
  bool load(const std::vector<std::string>& lines) {
    EXPECT_TRUE(testdata::write_script((home.drive_c() / "menu.srp").string(), lines));
    return load_menu_script("c:\\menu.srp");
  }
  // A script of one menu "M" with the given lines inside.
  bool load_menu(const std::vector<std::string>& lines) {
    std::vector<std::string> all{"DEF_MENU:M"};
    all.insert(all.end(), lines.begin(), lines.end());
    all.push_back("MENU_END");
    return load(all);
  }
  // Opens c:\menu.dat / c:\menu.key made of the given entries as menuLib; their key records.
  std::vector<testdata::RawKey> archive(const std::map<int, testdata::ArchiveEntry>& entries) {
    const testdata::ArchiveImage image = testdata::menu_archive(entries);
    EXPECT_TRUE(
        testdata::write_archive((home.drive_c() / "menu.dat").string(), (home.drive_c() / "menu.key").string(), image));
    close_lib(&menuLib);
    EXPECT_NE(open_lib(&menuLib, "c:\\menu.dat", "c:\\menu.key", 1), nullptr);
    return image.keys;
  }
  // The language table lngTable from the given keys and texts.
  void language(const std::vector<std::pair<std::string, std::string>>& entries) {
    ASSERT_TRUE(testdata::write_lng((home.drive_c() / "deu.lng").string(), entries));
    ASSERT_EQ(lngTable.Open("c:\\deu.lng"), 1);
  }

  // The n-th element of the type in menu `index` (counted from 0 in script order), or null.
  template <class Record>
  static Record* element(MenuElementType type, int n = 0, int index = 0) {
    if (index >= menuCount) return nullptr;
    MenuWalk walk(&menus[index]);
    for (MenuElement* e = walk.next(); e; e = walk.next())
      if (e->type == type && n-- == 0) return menu_record<Record>(e, type);
    return nullptr;
  }
  static std::string text(const Addr32& a) { return a.value() ? a.get<const char>() : "<null>"; }

  // The 32-bit field at `offset` of an action list.
  static int32_t field(const uint8_t* list, int32_t offset) {
    int32_t v;
    std::memcpy(&v, list + offset, 4);
    return v;
  }

  static bool box_shown(const std::string& text) {
    for (const plat::MessageBoxCall& box : plat::dialog_message_boxes())
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }
  static int boxes_with(const std::string& text) {
    int n = 0;
    for (const plat::MessageBoxCall& box : plat::dialog_message_boxes()) n += box.text.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace gh2test

// The cursor's and the previews' set-up: the display driver in the game mode (800 x 600, full
// screen) on the scripted DirectDraw system, a 64 x 64 cursor block, a small battle (16 x 12 plain
// cells, all seen) with its troops, an art archive of solid sprites, and colour bank 0 all of one
// ink, so that a drawn sprite shows as ink.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "../plain_battle.h"
#include "base/reset.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/control/reset.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "battlegen/battle_builder.h"
#include "battlegen/battle_units.h"
#include "core/reset.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "display/cdisplay.h"
#include "display/dxdriver_fixture.h"
#include "display/hooks.h"
#include "platform/sys/paths.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "view/cursor_block.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/reset.h"
#include "view/view_inputs.h"

namespace cursortest {

constexpr uint16_t kInk = 0x1234;
constexpr uint16_t kPaper = 0x0841;
// A pixel that a sprite (or its outline) has drawn over.
inline bool inked(uint16_t pixel) { return pixel != kPaper; }

// A solid sprite's size and hot spot.
struct Shape {
  int width = 8, height = 8, hotX = 0, hotY = 0;
};

class CursorTest : public dxtest::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb565);
    screenWidth = 800;
    screenHeight = 600;
    dxDispDev = &open(1);
    cursorPixels[0] = reinterpret_cast<uint8_t*>(block.data());
    cursorPitch[0] = kCursorBlockSize * 2;
    for (uint32_t i = 0; i < kPaletteBankBytes / 2; ++i) paletteBanks[i] = kInk;
    open_map(16, 12);
  }
  void TearDown() override {
    units.reset();
    battle.reset();
    cursorPixels[0] = nullptr;
    cursorPitch[0] = 0;
    dxDispDev = nullptr;
    DriverTest::TearDown();
  }

  void open_map(int width, int height) {
    units.reset();
    battle.reset();
    viewtest::make_plain_battle(width, height, battle, units);
  }
  int cell(int col, int row) const { return row * mapWidth + col; }

  // artLib with a solid sprite of each shape at its member number.
  void open_art(const std::map<int, Shape>& members) { open_archive(&artLib, "art", members); }
  void open_menus(const std::map<int, Shape>& members) { open_archive(&menuLib, "menu", members); }

  // A 16-bit picture in memory as the render target, filled with paper.
  void memory_target(int width, int height) {
    picture.assign(static_cast<size_t>(width) * height, kPaper);
    pictureWidth = width;
    set_render_target(reinterpret_cast<uint8_t*>(picture.data()), width * 2, width, height);
  }
  uint16_t picture_pixel(int x, int y) const { return picture[static_cast<size_t>(y) * pictureWidth + x]; }

  std::vector<uint16_t> block = std::vector<uint16_t>(kCursorBlockSize * kCursorBlockSize, 0);
  std::vector<uint16_t> picture;
  int pictureWidth = 0;
  std::unique_ptr<battlegen::GeneratedBattle> battle;
  std::unique_ptr<battlegen::BattleUnits> units;
  gh2test::ResetState viewState{reset_view_state, reset_troops_state, reset_control_state, reset_core_state,
                                reset_data_state};

 private:
  void open_archive(GHLibClass** holder, const char* name, const std::map<int, Shape>& members) {
    std::vector<testdata::ArchiveEntry> entries(static_cast<size_t>(members.rbegin()->first) + 1);
    for (testdata::ArchiveEntry& e : entries) e.present = false;
    for (const auto& [member, shape] : members) {
      testdata::SpriteShape s;
      s.width = shape.width;
      s.height = shape.height;
      s.hotX = shape.hotX;
      s.hotY = shape.hotY;
      entries[static_cast<size_t>(member)] = {"GRAPHIC  ", testdata::solid_sprite(s, 2), true};
    }
    const std::string dat = std::string("c:\\lib\\") + name + ".dat";
    const std::string key = std::string("c:\\lib\\") + name + ".key";
    close_lib(holder);
    ASSERT_TRUE(plat::create_dirs("c:\\lib"));
    ASSERT_TRUE(testdata::write_archive(dat, key, entries, true));
    ASSERT_NE(open_lib(holder, dat.c_str(), key.c_str(), 1), nullptr);
  }
};

}  // namespace cursortest

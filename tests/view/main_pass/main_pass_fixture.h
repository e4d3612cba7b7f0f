// The main pass's set-up: a small battle of plain cells (16 x 12, all seen) with its troops and map
// objects, an art archive of small solid sprites at the members a test names, 5-6-5 pixels, and
// the drawing calls recorded (draw_recorder.h).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../plain_battle.h"
#include "base/reset.h"
#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "core/reset.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "data/reset.h"
#include "display/frame_present.h"
#include "draw_recorder.h"
#include "platform/sys/paths.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "view/frame_state.h"
#include "view/reset.h"

namespace mainpasstest {

class MainPassTest : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    viewtest::make_plain_battle(16, 12, battle, units);
    viewMap = visibilityMaps[0];
    set_colour_format_words(0xF800, 0x07E0, 0x001F);
  }
  void TearDown() override {
    units.reset();
    battle.reset();
  }
  int cell(int col, int row) const { return row * mapWidth + col; }
  // A drawList entry on the cell, at the cell's own screen position unless one is given.
  int entry(int16_t kind, int16_t graphic, int16_t object, int col, int row, int x = -1, int y = -1) {
    const int i = drawList.count;
    add_draw_entry(kind, graphic, object, x >= 0 ? x : col * 42, y >= 0 ? y : row * 34, col, row, cell(col, row));
    return i;
  }
  // An archive "c:\lib\<name>.dat" with a solid 8 x 6 sprite (hot spot 2, 3) at each member,
  // opened into `lib`.
  static void open_sprite_archive(GHLibClass** lib, const std::string& name, const std::vector<int>& members) {
    int last = 0;
    for (int m : members) last = std::max(last, m);
    std::vector<testdata::ArchiveEntry> entries(static_cast<size_t>(last) + 1);
    for (testdata::ArchiveEntry& e : entries) e.present = false;
    testdata::SpriteShape shape;
    shape.width = 8, shape.height = 6, shape.hotX = 2, shape.hotY = 3;
    for (int m : members) entries[static_cast<size_t>(m)] = {"GRAPHIC  ", testdata::solid_sprite(shape, 2), true};
    const std::string dat = "c:\\lib\\" + name + ".dat", key = "c:\\lib\\" + name + ".key";
    ASSERT_TRUE(plat::create_dirs("c:\\lib"));
    ASSERT_TRUE(testdata::write_archive(dat.c_str(), key.c_str(), entries, true));
    ASSERT_NE(open_lib(lib, dat.c_str(), key.c_str(), 1), nullptr);
  }
  // artLib with those sprites, found again with art().
  void open_art(const std::vector<int>& members) { open_sprite_archive(&artLib, "art", members); }
  const RleSprite* art(int member) const { return lib_sprite(artLib, member); }

  gh2test::ResetState state{reset_view_state,    reset_troops_state,     reset_control_state,
                            reset_core_state,    reset_data_state,       reset_base_state,
                            reset_frame_present, reset_primitives_state, reset_draw_recorder};
  std::unique_ptr<battlegen::GeneratedBattle> battle;
  std::unique_ptr<battlegen::BattleUnits> units;
};

}  // namespace mainpasstest

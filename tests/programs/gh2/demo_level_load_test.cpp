// A demo battle level loaded by the game's own loader and wiring: the view's effect sprites are the
// battle pictures (the health bars draw, in the effect colours of the effects archive), every level object with an
// occlusion mask gives its light mask, both go with the level, and the fort's walls and tower break into the remains
// their destructible rows name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "battle/control/reset.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/structure_damage.h"
#include "core/init_globals.h"
#include "data/battle_pictures.h"
#include "data/destructible_rows.h"
#include "data/ghlib.h"
#include "data/level_load.h"
#include "data/level_tables.h"
#include "data/level_unload.h"
#include "data/map_graphics.h"
#include "data/reset.h"
#include "display_fixture.h"
#include "programs/gh2/wire_hooks.h"
#include "render/blit/default_sprite_drawer.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "support/demo_set.h"
#include "view/battle_art.h"

namespace {

class DemoLevelLoad : public dxtest::DisplayTest {
 protected:
  gh2test::ResetState state{reset_control_state, reset_data_state, reset_troops_state};

  void SetUp() override {
    DisplayTest::SetUp();
    wire_game_hooks();
    ASSERT_EQ(create(1024, 768, 1), 1);
    generalHeap = plat::heap_create();
    ASSERT_TRUE(gh2test::write_demo_set(home.path()));
    // The battle start's archives (found through the set's registry paths), its colours, the level.
    GHLibClass* grf = open_lib(&grfmap, "grf.dat", "grf.key", 0);
    ASSERT_NE(grf, nullptr);
    grf->map_key();
    ASSERT_NE(open_lib(&artLib, "art_grf.dat", "art_grf.key", 1), nullptr);
    ASSERT_NE(open_lib(&sfxLib, "sfx_grf.dat", "sfx_grf.key", 1), nullptr);
    const std::filesystem::path level = home.drive_c() / "gh2" / "gh2level" / "Grenzland.gh2";
    load_palette_banks();  // as the battle start: the colours before the level's masks are drawn
    ASSERT_EQ(load_level(level.string().c_str()), 1);
  }
  void TearDown() override {
    unload_level();
    gameMode = GM_NONE;
    reset_data_state();
    plat::heap_destroy(generalHeap);
    generalHeap = nullptr;
    DisplayTest::TearDown();
  }

  // The pixels of a 64 x 64 frame after drawing the sprite at (32, 32) with the default drawer.
  static std::vector<uint16_t> drawn(const RleSprite* sprite) {
    std::vector<uint16_t> frame(64 * 64, 0);
    const RenderTarget saved = renderTarget;
    set_render_target(reinterpret_cast<uint8_t*>(frame.data()), 64 * 2, 64, 64);
    if (sprite != nullptr) draw_default_sprite_565(32, 32, sprite, 0);
    renderTarget = saved;
    return frame;
  }
};

TEST_F(DemoLevelLoad, TheHealthBarsAreTheBattlePicturesAndDrawUntilTheLevelGoes) {
  for (int k = 0; k < kEffectSprites; ++k)
    EXPECT_EQ(static_cast<const void*>(effect_sprite(k)), interfacePictures[k]) << "entry " << k;
  const std::vector<uint16_t> blank = drawn(nullptr);
  for (int bar : {0, 9, 10, 19}) {
    SCOPED_TRACE(bar);
    ASSERT_NE(effect_sprite(bar), nullptr);
    EXPECT_NE(drawn(effect_sprite(bar)), blank) << "the bar draws pixels";
  }
  EXPECT_NE(drawn(effect_sprite(0)), drawn(effect_sprite(9))) << "a full bar is not an empty one";
  unload_level();
  for (int k = 0; k < kEffectSprites; ++k) EXPECT_EQ(effect_sprite(k), nullptr) << "entry " << k;
}

// The effect colours (bank 118) of the current pixel format in an archive's data file.
std::vector<uint16_t> effect_bank_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>((pixelFormat565 ? kColourBlockOffset565 : kColourBlockOffset555) +
                                       kEffectColourBank * kPaletteBankBytes));
  std::vector<uint16_t> bank(kPaletteBankBytes / 2);
  in.read(reinterpret_cast<char*>(bank.data()), kPaletteBankBytes);
  return bank;
}

TEST_F(DemoLevelLoad, TheEffectPicturesDrawInTheEffectColoursThatTheEffectsArchiveGives) {
  const std::filesystem::path lib = home.drive_c() / "gh2" / "gh2lib";
  const std::vector<uint16_t> effects = effect_bank_of(lib / "sfx_grf.dat"),
                              battle = effect_bank_of(lib / "art_grf.dat");
  ASSERT_NE(effects, battle);
  EXPECT_TRUE(std::equal(effects.begin(), effects.end(), effectColours)) << "the effects archive's bank";
  for (int k : {0, 9, 19, 20, 104, 115}) {  // health bars, a spear and arrows in the ground
    SCOPED_TRACE(k);
    ASSERT_NE(effect_sprite(k), nullptr);
    EXPECT_EQ(sprite_bank(*effect_sprite(k)), kEffectColourBank);
    EXPECT_NE(drawn(effect_sprite(k)), drawn(nullptr));
  }
  // Without the step the bar would take the battle archive's colours of that bank.
  const std::vector<uint16_t> bar = drawn(effect_sprite(0));
  std::copy(battle.begin(), battle.end(), effectColours);
  EXPECT_NE(drawn(effect_sprite(0)), bar);
}

TEST_F(DemoLevelLoad, EveryObjectWithAnOcclusionMaskLightsWithIt) {
  int lit = 0;
  for (int id = 0; id < levelObjectCount; ++id) {
    const auto* occlusion = levelObjectMasks[id].get<const BlockMask>();
    const ObjLightMask* light = obj_light_mask(id);
    EXPECT_EQ(static_cast<const void*>(light), static_cast<const void*>(occlusion)) << "object " << id;
    if (light == nullptr) continue;
    ++lit;
    const RleSprite* first = levelObjects[id].frames[0].get<const RleSprite>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(light->width.get(), sprite_width(*first) / 8 + 3);
    EXPECT_EQ(light->height.get(), sprite_height(*first) / 8 + 3);
    const int bytes = light->width.get() * light->height.get();
    EXPECT_TRUE(std::any_of(light->bytes, light->bytes + bytes, [](uint8_t b) { return b != 0; }))
        << "object " << id << " (obj.dat " << levelObjects[id].objId << ", " << sprite_width(*first) << " x "
        << sprite_height(*first) << ") lets some light through";
  }
  EXPECT_GT(lit, 0) << "the level's objects give light masks";
  EXPECT_EQ(obj_light_mask(levelObjectCount), nullptr);
  unload_level();
  EXPECT_EQ(obj_light_mask(1), nullptr);
}

// The hits of a catapult's stone or of a fire on a cell: a wall piece loses half again the damage
// each time and, at 0, becomes the rubble its row names, still standing on its cell.
TEST_F(DemoLevelLoad, AWallOfTheFortBreaksIntoItsRubble) {
  struct Piece {
    int cell, object;
  };
  std::vector<Piece> walls;
  for (int cell = 0; cell < mapWidth * mapHeight; ++cell)
    for (int o = mapCells[cell].firstObject; o > 0 && o < mapObjectCount; o = mapObjects[o].next) {
      const int graphic = mapObjects[o].graphicId;
      if (graphic >= 0 && graphic < levelObjectCount && levelObjects[graphic].objId == objset::kTowerWall)
        walls.push_back({cell, o});
    }
  ASSERT_FALSE(walls.empty()) << "the fort has its walls";
  const Piece wall = walls.front();
  const int row = levelObjects[mapObjects[wall.object].graphicId].destructibleRow;
  ASSERT_GE(row, 0);
  EXPECT_EQ(destructibleObjects[row].objId, objset::kTowerWall);
  ASSERT_EQ(mapObjects[wall.object].extra.get(), 40);

  EXPECT_EQ(damage_cell_objects(-1, wall.cell, 20), 10);
  EXPECT_EQ(damage_cell_objects(-1, wall.cell, 20), 0) << "destroyed";
  const int remains = mapObjects[wall.object].graphicId;
  ASSERT_TRUE(remains >= 0 && remains < levelObjectCount);
  EXPECT_EQ(levelObjects[remains].objId, objset::kRubble);
  EXPECT_NE(levelObjects[remains].frames[0].get<const RleSprite>(), nullptr) << "the rubble has its picture";
  bool chained = false;
  for (int o = mapCells[wall.cell].firstObject; o > 0 && o < mapObjectCount; o = mapObjects[o].next)
    chained |= o == wall.object;
  EXPECT_TRUE(chained) << "the remains stay on the wall's cell";
  EXPECT_EQ(damage_cell_objects(-1, wall.cell, 200), 0);
  EXPECT_EQ(levelObjects[mapObjects[wall.object].graphicId].objId, objset::kRubble) << "rubble does not break";
}

}  // namespace

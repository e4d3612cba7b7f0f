// Map lights, the object phase, plain objects, towers, items, fire, walls and vehicles in the
// main pass.
#include "battle/troops/hex_geometry.h"
#include "core/text_table.h"
#include "gfx3d/light_map.h"
#include "main_pass_fixture.h"
#include "render/blit/sprite_draw_table.h"
#include "view/frame_passes.h"
#include "view/level_inputs.h"
#include "view/object_phase.h"

using namespace mainpasstest;

namespace {

using MapObjectsTest = MainPassTest;

// The high byte of the graphic chooses the light: 0x0005 has high byte 0 and takes the round
// bitmap, 0x0CFF takes sprite 0 and 0x0100 takes sprite 6. A high byte of 0x0D, or graphic -1,
// gives no light.
TEST_F(MapObjectsTest, LightSourcesByTheHighByteOfTheGraphicOnSeenCellsOnly) {
  uint8_t round[1], sprites[kLightSprites][1];
  lightBitmap = round;
  for (int i = 0; i < kLightSprites; ++i) lightSprites[i] = sprites[i];
  struct Case {
    int graphic;
    bool seen;
    const uint8_t* bitmap;  // null: no light
    int dx, dy;
  };
  const Case cases[] = {
      {0x0005, true, round, 0, 0},
      {0x0100, true, sprites[6], -15, -145},
      {0x0CFF, true, sprites[0], -100, -135},
      {0x0AFF, true, sprites[5], -150, -34},
      {0x0D00, true, nullptr, 0, 0},
      {-1, true, nullptr, 0, 0},
      {0x0100, false, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.graphic << (c.seen ? " seen" : " unseen"));
    drawList.count = 0;
    rec.calls.clear();
    visibilityMaps[0][cell(5, 5)] = c.seen ? 1 : 0;
    // The position differs from the cell's default of (210, 170), that is 5 x 42 and 5 x 34, so
    // the offsets are seen to start from the entry and not from the cell.
    entry(31, static_cast<int16_t>(c.graphic), 0, 5, 5, 400, 300);
    draw_first_pass();
    const std::vector<DrawCall> lights = rec.of("light");
    ASSERT_EQ(lights.size(), c.bitmap != nullptr ? 1u : 0u);
    if (c.bitmap == nullptr) continue;
    EXPECT_EQ(lights[0].image, c.bitmap);
    EXPECT_EQ(lights[0].x, 400 + c.dx);
    EXPECT_EQ(lights[0].y, 300 + c.dy);
    EXPECT_EQ(lights[0].x1, 64);
    EXPECT_EQ(lights[0].param, 256u);
  }
}

// A running object shows frame (p1 + clock) modulo the row's frame count, with 7 as the clock
// here: p1 3 gives 10 % 5 = 0. A row with kFrameFromParameter drops the clock, so p1 13 gives 13 %
// 5 = 3. Buildings that show p1 use it directly as a slot, without the modulus.
TEST_F(MapObjectsTest, ObjectPhaseByRowObjectAndPass) {
  units->add_obj_rows(1, 5);
  units->add_obj_rows(1, 5);
  units->obj_row(1).startPhase = kFrameFromParameter;
  units->obj_row(0).frames[7] = units->obj_row(0).frames[2];  // a sprite in a slot past the frames
  const int def = units->add_definition();
  // The last argument separates the two: 1 makes a gate, which shows p1 even with everyBuilding
  // false, and 0 makes a wall, which needs it true.
  const int gate = units->add_building({{6, 6}}, 0, static_cast<uint16_t>(def), 1);
  const int wall = units->add_building({{7, 6}}, 0, static_cast<uint16_t>(def), 0);
  struct Case {
    const char* what;
    int graphic;
    uint8_t type;
    int complex;
    uint8_t p1;
    bool everyBuilding;
    int frame;  // -1: nothing
  };
  const Case cases[] = {
      {"a plain object runs with the clock", 0, 2, 0, 3, false, (3 + 7) % 5},
      {"a row of flag 7 follows p1", 1, 2, 0, 13, false, 13 % 5},
      {"a gate shows p1", 0, 25, gate, 3, false, 3},
      {"a gate shows p1 past the row's frames", 0, 25, gate, 7, false, 7},
      {"a wall runs with the clock in the main pass", 0, 25, wall, 3, false, (3 + 7) % 5},
      {"a wall shows p1 in the late pass", 0, 25, wall, 4, true, 4},
      {"a building past the 15 slots shows nothing", 0, 25, wall, 15, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapObject o{};
    o.type = c.type;
    o.params[0] = c.p1;
    // For type 25 this field carries the building's number; the plain cases leave it 0.
    o.graphicId = static_cast<int16_t>(c.complex);
    // The row itself supplies the expected pointer, and null stands for a p1 outside slots 0 to
    // 14.
    const RleSprite* expected =
        c.frame >= 0 ? units->obj_row(c.graphic).frames[c.frame].get<const RleSprite>() : nullptr;
    EXPECT_EQ(object_phase_sprite(c.graphic, &o, 7, c.everyBuilding), expected);
  }
  // A row of one frame always shows its first sprite.
  units->add_obj_rows(1, 1);
  MapObject o{};
  o.params[0] = 4;
  EXPECT_EQ(object_phase_sprite(2, &o, 7, false), units->obj_row(2).frames[0].get<const RleSprite>());
}

TEST_F(MapObjectsTest, ObjectsLoseTheirShadowWhenAskedOrOnWaterWithOnlyWaterBehind) {
  units->add_obj_rows(1, 1);
  struct Case {
    const char* what;
    uint8_t type;
    int8_t terrain;
    bool noShadows;
    int row;
  };
  const Case cases[] = {
      {"on land", 0, 0, false, SDT_ROW_DEFAULT},
      {"on water with water behind", 0, 6, false, SDT_ROW_SHADOWLESS},
      {"a building part on water", 25, 6, false, SDT_ROW_DEFAULT},
      {"any object while shadows are off", 2, 0, true, SDT_ROW_SHADOWLESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawList.count = 0;
    rec.calls.clear();
    // Every cell gets the terrain, so on water the cells behind the object are water too, as the
    // shadowless case requires.
    for (int i = 0; i < mapCellCount; ++i) mapCells[i].terrain = c.terrain;
    renderOptions = c.noShadows ? 0x2000u : 0u;
    // Objects of earlier cases stay on the cell, but the emptied draw list names just the new one,
    // so a single sprite is expected.
    const int o = units->add_object(6, 6, c.type, 0);
    entry(0, 0, static_cast<int16_t>(o), 6, 6, 300, 200);
    draw_main_pass();
    const std::vector<DrawCall> sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].row, c.row);
    EXPECT_TRUE(sprites[0].secondHalf);
    EXPECT_EQ(sprites[0].x, 300);
  }
}

TEST_F(MapObjectsTest, ItemUnderTheMouseNamesItselfOnlyWhereSeen) {
  open_art({12063, 16259, 10063, 12062});
  // The key's number is one more than the graphic: item 5 looks up DING6. 0x85 is 5 with the 0x80
  // bit set and gives the same sprite and name.
  lngTable1.CacheShort("DING6", "Zauberring");
  frameStep = 3;
  hoverCol = 4, hoverRow = 4;
  struct Case {
    int graphic;
    bool seen;
    int member;  // 0: nothing drawn
    const char* text;
  };
  const Case cases[] = {
      {5, true, 12063, "Zauberring"}, {0x85, true, 12063, "Zauberring"}, {60, true, 16259, nullptr},
      {46, true, 10063, nullptr},     {51, true, 12062, nullptr},        {5, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.graphic << (c.seen ? " seen" : " unseen"));
    drawList.count = 0;
    rec.calls.clear();
    // Cleared so that a name from the case before cannot pass for this one's.
    hoverText = nullptr;
    visibilityMaps[0][cell(4, 4)] = c.seen ? 1 : 0;
    entry(19, static_cast<int16_t>(c.graphic), 0, 4, 4, 300, 200);
    draw_main_pass();
    const std::vector<DrawCall> sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), c.member != 0 ? 1u : 0u);
    if (c.member != 0) {
      EXPECT_EQ(sprites[0].image, art(c.member));
      EXPECT_EQ(sprites[0].x, 300 + 2 - 4);  // centred: hot spot in, half the size out
      EXPECT_EQ(sprites[0].y, 200 + 3 - 3);
    }
    // A null text on a seen case means that hoverText is not compared; null is demanded where the
    // cell is unseen.
    if (c.text != nullptr) {
      EXPECT_STREQ(hoverText, c.text);
    } else if (!c.seen) {
      EXPECT_EQ(hoverText, nullptr);
    }
  }
  // Off the hover cell: drawn, no text.
  drawList.count = 0;
  hoverText = nullptr;
  // Cell (4, 4) is still unseen after the last case, but (5, 4) was left seen, so it is the hover
  // position that withholds the text.
  entry(19, 5, 0, 5, 4);
  draw_main_pass();
  EXPECT_EQ(hoverText, nullptr);
}

// The expected textures follow 1398 + 8 x graphic + p1 % 8, with the offset held at 39. Graphic 4
// with p1 9 gives 32 + 1 = 33; graphic 5 with p1 0 gives 40, which becomes 39, texture 1437.
// Graphics 0 and 1 draw nothing.
TEST_F(MapObjectsTest, FirePicksItsTextureByGraphicAndPhase) {
  for (int id = 1398; id <= 1437; ++id) rec.cacheTextures[id] = {32, 64};
  frameStep = 0;
  struct Case {
    int graphic, p1, texture;  // texture 0: nothing
  };
  const Case cases[] = {{0, 3, 0}, {1, 3, 0}, {2, 3, 1398 + 16 + 3}, {4, 7, 1437}, {4, 9, 1398 + 33}, {5, 0, 1437}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "graphic " << c.graphic << " p1 " << c.p1);
    drawList.count = 0;
    // Just the calls go: a fresh DrawRecorder would also lose the textures registered before the
    // loop.
    rec.calls.clear();
    const int o = units->add_object(6, 6, 24, c.graphic, static_cast<uint8_t>(c.p1));
    entry(24, static_cast<int16_t>(c.graphic), static_cast<int16_t>(o), 6, 6, 300, 200);
    draw_main_pass();
    const std::vector<DrawCall> quads = rec.of("quad");
    ASSERT_EQ(quads.size(), c.texture != 0 ? 1u : 0u);
    if (c.texture == 0) continue;
    EXPECT_EQ(quads[0].image, cache_texture_of(c.texture));
    // The 32 x 64 texture is centred on x 300 and stands on y 200, so it spans 300 - 16 to 300 +
    // 16 and 200 - 64 to 200.
    EXPECT_EQ(std::vector<int>({quads[0].x, quads[0].y, quads[0].x1, quads[0].y1}),
              std::vector<int>({284, 136, 316, 200}));
    EXPECT_EQ(quads[0].blend, 1);
    EXPECT_EQ(quads[0].param, 0xFFFFFFFFu);
  }
}

TEST_F(MapObjectsTest, WallPiecesAndConnectorsByFirstParameter) {
  open_art({18051, 18052});
  // Walls on two of the six neighbours of (5, 5) (row 5 is odd) and one two cells away.
  units->add_object(4, 5, 26, 0);  // west, direction 5
  units->add_object(5, 4, 26, 0);  // north-east, direction 1
  units->add_object(7, 5, 26, 0);
  struct Case {
    int p1, piece, connector;  // connector 0: none
  };
  // The wall's own p1 decides both sprites. The piece changes from 18052 to 18051 at 3; connectors
  // start at 1 and change at 5, so walls at 3 and 4 mix the two.
  const Case cases[] = {{0, 18052, 0},     {1, 18052, 18052}, {2, 18052, 18052}, {3, 18051, 18052},
                        {4, 18051, 18052}, {5, 18051, 18051}, {9, 18051, 18051}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1);
    drawList.count = 0;
    rec.calls.clear();
    const int o = units->add_object(5, 5, 26, 0, static_cast<uint8_t>(c.p1));
    entry(26, 0, static_cast<int16_t>(o), 5, 5, 300, 200);
    draw_main_pass();
    const std::vector<DrawCall> sprites = rec.of("sprite");
    // One piece plus a connector for each of the two neighbours; the wall two cells away adds
    // none.
    ASSERT_EQ(sprites.size(), c.connector != 0 ? 3u : 1u);
    EXPECT_EQ(sprites[0].image, art(c.piece));
    EXPECT_EQ(sprites[0].x, 321);
    EXPECT_EQ(sprites[0].y, 187);
    if (c.connector == 0) continue;
    for (int k = 1; k < 3; ++k) EXPECT_EQ(sprites[k].image, art(c.connector));
    // Connectors come in rising direction, 1 before 5, each a third of the way to its neighbour.
    // The dy is subtracted because screen y grows downwards.
    const HexStep ne = hexPixelSteps[1], w = hexPixelSteps[5];
    EXPECT_EQ(sprites[1].x, 321 + ne.dx / 3);
    EXPECT_EQ(sprites[1].y, 187 - ne.dy / 3);
    EXPECT_EQ(sprites[2].x, 321 + w.dx / 3);
    EXPECT_EQ(sprites[2].y, 187 - w.dy / 3);
    // Take this wall off its cell again so the next case finds the same neighbours.
    mapCells[cell(5, 5)].firstObject = units->object(o).next;
  }
}

TEST_F(MapObjectsTest, TowerUnderConstructionByItsStage) {
  open_art({18030, 18031, 18032, 18033});
  struct Case {
    int p1, member;  // member 0: nothing
  };
  // The stage is p1 / 16: 15 gives 0 and no sprite, 16 gives 1 and 18031, 48 gives 3 and 18033.
  // 255 would be stage 15 and is held at 3, the last sprite.
  for (const Case& c : {Case{15, 0}, Case{16, 18031}, Case{48, 18033}, Case{255, 18033}}) {
    SCOPED_TRACE(c.p1);
    drawList.count = 0;
    rec.calls.clear();
    const int o = units->add_object(6, 6, 18, 0, static_cast<uint8_t>(c.p1));
    entry(18, 0, static_cast<int16_t>(o), 6, 6, 300, 200);
    draw_main_pass();
    const std::vector<DrawCall> sprites = rec.of("sprite");
    ASSERT_EQ(sprites.size(), c.member != 0 ? 1u : 0u);
    if (c.member == 0) continue;
    EXPECT_EQ(sprites[0].image, art(c.member));
    EXPECT_EQ(sprites[0].x, 265);
    EXPECT_EQ(sprites[0].y, 270);
  }
}

}  // namespace

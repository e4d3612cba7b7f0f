/*
 * Checks the pass that draws the queued flat sprites (bodies, missiles, tracks and flat objects),
 * and object_frame, which picks the frame of an animated object. A test puts an object on the map
 * with a queue row for it, runs draw_flat_pass and compares the whole picture with a reference
 * drawn from the expected sprite, place and drawing row. The pass empties the queue itself, so
 * between cases only the picture needs clearing. Sprites and object rows have to be set up before
 * the case tables, because some tables look up their sprite pointers as they are built.
 */
#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "pass_fixture.h"
#include "render/primitives/pixel_format.h"
#include "view/battle_art.h"
#include "view/figure_sprite.h"
#include "view/frame_passes.h"
#include "view/pass_sprites.h"

using namespace cursortest;

namespace {

class FlatPassTest : public PassTest {
 protected:
  // A queue row for a new object of `kind` on cell (4, 3) at screen (300, 200).
  int queue(int kind, int graphic, uint8_t p1 = 0) {
    // Cell (4, 3) is on an odd row, which matters where the drawing place depends on the row: the
    // bodies below appear 21 pixels to the right of the queued x.
    const int index = units->add_object(4, 3, static_cast<uint8_t>(kind), graphic, p1);
    add_flat_entry(kind, graphic, index, 300, 200, 4, 3, cell(4, 3));
    return index;
  }
};

TEST_F(FlatPassTest, DeadBodiesFadeOutAndLeaveTheMap) {
  units->add_troop(2, 10, {{4, 3}});
  units->add_set(10, 0, {});
  const RleSprite* body = get_figure_sprite(10);
  ASSERT_NE(body, nullptr);
  struct Case {
    uint8_t p1;
    bool shown, viewOption;
    int level;  // 0: not drawn
    bool stays;
  };
  // The level is 15 - p1 but at least 1: 9 gives 6, and 15 gives 1 instead of 0. At 16 the body is
  // not drawn yet. The body leaves the map at 5 and below, even when the view option keeps it from
  // being drawn, but it stays when bodies are hidden by the setting.
  const Case cases[] = {
      {16, true, false, 0, true}, {15, true, false, 1, true},  {14, true, false, 1, true},
      {9, true, false, 6, true},  {5, true, false, 10, false}, {0, true, false, 15, false},
      {9, true, true, 0, true},   {3, true, true, 0, false},   {3, false, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.p1} << (c.viewOption ? " view option" : "") << (c.shown ? "" : " hidden"));
    settingsFlags = c.shown ? 0x2 : 0;
    runFlags = c.viewOption ? static_cast<uint32_t>(RF_VIEW_OPTION) : 0u;
    clear_picture();
    queue(10, 10, c.p1);
    draw_flat_pass();
    EXPECT_EQ(flatSpriteQueue.count, 0);
    if (c.level == 0) {
      EXPECT_TRUE(blank());
    } else {
      EXPECT_EQ(picture, reference(body, 321, 165, SDT_ROW_LEVEL, static_cast<uint32_t>(c.level)));
    }
    EXPECT_EQ(on_map(10, 4, 3), c.stays);
    while (on_map(10, 4, 3)) remove_map_object(4, 3, find_map_object(10, 4, 3), kRemoveByIndex);
  }
}

TEST_F(FlatPassTest, MissilesCratersAndFlatObjectsDrawTheirPictureOrNothingOutsideTheTables) {
  open_art({{700, {12, 6, 2, 1}}, {40, {7, 9, 0, 0}}});
  // This must come before the table below, which calls effect_sprite(5) while it is built and
  // would otherwise hold an old pointer.
  effectSprites[5] = art_sprite(700);
  units->add_obj_rows(3);
  struct Case {
    int kind, graphic;
    const RleSprite* sprite;
    int row;
  };
  const Case cases[] = {
      {20, 5, effect_sprite(5), SDT_ROW_SHADOWLESS},
      {22, 5, effect_sprite(5), SDT_ROW_SHADOWLESS},
      {23, 5, effect_sprite(5), SDT_ROW_SHADOWLESS},
      {21, 40, art_sprite(40), SDT_ROW_DEFAULT},
      {200, 2, obj_frame(2, 0), SDT_ROW_DEFAULT},
      {20, kEffectSprites, nullptr, -1},
      {22, -1, nullptr, -1},
      {21, 41, nullptr, -1},
      {200, 3, nullptr, -1},
      {200, -2, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " graphic " << c.graphic);
    // A case expects nothing exactly when its row is -1. This catches a sprite that failed to
    // load, whose blank reference would match an empty picture.
    EXPECT_EQ(c.sprite != nullptr, c.row >= 0);
    clear_picture();
    queue(c.kind, c.graphic);
    draw_flat_pass();
    // Kinds 20 and 22 are drawn twice, but these sprites are solid, so the second draw leaves the
    // same pixels and a single reference draw is enough.
    EXPECT_EQ(picture, reference(c.sprite, 300, 200, c.row));
  }
}

TEST_F(FlatPassTest, ArrowsAndBoltsAreDrawnTwiceAndSpearsOnce) {
  // A see-through sprite, so that a second draw shows.
  testdata::SpriteShape shape;
  shape.width = 9;
  shape.height = 5;
  shape.selector = 8;
  // The sprite is read from this vector's own memory, so the vector has to live until the last
  // draw of the test.
  const std::vector<uint8_t> bytes = testdata::solid_sprite(shape, 3);
  effectSprites[6] = as_sprite(bytes.data());
  const std::vector<uint16_t> once = reference(effectSprites[6], 300, 200, SDT_ROW_SHADOWLESS);
  const std::vector<uint16_t> twice = reference(effectSprites[6], 300, 200, SDT_ROW_SHADOWLESS, 31, 2);
  // The cases can tell one draw from two only if the results differ, so this is settled before
  // they run.
  ASSERT_NE(once, twice);
  struct Case {
    int kind;
    const std::vector<uint16_t>& expected;
  };
  for (const Case& c : {Case{20, twice}, Case{22, twice}, Case{23, once}}) {
    SCOPED_TRACE(c.kind);
    clear_picture();
    queue(c.kind, 6);
    draw_flat_pass();
    EXPECT_EQ(picture, c.expected);
  }
}

TEST_F(FlatPassTest, TracksShowAYellowDotOrTheirPicture) {
  open_art({{18140, {4, 4, 0, 0}}, {18145, {6, 6, 0, 0}}});
  const uint16_t yellow = static_cast<uint16_t>(channelMasks[CM_RED] | channelMasks[CM_GREEN]);
  ASSERT_NE(yellow, 0);

  // The dot: p1 above 7, 2 x 2 pixels at (x + 23, y - 20), only well inside the screen.
  struct Dot {
    uint8_t p1;
    int x, y;
    bool drawn;
  };
  // At x 774 the dot covers columns 797 and 798 and is drawn; at 775 it would touch the last
  // column, 799, and is left out. At y 19 its top would be row -1.
  for (const Dot& d : {Dot{8, 300, 200, true}, Dot{7, 300, 200, false}, Dot{8, 800 - 25, 200, false},
                       Dot{8, 800 - 26, 200, true}, Dot{8, 300, 19, false}}) {
    SCOPED_TRACE(testing::Message() << int{d.p1} << " at " << d.x << "," << d.y);
    clear_picture();
    const int index = units->add_object(4, 3, 33, 1, d.p1);
    add_flat_entry(33, 1, index, d.x, d.y, 4, 3, cell(4, 3));
    draw_flat_pass();
    if (d.drawn) {
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(picture_pixel(d.x + 23 + dx, d.y - 20 + dy), yellow);
      // The pixel just right of the dot must still be paper, so the dot is no wider than two
      // pixels.
      EXPECT_EQ(picture_pixel(d.x + 25, d.y - 20), kPaper);
    } else {
      EXPECT_TRUE(blank());
    }
  }

  // The picture: 18137 + min(p1, 8), 42 pixels right on even rows and 21 on odd ones.
  struct Picture {
    uint8_t p1;
    int row, member, dx;
  };
  // A p1 of 30 is held to 8 and gives 18137 + 8 = 18145. A p1 of 0 shows no picture: member 0
  // stands for that in the table and is not in the archive.
  for (const Picture& p :
       {Picture{3, 3, 18140, 21}, Picture{3, 4, 18140, 42}, Picture{30, 4, 18145, 42}, Picture{0, 4, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << int{p.p1} << " row " << p.row);
    clear_picture();
    const int index = units->add_object(4, p.row, 33, 2, p.p1);
    add_flat_entry(33, 2, index, 300, 200, 4, p.row, cell(4, p.row));
    draw_flat_pass();
    ASSERT_EQ(art_sprite(p.member) != nullptr, p.member != 0);
    EXPECT_EQ(picture, reference(art_sprite(p.member), 300 + p.dx, 220));
  }
}

TEST_F(FlatPassTest, AnimatedObjectsShowTheFrameOfTheirKind) {
  units->add_obj_rows(2, 5);
  units->obj_row(1).startPhase = kFrameFromParameter;
  const int def = units->add_definition();
  const int gate = units->add_building({{6, 6}}, 0, static_cast<uint16_t>(def), 1);
  const int wall = units->add_building({{7, 6}}, 0, static_cast<uint16_t>(def), 0);
  struct Case {
    const char* what;
    int graphic;
    uint8_t type;
    int complex;
    uint8_t p1;
    bool anyPart;
    int frame;  // -1: nothing
  };
  // The clock is at step 7, so an object with p1 3 shows frame (3 + 7) % 5 = 0. A row whose frame
  // follows p1 wraps it, 13 % 5 = 3, but a building part does not: 5 on a gate gives nothing
  // rather than frame 0.
  const Case cases[] = {
      {"a plain object runs with the clock", 0, 2, 0, 3, false, (3 + 7) % 5},
      {"a row of flag 7 follows p1", 1, 2, 0, 13, false, 13 % 5},
      {"a gate part shows p1", 0, 25, gate, 3, false, 3},
      {"a wall part runs with the clock", 0, 25, wall, 3, false, (3 + 7) % 5},
      {"any building part shows p1 when asked", 0, 25, wall, 4, true, 4},
      {"a gate part past the frames", 0, 25, gate, 5, false, -1},
      {"a building part past the slots", 0, 25, wall, 40, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapObject o{};
    o.type = c.type;
    o.params[0] = c.p1;
    // For a part of type 25 graphicId is the index of its building, through which the gate is told
    // from the wall.
    o.graphicId = static_cast<int16_t>(c.complex);
    const RleSprite* expected =
        c.frame >= 0 ? units->obj_row(c.graphic).frames[c.frame].get<const RleSprite>() : nullptr;
    EXPECT_EQ(object_frame(c.graphic, &o, 7, c.anyPart), expected);
  }
  // A row of one frame shows it; a missing row nothing.
  units->add_obj_rows(1, 1);
  // No object is passed here: a row with a single frame and a row that does not exist are both
  // settled without one.
  EXPECT_EQ(object_frame(2, nullptr, 7, false), units->obj_row(2).frames[0].get<const RleSprite>());
  EXPECT_EQ(object_frame(3, nullptr, 7, false), nullptr);

  // Through the pass: frame (p1 + step) mod 5 of a flat object; a single frame row is left to the
  // ground cache.
  gameClock.AddTicks(20 * 2);
  frameStep = gameClock.GetStepCount();
  queue(2, 0, 1);
  queue(2, 2, 0);
  draw_flat_pass();
  EXPECT_EQ(picture, reference(units->obj_row(0).frames[3].get<const RleSprite>(), 300, 200));
}

}  // namespace

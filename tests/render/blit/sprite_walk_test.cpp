/*
 * Exercises the walk over rows, runs and appended sprites by drawing through the fixture and
 * comparing the target with its expected pixels. The early tests cover clipping, row stepping and
 * chains with exact positions, and some also read the cuts that a draw leaves in the shared
 * spriteWalk. The later ones feed malformed and random bytes and check that nothing outside the
 * clip rectangle changes, guard border included.
 */
#include "render/blit/sprite_walk.h"

#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_sprites.h"
#include "render/blit/default_sprite_drawer.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::chain;
using testdata::SpriteBuilder;

namespace {

using SpriteWalkTest = BlitTest;

// A one-row opaque fill of colour byte `c` (slice 15 of bank 0).
SpriteBuilder bar(int width, uint8_t c, int hotX = 0, int hotY = 0) {
  // fill returns a reference to the temporary builder, so std::move lets the result take over its
  // contents before the temporary is destroyed.
  return std::move(SpriteBuilder(width, 1, hotX, hotY).fill(width, c, 15));
}

TEST_P(SpriteWalkTest, SideEdgesCutOnlyWhenTheSpriteCrossesThem) {
  // Clip [4, 20); an 8-pixel sprite.
  struct Case {
    // At 12 the sprite ends exactly at the clip's right edge, 12 + 8 = 20, and loses nothing; at
    // 13 it loses one column. At -2 the left cut is 4 + 2 = 6, counted from the clip edge and not
    // from column 0.
    int left;
    int leftCut, rightCut;
  } cases[] = {{4, 0, 0}, {3, 1, 0}, {12, 0, 0}, {13, 0, 1}, {-2, 6, 0}, {0, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    FramedTarget t(24, 4);
    t.install(4, 0, 20, 4);
    t.fill(0x5555);
    draw(c.left, 1, bar(8, 0x20).bytes());
    // spriteWalk is shared state and describes the latest draw, so it is read before anything else
    // is drawn.
    EXPECT_EQ(spriteWalk.leftCut, c.leftCut);
    EXPECT_EQ(spriteWalk.rightCut, c.rightCut);
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= c.left && x < c.left + 8 && x >= 4 && x < 20;
      EXPECT_EQ(t.at(x, 1), inside ? colour(0, 15, 0x20) : 0x5555) << "x " << x;
    }
  }
}

TEST_P(SpriteWalkTest, RunsAcrossBothEdgesAreDrawnFromClipLeftToClipRight) {
  const std::vector<uint8_t> literal20 = [] {
    std::vector<uint8_t> px(20);
    // Each pixel has its own colour byte, twice its index, so a literal that starts at the wrong
    // byte after the left cut is noticed: column 5 must show byte 10.
    for (int i = 0; i < 20; ++i) px[static_cast<size_t>(i)] = static_cast<uint8_t>(2 * i);
    return px;
  }();
  struct Case {
    bool fill;
    std::vector<uint8_t> sprite;
  } cases[] = {
      {true, SpriteBuilder(20, 1).fill(20, 0x30, 15).bytes()},
      {false, SpriteBuilder(20, 1).literal(15, literal20).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill ? "fill" : "literal");
    FramedTarget t(24, 2);
    // The clip [5, 15) takes five columns off each side of the single 20-pixel run, so one run has
    // to handle both cuts.
    t.install(5, 0, 15, 2);
    t.fill(0x5555);
    draw(0, 0, c.sprite);
    for (int x = 0; x < 24; ++x) {
      const uint16_t want = c.fill ? colour(0, 15, 0x30) : colour(0, 15, static_cast<uint8_t>(2 * x));
      EXPECT_EQ(t.at(x, 0), x >= 5 && x < 15 ? want : 0x5555) << "x " << x;
    }
  }
}

TEST_P(SpriteWalkTest, HiddenTopRowsAreSteppedOverByTheirLengths) {
  // Rows 0 and 1 carry bytes behind their runs that would decode as runs of other colours.
  const std::vector<uint8_t> sprite = SpriteBuilder(2, 3)
                                          .row()
                                          .fill(2, 0x02, 15)
                                          .raw({0x82, 15, 0x04, 0x04})
                                          .row()
                                          .fill(2, 0x06, 15)
                                          .raw({0x02, 0x08, 15})
                                          .row()
                                          .fill(2, 0x0a, 15)
                                          .bytes();
  FramedTarget t(4, 6);
  t.install(0, 2, 4, 6);
  t.fill(0x5555);
  draw(1, 0, sprite);
  // Two rows lie above the clip top of 2. Row 2 is found only by adding up the length words, 7
  // bytes for row 0 and 6 for row 1; going by the runs alone would end up in the extra bytes.
  EXPECT_EQ(spriteWalk.topCut, 2);
  EXPECT_EQ(t.at(1, 1), 0x5555);
  EXPECT_EQ(t.at(1, 2), colour(0, 15, 0x0a));
  EXPECT_EQ(t.at(2, 2), colour(0, 15, 0x0a));
  EXPECT_EQ(t.at(1, 3), 0x5555);

  // Drawn at the clip top, it loses no row.
  draw(1, 2, sprite);
  // The target is not filled again, so pixel (1, 2) has to change from the colour of row 2 to that
  // of row 0. The extra bytes must now be stepped over between visible rows as well.
  EXPECT_EQ(t.at(1, 2), colour(0, 15, 0x02));
  EXPECT_EQ(t.at(1, 3), colour(0, 15, 0x06));
  EXPECT_EQ(t.at(1, 4), colour(0, 15, 0x0a));
}

TEST_P(SpriteWalkTest, AppendedSprites) {
  // Main sprite two pixels at the call position; the appended one pixel two columns further on.
  const std::vector<uint8_t> pair = bar(2, 0x10).bytes_with(bar(1, 0x12, -2).bytes());
  // A hot x of 100 puts the main sprite at 3 - 100 = -97, out of sight. The appended one is still
  // expected at 3 + 2 = 5, as it is placed from the call position and drawn even when the main
  // sprite is not.
  const std::vector<uint8_t> outsidePair = bar(2, 0x10, 100).bytes_with(bar(1, 0x12, -2).bytes());
  struct Case {
    const char* what;
    const std::vector<uint8_t>* sprite;
    bool skipAppended;
    bool mainDrawn, appendedDrawn;
  } cases[] = {
      {"both drawn", &pair, false, true, true},
      {"draw flags leave the appended sprite out", &pair, true, true, false},
      {"main sprite wholly outside", &outsidePair, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget t(8, 2);
    t.install();
    t.fill(0x5555);
    renderTarget.drawFlags = c.skipAppended ? RT_SKIP_APPENDED : 0;
    draw(3, 1, *c.sprite);
    EXPECT_EQ(t.at(3, 1), c.mainDrawn ? colour(0, 15, 0x10) : 0x5555);
    EXPECT_EQ(t.at(5, 1), c.appendedDrawn ? colour(0, 15, 0x12) : 0x5555);
  }
}

TEST_P(SpriteWalkTest, ChainOfThreeIsDrawnInOrder) {
  // Overlapping bars at columns 0-1, 1-2 and 2-3 of the call position: each later one covers the last.
  const std::vector<uint8_t> sprite = chain({bar(2, 0x10), bar(2, 0x12, -1), bar(2, 0x14, -2)});
  FramedTarget t(8, 1);
  t.install();
  draw(2, 0, sprite);
  // The hot x values count from the call position and do not add up along the chain: the third bar
  // starts at 2 + 2 = 4.
  EXPECT_EQ(t.at(2, 0), colour(0, 15, 0x10));
  EXPECT_EQ(t.at(3, 0), colour(0, 15, 0x12));
  EXPECT_EQ(t.at(4, 0), colour(0, 15, 0x14));
  EXPECT_EQ(t.at(5, 0), colour(0, 15, 0x14));
}

TEST_P(SpriteWalkTest, NullSpriteOrTargetDrawsNothing) {
  FramedTarget t(4, 4);
  t.install();
  const std::vector<uint16_t> before = t.all();
  (is565() ? draw_default_sprite_565 : draw_default_sprite_555)(0, 0, nullptr, 0);
  // This replaces the installed target, so the second draw has a valid sprite but nowhere to
  // write. The pixels of t stay readable for the comparison.
  set_render_target(nullptr, 8, 4, 4);
  draw(0, 0, bar(2, 0x10).bytes());
  EXPECT_EQ(t.all(), before);
}

// Sprite bytes come from replaceable archives: no byte may make a drawer write outside the clip
// rectangle, read past the bytes the sprite names, or run without end.
TEST_P(SpriteWalkTest, MalformedRunsStayInTheirRows) {
  // Each case breaks one rule of the encoding, such as a count beyond the width, a run with fewer
  // bytes than it claims, or a zero count that moves the walk forward by no column.
  struct Case {
    const char* what;
    std::vector<uint8_t> sprite;
  } cases[] = {
      {"fill longer than the row", SpriteBuilder(4, 2).row().fill(10, 0x10, 15).row().fill(4, 0x10, 15).bytes()},
      {"literal longer than the row", SpriteBuilder(4, 1).literal(15, {2, 4, 6, 8, 10, 12}).bytes()},
      {"literal bytes past the row length", SpriteBuilder(4, 1).raw({0x84, 15, 2}).bytes()},
      {"block run of 6 pixels", SpriteBuilder(8, 1).raw({0x86, 63, 15, 15, 15, 15, 2, 4, 6, 8, 0, 0}).bytes()},
      {"zero counts", SpriteBuilder(4, 1).raw({0x00, 0x10, 15, 0x80, 15, 0x00, 0x00, 0}).bytes()},
      {"row shorter than its runs", SpriteBuilder(4, 1).raw({}).bytes()},
      {"selector above 63", SpriteBuilder(4, 1).fill(2, 0x10, 200).literal(99, {2, 4}).bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int left : {6, 9, 3}) {  // uncut, cut at the right, cut at the left
      FramedTarget t(16, 3);
      t.install(4, 0, 12, 2);
      const std::vector<uint16_t> before = t.all();
      draw(left, 0, c.sprite);
      for (int y = -FramedTarget::kGuard; y < 3 + FramedTarget::kGuard; ++y) {
        for (int x = -FramedTarget::kGuard; x < 16 + FramedTarget::kGuard; ++x) {
          // The widest sprite here has 8 columns, so this bound is the same for all cases. Pixels
          // inside it are not checked, because only stray writes matter.
          const bool mayChange = x >= left && x < left + 8 && x >= 4 && x < 12 && y >= 0 && y < 2;
          if (!mayChange) {
            // The saved copy includes the guard border, so a row is 16 + 2 * 8 = 32 pixels long
            // and pixel (0, 0) sits at 8 * 32 + 8. These numbers must change along with the target
            // size or the guard.
            ASSERT_EQ(t.at(x, y), before[static_cast<size_t>((y + 8) * 32 + x + 8)]) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST_P(SpriteWalkTest, LongChainsEndAfterTheLimit) {
  // 100 one-pixel sprites, sprite i at column i.
  std::vector<SpriteBuilder> sprites;
  for (int i = 0; i < 100; ++i) sprites.push_back(bar(1, 0x10, -i));
  FramedTarget t(128, 1);
  t.install();
  t.fill(0x5555);
  draw(0, 0, chain(sprites));
  int drawn = 0;
  // Each sprite has a column of its own, so the number of changed columns is the number of sprites
  // drawn. This needs more sprites than the limit and a target wider than the chain.
  for (int x = 0; x < 128; ++x) drawn += t.at(x, 0) != 0x5555 ? 1 : 0;
  EXPECT_EQ(drawn, kMaxSpriteChain);
}

TEST_P(SpriteWalkTest, RandomMalformedSpritesNeverWriteOutsideTheClip) {
  // A fixed seed for each format keeps the runs repeatable.
  std::mt19937 rng(GetParam() ? 1565 : 1555);
  for (int iteration = 0; iteration < 2000; ++iteration) {
    SCOPED_TRACE(iteration);
    std::vector<uint8_t> sprite = random_sprite(rng, 140, 12, 3);
    mutate(rng, sprite);
    // Must follow the mutation, which can change the lengths that the sprite declares.
    extend_to_declared_extent(sprite);
    FramedTarget t(48, 24, static_cast<uint32_t>(iteration));
    const int left = std::uniform_int_distribution<int>(0, 16)(rng);
    const int top = std::uniform_int_distribution<int>(0, 8)(rng);
    // Starting at left + 1, and at top + 1 below, keeps the clip rectangle from being empty.
    const int right = std::uniform_int_distribution<int>(left + 1, 48)(rng);
    const int bottom = std::uniform_int_distribution<int>(top + 1, 24)(rng);
    t.install(left, top, right, bottom);
    const std::vector<uint16_t> before = t.all();
    // The position ranges reach past the 48 by 24 target on all sides, so sprites also arrive cut
    // or wholly outside.
    draw(std::uniform_int_distribution<int>(-30, 70)(rng), std::uniform_int_distribution<int>(-20, 40)(rng), sprite);
    for (int y = -FramedTarget::kGuard; y < 24 + FramedTarget::kGuard; ++y) {
      for (int x = -FramedTarget::kGuard; x < 48 + FramedTarget::kGuard; ++x) {
        if (x >= left && x < right && y >= top && y < bottom) continue;
        // Rows of the saved copy are 48 + 2 * 8 = 64 pixels long.
        ASSERT_EQ(t.at(x, y), before[static_cast<size_t>((y + 8) * 64 + x + 8)]) << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, SpriteWalkTest, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest

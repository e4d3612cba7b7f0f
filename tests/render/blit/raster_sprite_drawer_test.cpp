#include "render/blit/raster_sprite_drawer.h"

#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_sprites.h"
#include "random_typed_sprites.h"
#include "reference_row_a.h"
#include "render/blit/raster_quarter_blend_drawer.h"
#include "row_a_test_support.h"
#include "testdata/sprite_encoder.h"

namespace blittest {
namespace raster_sprite_drawer_test {

using testdata::SpriteBuilder;

namespace {

constexpr int kType2 = 0x80;

// The targets here start on a 4-byte boundary with an even width, so the raster is the
// checkerboard of odd column + row.
class RasterSpriteDrawer : public BlitTest {
 protected:
  SpriteDrawer drawer() const { return is565() ? draw_raster_sprite_565 : draw_raster_sprite_555; }
  SpriteDrawer blend_drawer() const {
    return is565() ? draw_raster_quarter_blend_sprite_565 : draw_raster_quarter_blend_sprite_555;
  }
  static constexpr uint16_t kUnder = 0x5a5a;
  // The columns of row y in [from, to) that differ from kUnder.
  static std::vector<int> written(const FramedTarget& t, int y, int from, int to) {
    std::vector<int> cols;
    for (int x = from; x < to; ++x)
      if (t.at(x, y) != kUnder) cols.push_back(x);
    return cols;
  }
};

TEST_P(RasterSpriteDrawer, TargetMeetsTheCheckerboardAssumption) {
  FramedTarget t(32, 4);
  ASSERT_EQ(reinterpret_cast<uintptr_t>(t.origin()) % 4, 0u);
  ASSERT_EQ(t.pitch_bytes() % 4, 0);
}

// A fill run of selector 5, count 4 at column 10, then an opaque fill of 1: odd column + row only,
// and the next run starts at column 14.
TEST_P(RasterSpriteDrawer, FillDotsFollowTheRow) {
  set_colour(0, 5, 0x42, 0x1111);
  set_colour(0, 15, 0x42, 0x2222);
  for (const int row : {20, 21}) {
    SCOPED_TRACE(row);
    FramedTarget t(32, 24);
    t.install();
    t.fill(kUnder);
    draw_with(drawer(), 10, row, SpriteBuilder(5, 1).fill(4, 0x42, 5).fill(1, 0x42, 15).bytes());
    EXPECT_EQ(written(t, row, 0, 32), (row == 20 ? std::vector<int>{11, 13, 14} : std::vector<int>{10, 12, 14}));
    EXPECT_EQ(t.at(row == 20 ? 11 : 10, row), 0x1111);
    EXPECT_EQ(t.at(14, row), 0x2222);
  }
}

// Every selector's class by run kind and path, as listed selector by selector: a run of 4 at
// column 10 of row 20 writes nothing (skip), the odd columns (raster) or all four (solid). The cut
// sprite starts one column left of the clip edge, so the run itself stays whole.
TEST_P(RasterSpriteDrawer, SelectorClassesByKindAndPath) {
  enum Cls { kSkip, kDots, kSolid };
  struct Group {
    std::vector<int> selectors;
    Cls fillUncut, fillCut, literalUncut, literalCut;
  };
  std::vector<int> dotted;
  for (int s = 2; s <= 13; ++s) dotted.push_back(s);
  for (int s = 18; s <= 29; ++s) dotted.push_back(s);
  for (int s = 34; s <= 45; ++s) dotted.push_back(s);
  for (int s = 50; s <= 60; ++s) dotted.push_back(s);
  const Group groups[] = {
      {{0, 1, 16, 17, 32, 33}, kSkip, kSkip, kSkip, kSkip},
      {{48, 49}, kSkip, kSkip, kSolid, kSkip},
      {dotted, kDots, kDots, kDots, kDots},
      {{61}, kDots, kSolid, kDots, kSolid},
      {{14, 15, 30, 31, 46, 47, 62}, kSolid, kSolid, kSolid, kSolid},
      {{63}, kSolid, kSolid, kSolid, kSolid},
  };
  const std::vector<int> byClass[] = {{}, {11, 13}, {10, 11, 12, 13}};
  for (int slice = 0; slice < 32; ++slice) set_colour(4, slice, 0x06, static_cast<uint16_t>(0x4000 + slice));
  for (const Group& g : groups) {
    for (const int s : g.selectors) {
      for (const bool literal : {false, true}) {
        if (literal && s == 63) continue;  // a block run
        if (!literal && s == 0) continue;  // a 3-byte code of selector 0 is a skip run
        for (const bool cut : {false, true}) {
          SCOPED_TRACE(testing::Message() << (literal ? "literal " : "fill ") << s << (cut ? " cut" : " uncut"));
          FramedTarget t(32, 24);
          t.install(cut ? 9 : 0, 0, 32, 24);
          t.fill(kUnder);
          SpriteBuilder b(6, 1, 0, 0, 4);
          b.skip(2);
          if (literal) {
            b.literal(static_cast<uint8_t>(s), {6, 6, 6, 6});
          } else {
            b.fill(4, 0x06, static_cast<uint8_t>(s));
          }
          draw_with(drawer(), 8, 20, b.bytes());
          const Cls want = literal ? (cut ? g.literalCut : g.literalUncut) : (cut ? g.fillCut : g.fillUncut);
          EXPECT_EQ(written(t, 20, 0, 32), byClass[want]);
          if (want != kSkip) {
            EXPECT_EQ(t.at(11, 20), 0x4000 + (s & 31));
          }
        }
      }
    }
  }
}

// A raster fill always advances by its whole count: of count 1 off the raster it draws nothing, of
// count 2 starting off the raster only its second pixel; the next run starts right after it.
TEST_P(RasterSpriteDrawer, ShortRasterFillsAdvanceByTheirCount) {
  set_colour(0, 5, 0x42, 0x1111);
  set_colour(0, 15, 0x42, 0x2222);
  for (const int count : {1, 2}) {
    SCOPED_TRACE(count);
    FramedTarget t(32, 24);
    t.install();
    t.fill(kUnder);
    draw_with(drawer(), 10, 20, SpriteBuilder(count + 1, 1).fill(count, 0x42, 5).fill(1, 0x42, 15).bytes());
    const int next = 10 + count;
    EXPECT_EQ(written(t, 20, 0, 32), (count == 1 ? std::vector<int>{11} : std::vector<int>{11, 12}));
    EXPECT_EQ(t.at(next, 20), 0x2222);
    if (count == 2) {
      EXPECT_EQ(t.at(11, 20), 0x1111);
    }
  }
}

// Uncut, a literal run of 8 pixels or more is solid; cut, it takes its selector's class.
TEST_P(RasterSpriteDrawer, LongLiteralSolidOnlyWhenUncut) {
  for (int i = 0; i < 10; ++i) set_colour(1, 2, i, static_cast<uint16_t>(0x0100 + i));
  const std::vector<uint8_t> sprite = SpriteBuilder(10, 1, 0, 0, 1).literal(2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}).bytes();
  FramedTarget t(32, 2);
  t.install(0, 0, 32, 2);
  t.fill(kUnder);
  draw_with(drawer(), 4, 0, sprite);
  EXPECT_EQ(written(t, 0, 0, 32), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(t.at(9, 0), colour(1, 2, 5));
  t.install(6, 0, 32, 2);
  draw_with(drawer(), 4, 1, sprite);
  EXPECT_EQ(written(t, 1, 0, 32), (std::vector<int>{6, 8, 10, 12}));
  EXPECT_EQ(t.at(8, 1), colour(1, 2, 4));
}

// Block levels 1, 2, 13, 14: the middle levels draw half the colour on the raster of the rows
// left, which is 1 on the last drawn row.
TEST_P(RasterSpriteDrawer, BlockRunOnRowsLeftRaster) {
  const uint16_t c = is565() ? 0x8410 : 0x4210;
  const uint16_t halfC = is565() ? 0x4208 : 0x2108;
  for (int i = 0; i < 4; ++i) set_colour(3, 15, 0x10 + 2 * i, c);
  SpriteBuilder s(4, 2, 0, 0, 3);
  for (int r = 0; r < 2; ++r) s.row().block({0x01, 0x02, 0x1d, 0x0e}, {0x10, 0x12, 0x14, 0x16});
  FramedTarget t(16, 8);
  t.install();
  t.fill(kUnder);
  draw_with(drawer(), 4, 3, s.bytes());
  // Row 4 is the last (rows left 1): dots where the column is even; row 3 (rows left 2) odd ones.
  EXPECT_EQ(written(t, 4, 0, 16), (std::vector<int>{6, 7}));
  EXPECT_EQ(t.at(6, 4), halfC);
  EXPECT_EQ(t.at(7, 4), c);
  EXPECT_EQ(written(t, 3, 0, 16), (std::vector<int>{5, 7}));
  EXPECT_EQ(t.at(5, 3), halfC);
}

TEST_P(RasterSpriteDrawer, AgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 3565 : 3555);
  for (int iteration = 0; iteration < 400; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_sprite(rng, 150, 24, 3);
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const RandomDraw d = random_draw(rng, drawn);
    draw_with(drawer(), d.x, d.y, sprite);
    reference_draw_raster(d.reference(expected), is565(), d.x, d.y, sprite.data(), &drawn.at(0, 0));
    ASSERT_EQ(drawn.all(), expected.all());
  }
}

// Blend codes 0 to 2 draw the same dots, code 3 is solid; a cut sprite shows the other dots.
TEST_P(RasterSpriteDrawer, QuarterBlendCodesAsRasterOrSolid) {
  struct Case {
    uint8_t selector;
    int clipLeft;
    std::vector<int> columns;
  } cases[] = {
      {0x01, 0, {11, 13}},         {0x04, 0, {11, 13}}, {0x08, 0, {11, 13}}, {0x0c, 0, {10, 11, 12, 13}},
      {0xfc, 0, {10, 11, 12, 13}}, {0x04, 1, {10, 12}}, {0x01, 1, {10, 12}}, {0x0f, 1, {10, 11, 12, 13}},
  };
  set_colour(2, 7, 0x08, 0x3333);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selector " << int{c.selector} << " clip left " << c.clipLeft);
    FramedTarget t(32, 24);
    t.install(c.clipLeft, 0, 32, 24);
    t.fill(kUnder);
    // Fill at column 10, literal below it at row 21; the sprite starts at column 0.
    const std::vector<uint8_t> sprite = SpriteBuilder(14, 2, 0, 0, 2, kType2 | 7)
                                            .row()
                                            .skip(10)
                                            .fill(4, 0x08, c.selector)
                                            .row()
                                            .skip(10)
                                            .literal(c.selector, {8, 8, 8, 8})
                                            .bytes();
    draw_with(blend_drawer(), 0, 20, sprite);
    EXPECT_EQ(written(t, 20, 0, 32), c.columns);
    std::vector<int> below = c.columns;
    if (below.size() == 2) {
      for (int& x : below) x += x % 2 == 0 ? 1 : -1;
    }
    EXPECT_EQ(written(t, 21, 0, 32), below);
    EXPECT_EQ(t.at(c.columns[0], 20), 0x3333);
  }
}

TEST_P(RasterSpriteDrawer, QuarterBlendAgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 4565 : 4555);
  for (int iteration = 0; iteration < 400; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_typed_sprite(rng, 150, 24, 3, 2);
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const RandomDraw d = random_draw(rng, drawn);
    draw_with(blend_drawer(), d.x, d.y, sprite);
    reference_draw_raster_quarter_blend(d.reference(expected), d.x, d.y, sprite.data(), &drawn.at(0, 0));
    ASSERT_EQ(drawn.all(), expected.all());
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RasterSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace raster_sprite_drawer_test
}  // namespace blittest

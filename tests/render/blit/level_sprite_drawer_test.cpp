/*
 * Checks the two sprite drawers that take a threshold in their param: one lowers the 16 opacity
 * levels of type 0 sprites, the other the four blend codes of type 2 sprites. One test looks only
 * at the lookup tables; the others draw hand-built sprites and compare single pixels, or draw
 * random ones and compare whole pictures with a plain reference. Lookup tables, colour bank and
 * installed target are shared state, so a test sets its colours and installs its target before it
 * draws. Targets built with the same seed start alike, which makes whole pictures comparable.
 */
#include "render/blit/level_sprite_drawer.h"

#include <gtest/gtest.h>

#include <random>

#include "blit_fixture.h"
#include "random_sprites.h"
#include "random_typed_sprites.h"
#include "reference_rows_cd.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::SpriteBuilder;

namespace {

class LevelSpriteDrawer : public BlitTest {
 protected:
  // The sprite bytes sit in a named local, so what exact.sprite() hands over stays alive until the
  // draw returns.
  static void draw_level(int x, int y, const std::vector<uint8_t>& bytes, uint32_t param) {
    const ExactBytes exact(bytes);
    draw_level_sprite(x, y, exact.sprite(), param);
  }
  static void draw_level_type2(int x, int y, const std::vector<uint8_t>& bytes, uint32_t param) {
    const ExactBytes exact(bytes);
    draw_level_quarter_blend_sprite(x, y, exact.sprite(), param);
  }
  // The mask clears the lowest bit of each channel before the shift, so that no channel spills
  // into the top of its neighbour. White 0xffff in 565 becomes 0xf7de and then 0x7bef, which is
  // 15, 31, 15.
  uint16_t half(uint16_t p) const { return static_cast<uint16_t>((p & (is565() ? 0xf7de : 0x7bde)) >> 1); }
};

TEST(LevelMaps, ThresholdLowersClassesAndBlockLevels) {
  struct Case {
    uint32_t param;
    int firstDrawn;  // selectors and levels below it are skipped or level 0
  } cases[] = {{0, 0}, {8, 8}, {16, 16}, {0xffff0004, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    // Only the low 16 bits count: 0xffff0004 works as threshold 4, so selector 3 is skipped and
    // selector 15 becomes class 11. At 16 none of the first sixteen selectors is left.
    set_level_class_maps(c.param);
    for (int s = 0; s < 16; ++s) {
      // The maps part below the threshold: the class map skips the run, while the block map has no
      // skip entry and falls to level 0.
      EXPECT_EQ(levelClassMap[s], s < c.firstDrawn ? kLevelClassSkip : s - c.firstDrawn) << s;
      EXPECT_EQ(levelBlockMap[s], s < c.firstDrawn ? 0 : s - c.firstDrawn) << s;
    }
    // From selector 16 up the classes do not move with the threshold, so the same expectations
    // hold for each param.
    for (int s = 16; s < 48; ++s) EXPECT_EQ(levelClassMap[s], 0) << s;
    for (int s = 48; s < 63; ++s) EXPECT_EQ(levelClassMap[s], kLevelClassSkip) << s;
    EXPECT_EQ(levelClassMap[63], kLevelClassBlock);
  }
  const struct {
    uint32_t param;
    uint8_t codes[4];
  } blends[] = {{12, {0, 1, 2, 3}}, {8, {0, 0, 1, 2}}, {7, {0, 0, 0, 1}}, {3, {0, 0, 0, 0}}, {24, {0, 0, 1, 2}}};
  for (const auto& b : blends) {
    // Bits 2 and 3 of the param give the highest code left over. For 7 they hold 1, so codes drop
    // by 2 and stop at 0: code 3 becomes 1. For 24 they hold 2, the same as for 8.
    set_level_blend_map(b.param);
    for (int code = 0; code < 4; ++code) EXPECT_EQ(levelBlendMap[code], b.codes[code]) << b.param << " " << code;
  }
}

TEST_P(LevelSpriteDrawer, ThresholdEightHalvesOpacity) {
  const uint16_t c7 = is565() ? 0x0841 : 0x0421;
  set_colour(2, 7, 0x10, c7);
  // Selector 15 lowered by 8 is class 7 and must take its colour from slice 7. Slice 15 gets a
  // different colour for the same byte, so a drawer that looked up the unlowered selector would
  // show here.
  set_colour(2, 15, 0x10, 0x1234);
  // With black block colours a block pixel shows just what it keeps of the target.
  for (int i = 0; i < 4; ++i) set_colour(2, 15, 0x20 + 2 * i, 0);
  FramedTarget t(32, 1);
  t.fill(white());
  t.install();
  SpriteBuilder s(16, 1, 0, 0, 2);
  s.fill(2, 0x10, 15);  // class 7: half(p) + the colour of slice 7
  // The eight skipped fills still use up columns 2 to 9; the block has to start at column 10.
  for (int sel = 0; sel < 8; ++sel) s.fill(1, 0x10, static_cast<uint8_t>(sel));  // left out
  s.block({0x0f, 0x09, 0x0e, 0x08}, {0x20, 0x22, 0x24, 0x26});
  // The literal run behind the block also proves that decoding goes on at the right byte after it.
  s.literal(15, {0x10, 0x10});
  draw_level(0, 0, s.bytes(), 8);
  const uint16_t classSeven = static_cast<uint16_t>(half(white()) + c7);
  EXPECT_EQ(t.at(0, 0), classSeven);
  EXPECT_EQ(t.at(1, 0), classSeven);
  for (int x = 2; x < 10; ++x) EXPECT_EQ(t.at(x, 0), white()) << x;
  // Black block colours: levels 6 to 9 keep half the target.
  EXPECT_EQ(t.at(10, 0), half(white())) << "block level 15 drawn as 7";
  EXPECT_EQ(t.at(11, 0), white()) << "block level 9 drawn as 1";
  EXPECT_EQ(t.at(12, 0), half(white())) << "block level 14 drawn as 6";
  EXPECT_EQ(t.at(13, 0), white()) << "block level 8 drawn as 0";
  EXPECT_EQ(t.at(14, 0), classSeven);
  EXPECT_EQ(t.at(15, 0), classSeven);
}

// Which selectors survive a full threshold, and which slice the survivors take.
TEST_P(LevelSpriteDrawer, SelectorClassesAtThresholds) {
  // Literals agree with the class map: selector 40 is class 0 at any threshold and selector 50 is
  // skipped even at 0. Fills of high selectors follow another rule: 40 takes slice 4 at threshold
  // 4 and vanishes at 16, while 50 is drawn from slice 0 at 16.
  struct Case {
    const char* what;
    bool literal;
    uint8_t selector;
    uint32_t n;
    int slice;  // -1: left out
  } cases[] = {
      {"fill 40 at n 4", false, 40, 4, 4},     {"literal 40 at n 4", true, 40, 4, 0},
      {"literal 40 at n 16", true, 40, 16, 0}, {"fill 20 at n 16", false, 20, 16, 0},
      {"fill 50 at n 16", false, 50, 16, 0},   {"fill 40 at n 16", false, 40, 16, -1},
      {"fill 15 at n 16", false, 15, 16, -1},  {"literal 3 at n 16", true, 3, 16, -1},
      {"literal 50 at n 0", true, 50, 0, -1},  {"fill 9 at n 0", false, 9, 0, 9},
  };
  // One colour byte has a different value in each slice, so the pixel itself tells which slice was
  // used: 0x104 means slice 4.
  for (int slice = 0; slice < 16; ++slice) set_colour(1, slice, 0x30, static_cast<uint16_t>(0x100 + slice));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget t(4, 1);
    t.fill(0);
    t.install();
    SpriteBuilder s(2, 1, 0, 0, 1);
    if (c.literal) {
      s.literal(c.selector, {0x30, 0x30});
    } else {
      s.fill(2, 0x30, c.selector);
    }
    draw_level(0, 0, s.bytes(), c.n);
    EXPECT_EQ(t.at(1, 0), c.slice < 0 ? 0 : 0x100 + c.slice);  // a black target keeps nothing
  }
}

// Literal runs of classes 3 and 8 keep 12 and 7 sixteenths of the target rounded when uncut, and
// truncated when the sprite is cut at a side edge; a fill of class 3 truncates in both.
TEST_P(LevelSpriteDrawer, LiteralClasses3And8RoundOnlyWhenUncut) {
  // Per channel in 565, twelve sixteenths of white round to 23, 47, 23 (0xbdf7). Cut, half and
  // quarter are truncated one by one: 15 + 7 = 22 and 31 + 15 = 46, so 0xb5d6. For class 8, 7/16
  // of 31 is 13.56 and rounds to 14, whereas 7 + 3 + 1 gives 11.
  struct Case {
    const char* what;
    bool literal;
    uint8_t selector;
    bool cut;
    uint16_t want565, want555;
  } cases[] = {
      {"literal 3 uncut", true, 3, false, 0xbdf7, 0x5ef7}, {"literal 3 cut", true, 3, true, 0xb5d6, 0x5ad6},
      {"literal 8 uncut", true, 8, false, 0x738e, 0x39ce}, {"literal 8 cut", true, 8, true, 0x5b2b, 0x2d6b},
      {"fill 3 uncut", false, 3, false, 0xb5d6, 0x5ad6},   {"fill 3 cut", false, 3, true, 0xb5d6, 0x5ad6},
  };
  // Black in every slice leaves only the kept share of the target in the pixel, whichever slice
  // the run uses.
  for (int slice = 0; slice < 16; ++slice) set_colour(1, slice, 0x30, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget t(8, 1);
    t.fill(white());
    // The sprite starts at column 1 with a skipped pixel, so a clip edge at 2 cuts off that pixel
    // alone. The run keeps its three pixels, and the difference comes from the cut and not from a
    // shorter run.
    t.install(c.cut ? 2 : 0, 0, 8, 1);
    SpriteBuilder s(4, 1, 0, 0, 1);
    s.skip(1);
    if (c.literal) {
      s.literal(c.selector, {0x30, 0x30, 0x30});
    } else {
      s.fill(3, 0x30, c.selector);
    }
    draw_level(1, 0, s.bytes(), 0);
    EXPECT_EQ(t.at(3, 0), is565() ? c.want565 : c.want555);
  }
}

TEST_P(LevelSpriteDrawer, AgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 5652 : 5552);
  for (int iteration = 0; iteration < 400; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_sprite(rng, 150, 24, 3);
    // Both targets take the iteration number as seed and so start with equal contents; pixels that
    // neither drawer touches cannot cause a mismatch.
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const int left = std::uniform_int_distribution<int>(0, 20)(rng);
    const int top = std::uniform_int_distribution<int>(0, 10)(rng);
    // Starting the range at left + 1 keeps the clip rectangle at least one column wide; bottom
    // does the same for rows.
    const int right = std::uniform_int_distribution<int>(left + 1, 64)(rng);
    const int bottom = std::uniform_int_distribution<int>(top + 1, 40)(rng);
    drawn.install(left, top, right, bottom);
    // The range reaches beyond the target on both sides, so sprites get cut at an edge or miss the
    // clip rectangle altogether.
    const int x = std::uniform_int_distribution<int>(-40, 90)(rng);
    const int y = std::uniform_int_distribution<int>(-20, 50)(rng);
    const int n = std::uniform_int_distribution<int>(0, 16)(rng);
    const uint32_t upper = rng() % 2 == 0 ? 0u : static_cast<uint32_t>(rng()) << 16;  // not read
    draw_level(x, y, sprite, upper | static_cast<uint32_t>(n));
    // The reference writes straight into the pixels, so it needs the full row pitch: 64 columns
    // plus the guard on both sides.
    const ReferenceTarget ref{&expected.at(0, 0), 64 + 2 * FramedTarget::kGuard, left, top, right, bottom, false};
    reference_draw_level(ref, is565(), x, y, sprite.data(), n);
    ASSERT_EQ(drawn.all(), expected.all())
        << "n " << n << " clip " << left << "," << top << "," << right << "," << bottom << " at " << x << "," << y;
  }
}

// The blend code each threshold draws a type 2 selector with.
int lowered_code(uint8_t selector, uint32_t param) {
  // Selector 0x0c holds code 3. With param 8 lowerBy is 1 and the result is 2; with param 0
  // lowerBy is 3 and each code ends at 0.
  const int code = (selector >> 2) & 3;
  const int lowerBy = 3 - static_cast<int>((param >> 2) & 3);
  return code > lowerBy ? code - lowerBy : 0;
}

TEST_P(LevelSpriteDrawer, QuarterBlendThresholdsByBits2And3) {
  std::mt19937 rng(GetParam() ? 5653 : 5553);
  std::vector<uint8_t> sprite = random_typed_sprite(rng, 40, 12, 2, 2);
  for (int i = 4; i < 8; ++i) sprite[static_cast<size_t>(i)] = 0;  // hot spot (0, 0): wholly inside
  const auto picture = [&](uint32_t param) {
    FramedTarget t(48, 16, 9);
    t.install();
    draw_level_type2(4, 2, sprite, param);
    return t.all();
  };
  const std::vector<uint16_t> eight = picture(8);
  // 8 to 11 differ only in bits 0 and 1, and 24 adds bit 4; bits 2 and 3 hold 2 in all of them.
  for (const uint32_t same : {9u, 10u, 11u, 24u}) EXPECT_EQ(picture(same), eight) << same;
  const std::vector<uint16_t> zero = picture(0);
  for (const uint32_t same : {1u, 2u, 3u, 0xf0u}) EXPECT_EQ(picture(same), zero) << same;
  // Guards the comparisons above: they would also pass if the drawer ignored its param or drew
  // nothing.
  EXPECT_NE(eight, zero);
  // 0 to 3: every run at a quarter; no run vanishes.
  FramedTarget expected(48, 16, 9);
  const ReferenceTarget ref{&expected.at(0, 0), 48 + 2 * FramedTarget::kGuard, 0, 0, 48, 16, false};
  // The lambda replaces the code of each selector by 0, which is what a param with bits 2 and 3
  // clear must amount to.
  reference_draw_quarter_blend(ref, nullptr, is565(), 4, 2, sprite.data(), [](uint8_t) { return 0; });
  EXPECT_EQ(zero, expected.all());
}

// Fill and literal runs of one lowered code and colour give the same pixels at every length, cut
// or not; a 75 % run adds its two colour terms.
TEST_P(LevelSpriteDrawer, QuarterBlendFillsAndLiteralsAgreeInBothPaths) {
  set_colour(3, 5, 0x40, white());
  const uint16_t threeQuartersOfWhite = is565() ? 0xb5d6 : 0x5ad6;
  for (const uint32_t param : {15u, 8u, 4u, 0u}) {
    for (const uint8_t selector : {0x01, 0x04, 0x08, 0x0c}) {
      for (int count = 1; count <= 9; ++count) {
        // At 4 the longest run ends at column 12, uncut. At -2 runs of one or two pixels lie
        // wholly outside and longer ones lose their first two.
        for (const int x : {4, -2}) {
          SCOPED_TRACE(testing::Message()
                       << "param " << param << " selector " << int{selector} << " count " << count << " at " << x);
          FramedTarget fill(16, 1, 11), literal(16, 1, 11);
          fill.install();
          draw_level_type2(x, 0, SpriteBuilder(count, 1, 0, 0, 3, 0x85).fill(count, 0x40, selector).bytes(), param);
          literal.install();
          draw_level_type2(
              x, 0, SpriteBuilder(count, 1, 0, 0, 3, 0x85).literal(selector, std::vector<uint8_t>(count, 0x40)).bytes(),
              param);
          EXPECT_EQ(fill.all(), literal.all());
          // Code 2 results from selector 0x08 at param 15 and from 0x0c at param 8. Over black the
          // target adds nothing, so white gives 15 + 7 = 22 and 31 + 15 = 46. The second condition
          // makes sure that the last pixel, at count + x - 1, is on the target.
          if (lowered_code(selector, param) == 2 && count + x > 0) {
            FramedTarget black(16, 1);
            black.fill(0);
            black.install();
            draw_level_type2(x, 0, SpriteBuilder(count, 1, 0, 0, 3, 0x85).fill(count, 0x40, selector).bytes(), param);
            EXPECT_EQ(black.at(count + x - 1, 0), threeQuartersOfWhite);
          }
        }
      }
    }
  }
}

// In a type 2 sprite a literal run of count 4 and selector 0x3f is four colour bytes, also when it
// lies wholly left of the clip edge.
TEST_P(LevelSpriteDrawer, QuarterBlendLiteral3FIsFourColourBytesInEveryPath) {
  set_colour(7, 2, 0x10, 0x1111);
  set_colour(7, 2, 0x20, 0x2222);
  const std::vector<uint8_t> sprite =
      SpriteBuilder(7, 1, 0, 0, 7, 0x82).literal(0x3f, {0x10, 0x10, 0x10, 0x10}).fill(3, 0x20, 0x0c).bytes();
  // At -4 the literal run ends exactly at the clip edge and the fill starts at column 0. Passing
  // over the run by a wrong number of bytes would garble the fill. Param 15 lowers nothing, so
  // both runs are opaque.
  for (const int x : {4, -4}) {
    SCOPED_TRACE(x);
    FramedTarget t(16, 1);
    t.fill(0);
    t.install();
    draw_level_type2(x, 0, sprite, 15);
    for (int col = 0; col < 7; ++col) {
      if (x + col < 0) continue;
      EXPECT_EQ(t.at(x + col, 0), col < 4 ? 0x1111 : 0x2222) << col;
    }
    EXPECT_EQ(t.at(x + 7, 0), 0);
  }
}

// Cut at a side edge, a sprite changes exactly the visible pixels the uncut sprite changes, alike.
TEST_P(LevelSpriteDrawer, QuarterBlendCutAndUncutAgree) {
  std::mt19937 rng(GetParam() ? 5654 : 5554);
  for (int iteration = 0; iteration < 200; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_typed_sprite(rng, 60, 10, 2, 2);
    const uint32_t param = static_cast<uint32_t>(rng());
    FramedTarget whole(200, 40, static_cast<uint32_t>(iteration));
    FramedTarget cut(200, 40, static_cast<uint32_t>(iteration));
    // The full target as clip rectangle gives the picture to compare with; the second draw differs
    // only in its left and right edges.
    whole.install();
    draw_level_type2(100, 20, sprite, param);
    const int left = std::uniform_int_distribution<int>(60, 110)(rng);
    const int right = std::uniform_int_distribution<int>(left + 1, 140)(rng);
    cut.install(left, 0, right, 40);
    draw_level_type2(100, 20, sprite, param);
    // Never drawn to, this one shows what columns outside the cut must still hold.
    FramedTarget untouched(200, 40, static_cast<uint32_t>(iteration));
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 200; ++x) {
        const bool inside = x >= left && x < right;
        ASSERT_EQ(cut.at(x, y), inside ? whole.at(x, y) : untouched.at(x, y)) << x << "," << y;
      }
    }
  }
}

TEST_P(LevelSpriteDrawer, QuarterBlendAgreesWithPlainReferenceOnRandomSprites) {
  std::mt19937 rng(GetParam() ? 5655 : 5555);
  for (int iteration = 0; iteration < 300; ++iteration) {
    SCOPED_TRACE(iteration);
    const std::vector<uint8_t> sprite = random_typed_sprite(rng, 150, 24, 3, 2);
    FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
    FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
    const int left = std::uniform_int_distribution<int>(0, 20)(rng);
    const int right = std::uniform_int_distribution<int>(left + 1, 64)(rng);
    drawn.install(left, 0, right, 40);
    const int x = std::uniform_int_distribution<int>(-40, 90)(rng);
    const int y = std::uniform_int_distribution<int>(-20, 50)(rng);
    // All 32 bits are random, although lowered_code gives the reference only bits 2 and 3; the
    // other bits must not change the picture.
    const uint32_t param = static_cast<uint32_t>(rng());
    draw_level_type2(x, y, sprite, param);
    const ReferenceTarget ref{&expected.at(0, 0), 64 + 2 * FramedTarget::kGuard, left, 0, right, 40, false};
    reference_draw_quarter_blend(ref, nullptr, is565(), x, y, sprite.data(),
                                 [param](uint8_t s) { return lowered_code(s, param); });
    ASSERT_EQ(drawn.all(), expected.all())
        << "param " << param << " clip " << left << "," << right << " at " << x << "," << y;
  }
}

// Runs each TEST_P once with false and once with true, one run per pixel format. The map test is a
// plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Formats, LevelSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest

/*
 * Draws small hand-built sprites into framed targets and checks, pixel by pixel, what the
 * shadowless drawers write and what they leave at the background colour. A typical test sets the
 * colours it depends on, installs and fills a target, calls a drawer through one of the two
 * fixture helpers and reads the target back. The helpers pick the 565 or 555 drawer by the
 * fixture's format, while the last test goes through the draw table instead. Most cases are drawn
 * both uncut and cut at a side edge, because the same run can come out differently in the two.
 */
#include "render/blit/shadowless_sprite_drawer.h"

#include <gtest/gtest.h>

#include "blit_fixture.h"
#include "render/blit/shadowless_quarter_blend_drawer.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::SpriteBuilder;

namespace {

// The checks for pixels left alone compare with this value, so a colour set by a test must differ
// from it, or a wrongly drawn pixel would go unnoticed.
constexpr uint16_t kBackground = 0x1234;

class ShadowlessSpriteDrawer : public BlitTest {
 protected:
  // The sprite pointer is taken from the local ExactBytes, which therefore has to stay alive until
  // the drawer returns.
  void draw_shadowless(int x, int y, const std::vector<uint8_t>& bytes) {
    const ExactBytes exact(bytes);
    (is565() ? draw_shadowless_sprite_565 : draw_shadowless_sprite_555)(x, y, exact.sprite(), 0);
  }
  void draw_quarter_blend(int x, int y, const std::vector<uint8_t>& bytes) {
    const ExactBytes exact(bytes);
    (is565() ? draw_shadowless_quarter_blend_sprite_565 : draw_shadowless_quarter_blend_sprite_555)(x, y,
                                                                                                    exact.sprite(), 0);
  }
};

TEST_P(ShadowlessSpriteDrawer, ShadowRunsLeaveTheTargetButTheAppendedSpriteIsDrawn) {
  // The main sprite holds only runs of selectors 16 to 63, as fills and as literals, and each of
  // its four rows adds up to 16 columns, for example 8 + 4 + 4 in the second.
  SpriteBuilder shadows(16, 4, 0, 0, 2);
  shadows.row().fill(16, 0x10, 16);
  shadows.row().fill(8, 0x10, 31).fill(4, 0x10, 48).fill(4, 0x10, 63);
  shadows.row().literal(16, {2, 4, 6, 8, 10, 12, 14, 16}).literal(31, {2, 4, 6, 8, 10, 12, 14, 16});
  shadows.row().literal(48, {2, 4, 6, 8, 10, 12, 14, 16}).literal(62, {2, 4, 6, 8, 10, 12, 14, 16});
  // The appended sprite has a hot y of -5, so it lands on target row 5, below the four shadow
  // rows, where it cannot hide a shadow pixel drawn by mistake.
  const std::vector<uint8_t> sprite = shadows.bytes_with(SpriteBuilder(2, 1, 0, -5, 2).fill(2, 0x20, 15).bytes());
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut at the left" : "uncut");
    FramedTarget t(20, 8);
    t.install();
    t.fill(kBackground);
    draw_shadowless(cut ? -1 : 1, 0, sprite);
    const int appendedX = cut ? -1 : 1;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 20; ++x) {
        // When cut, the appended sprite covers columns -1 and 0, so only column 0 is expected to
        // change.
        const bool appended = y == 5 && x >= appendedX && x < appendedX + 2;
        EXPECT_EQ(t.at(x, y), appended ? colour(2, 15, 0x20) : kBackground) << x << "," << y;
      }
    }
  }
}

// Literal runs of selector 7 are drawn only when the sprite is cut at neither side edge; fill runs of
// selector 7 never are.
TEST_P(ShadowlessSpriteDrawer, Selector7DependsOnKindAndSideCut) {
  // Slice 7 holds the colour that is added to the halved target; slice 15 holds the opaque colour,
  // expected unchanged as 0x0777.
  set_colour(1, 7, 0x30, 0x0421);
  set_colour(1, 15, 0x40, 0x0777);
  // Row 0: a literal run of 7 in the middle; row 1: a fill of 7 then an opaque run.
  const std::vector<uint8_t> sprite = SpriteBuilder(12, 2, 0, 0, 1)
                                          .row()
                                          .skip(4)
                                          .literal(7, {0x30, 0x30})
                                          .skip(6)
                                          .row()
                                          .fill(9, 0x30, 7)
                                          .fill(3, 0x40, 15)
                                          .bytes();
  // The sprite is 12 wide on a 20 wide target: at x = -1 it loses one column on the left, at x =
  // 10 two on the right. Clip rows [1, 2) leave just the literal row visible and cut neither side,
  // so the literal is still expected.
  struct Case {
    const char* what;
    int x, clipTop, clipBottom;
    bool literalDrawn;
  } cases[] = {
      {"uncut", 4, 0, 8, true},
      {"cut at the top and bottom only", 4, 1, 2, true},
      {"cut at the left", -1, 0, 8, false},
      {"cut at the right", 10, 0, 8, false},
  };
  // The mask clears the lowest bit of each channel so that halving cannot shift a bit into the
  // channel below. In both formats 0x1234 becomes 0x1214, half of that is 0x090a, and adding
  // 0x0421 gives 0x0d2b.
  const uint16_t drawn = static_cast<uint16_t>((kBackground & (is565() ? 0xf7de : 0x7bde)) / 2 + 0x0421);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget t(20, 8);
    t.install(0, c.clipTop, 20, c.clipBottom);
    t.fill(kBackground);
    draw_shadowless(c.x, 1, sprite);
    if (c.clipTop <= 1) {
      EXPECT_EQ(t.at(c.x + 4, 1), c.literalDrawn ? drawn : kBackground);
      EXPECT_EQ(t.at(c.x + 5, 1), c.literalDrawn ? drawn : kBackground);
    }
    if (c.clipBottom > 2) {
      // The nine columns of the selector 7 fill stay untouched, and the opaque run right behind
      // them shows that the drawer still advanced by the full count. When cut at the left the loop
      // starts at column 0, the first one inside the target.
      for (int x = c.x < 0 ? 0 : c.x; x < c.x + 9; ++x) EXPECT_EQ(t.at(x, 2), kBackground) << x;
      EXPECT_EQ(t.at(c.x + 9, 2), 0x0777);
    }
  }
}

// Row A draws long fills of selectors 6 and 8 as selector 7 with the colour of slice 7; row B keeps
// their own maths and slices at every length.
TEST_P(ShadowlessSpriteDrawer, LongFillsOfSelectors6And8KeepTheirOwnMaths) {
  // Three different colours for the same colour byte tell the slices apart: a run of 6 or 8 drawn
  // with slice 7 would end in a different sum.
  set_colour(3, 6, 0x10, 0x0006);
  set_colour(3, 7, 0x10, 0x0007);
  set_colour(3, 8, 0x10, 0x0008);
  FramedTarget t(24, 2);
  t.install();
  t.fill(white());
  draw_shadowless(0, 0, SpriteBuilder(20, 1, 0, 0, 3).fill(10, 0x10, 6).fill(10, 0x10, 8).bytes());
  // Every fraction is rounded down per channel before the sum. For 565 white, a half is 0x7bef and
  // a sixteenth 0x0861, which add up to 0x8450; for 555 they are 0x3def and 0x0421, giving 0x4210.
  const uint16_t nineSixteenths = is565() ? 0x8450 : 0x4210;   // half + sixteenth of white
  const uint16_t sevenSixteenths = is565() ? 0x5b2b : 0x2d6b;  // quarter + eighth + sixteenth
  // The first and last pixel of each ten-pixel run are checked, so a run whose ends are treated
  // differently from its start would show.
  EXPECT_EQ(t.at(0, 0), nineSixteenths + 0x0006);
  EXPECT_EQ(t.at(9, 0), nineSixteenths + 0x0006);
  EXPECT_EQ(t.at(10, 0), sevenSixteenths + 0x0008);
  EXPECT_EQ(t.at(19, 0), sevenSixteenths + 0x0008);
}

// Level bytes 15, 14, 13, 0 draw pixels 1 and 2 only; marks: bit 5 always leaves a pixel out, bit 4
// only in unclipped rows.
TEST_P(ShadowlessSpriteDrawer, BlockRunPixelsByLevelByteAndPath) {
  for (int i = 0; i < 4; ++i) set_colour(0, 15, 0x10 + 2 * i, static_cast<uint16_t>(0x0100 + i));
  // In the marks case 0x1f has bit 4 and is drawn only on the cut path, 0x2f has bit 5 and is
  // drawn on neither, 0x3e has both bits and is also left out, and 0x0e has none and is drawn on
  // both.
  struct Case {
    const char* what;
    std::array<uint8_t, 4> levels;
    std::array<bool, 4> uncutDrawn;
    std::array<bool, 4> cutDrawn;
  } cases[] = {
      {"levels", {15, 14, 13, 0}, {true, true, false, false}, {true, true, false, false}},
      {"marks", {0x1f, 0x2f, 0x3e, 0x0e}, {false, false, false, true}, {true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A skip of 2 in front: cut at the left by 1, the block stays whole.
    const std::vector<uint8_t> sprite = SpriteBuilder(6, 1).skip(2).block(c.levels, {0x10, 0x12, 0x14, 0x16}).bytes();
    for (bool cut : {false, true}) {
      SCOPED_TRACE(cut ? "clipped-row path" : "unclipped rows");
      FramedTarget t(12, 2);
      t.install();
      t.fill(kBackground);
      // Uncut, the block covers columns 5 to 8. At x = -1 the cut takes one column of the skip,
      // and the block covers columns 1 to 4.
      const int x = cut ? -1 : 3;
      draw_shadowless(x, 0, sprite);
      for (int i = 0; i < 4; ++i) {
        const bool want = cut ? c.cutDrawn[static_cast<size_t>(i)] : c.uncutDrawn[static_cast<size_t>(i)];
        EXPECT_EQ(t.at(x + 2 + i, 0), want ? 0x0100 + i : kBackground) << "pixel " << i;
      }
    }
  }
}

TEST_P(ShadowlessSpriteDrawer, QuarterBlendDrawsOnlyOpaqueRuns) {
  // Bank 4, sprite slice 9.
  set_colour(4, 9, 0x21, 0x2468);
  for (int i = 0; i < 4; ++i) set_colour(4, 9, 0x40 + 2 * i, static_cast<uint16_t>(0x0300 + i));
  // The outcomes follow the two bits of 0x0c in the third byte: 0xfc has both and is drawn, while
  // 0x04 or 0x08 alone is not enough.
  struct Case {
    const char* what;
    std::vector<uint8_t> run;
    bool drawn;
  } cases[] = {
      {"fill 0x0c", {9, 0x21, 0x0c}, true},           {"fill 0xfc", {9, 0x21, 0xfc}, true},
      {"fill 0x01", {9, 0x21, 0x01}, false},          {"fill 0x04", {9, 0x21, 0x04}, false},
      {"fill 0x08", {9, 0x21, 0x08}, false},          {"fill 0x10", {9, 0x21, 0x10}, false},
      {"third byte 0 skips", {9, 0x21, 0x00}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget t(16, 2);
    t.install();
    t.fill(kBackground);
    // The run, then an opaque literal of selector 0x3f and count 4: four colour bytes.
    draw_quarter_blend(1, 0,
                       SpriteBuilder(13, 1, 0, 0, 4, 0x89).raw(c.run).literal(0x3f, {0x40, 0x42, 0x44, 0x46}).bytes());
    // The run covers columns 1 to 9 and the literal 10 to 13, so columns 0 and 14 are the
    // neighbours that must stay clean. The literal is expected in every case, which shows that a
    // run left out still advances by its nine columns.
    for (int x = 1; x < 10; ++x) EXPECT_EQ(t.at(x, 0), c.drawn ? 0x2468 : kBackground) << x;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.at(10 + i, 0), 0x0300 + i);
    EXPECT_EQ(t.at(0, 0), kBackground);
    EXPECT_EQ(t.at(14, 0), kBackground);
  }
}

TEST_P(ShadowlessSpriteDrawer, QuarterBlendLiteralsLeftOutOrCopiedInBothPaths) {
  for (int i = 0; i < 8; ++i) set_colour(4, 2, 0x40 + 2 * i, static_cast<uint16_t>(0x0500 + i));
  // Translucent literals, then an opaque literal of 0x3f and count 4, then an opaque literal of 5.
  const std::vector<uint8_t> sprite = SpriteBuilder(17, 1, 0, 0, 4, 0x82)
                                          .literal(0x00, {0x40, 0x42, 0x44, 0x46})
                                          .literal(0x04, {0x40, 0x42})
                                          .literal(0x08, {0x40, 0x42})
                                          .literal(0x3f, {0x40, 0x42, 0x44, 0x46})
                                          .literal(0x0f, {0x48, 0x4a, 0x4c, 0x4e, 0x41})
                                          .bytes();
  const uint16_t odd = colour(4, 2, 0x41);
  // One entry per sprite column: 4 + 2 + 2 translucent pixels, then 4 and 5 opaque ones, 17 in
  // all.
  const uint16_t want[17] = {kBackground, kBackground, kBackground, kBackground, kBackground, kBackground,
                             kBackground, kBackground, 0x0500,      0x0501,      0x0502,      0x0503,
                             0x0504,      0x0505,      0x0506,      0x0507,      odd};
  // At 0 the sprite fits. At -9 the cut falls inside the 0x3f literal, so its second pixel,
  // 0x0501, comes first; at -12 it falls exactly on the start of the last literal. At 3 the last
  // two columns are lost on the right.
  for (int x : {0, -9, -12, 3}) {
    SCOPED_TRACE(x);
    FramedTarget t(18, 1);
    t.install();
    t.fill(kBackground);
    draw_quarter_blend(x, 0, sprite);
    for (int col = 0; col < 17; ++col) {
      if (x + col < 0 || x + col >= 18) continue;
      EXPECT_EQ(t.at(x + col, 0), want[col]) << "column " << col;
    }
  }
}

// Row B draws type 2 sprites alike in both halves, whatever the parameter and RF_MMX.
TEST_P(ShadowlessSpriteDrawer, QuarterBlendThroughRowBIgnoresRasterHalfAndParameter) {
  const std::vector<uint8_t> bytes = SpriteBuilder(10, 1, 0, 0, 1, 0x83)
                                         .fill(3, 0x10, 0x0c)
                                         .fill(3, 0x10, 0x04)
                                         .literal(0x0e, {0x20, 0x22, 0x24, 0x26})
                                         .bytes();
  const ExactBytes sprite(bytes);
  std::vector<uint16_t> first;
  for (uint32_t flags : {0u, RF_SECOND_HALF, RF_SECOND_HALF | RF_MMX}) {
    SCOPED_TRACE(flags);
    // The format bit has to stay in the stored flags, because the table lookup takes the format
    // from them; only the other bits vary between passes.
    renderFlags.store((is565() ? RF_565 : 0u) | flags);
    FramedTarget t(12, 1);
    t.install();
    sprite_drawer(SDT_ROW_SHADOWLESS, *sprite.sprite())(1, 0, sprite.sprite(), flags * 77);
    // The first pass becomes the reference for the later ones. The target is not filled, so the
    // comparison also relies on every new FramedTarget starting with the same contents.
    if (first.empty()) {
      first = t.all();
      EXPECT_EQ(t.at(1, 0), colour(1, 3, 0x10));
      EXPECT_EQ(t.at(7, 0), colour(1, 3, 0x20));
    } else {
      EXPECT_EQ(t.all(), first);
    }
  }
}

// Bool() runs each test above once with false and once with true; without an instantiation, gtest
// would run none of them.
INSTANTIATE_TEST_SUITE_P(Formats, ShadowlessSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest

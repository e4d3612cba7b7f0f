/*
 * Checks that draw_raster_solid_sprite puts the opaque runs of a sprite on the target in their
 * slice's colour and leaves the other pixels as they were. The first test spells out the expected
 * pixels of a one-row sprite, drawn whole and then cut at the left edge. The second looks the
 * drawer up in the draw table for rows B to D with RF_SECOND_HALF set, and compares each picture
 * with that of the first case.
 */
#include "render/blit/raster_solid_sprite_drawer.h"

#include <gtest/gtest.h>

#include "blit_fixture.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"

namespace blittest {

using testdata::SpriteBuilder;

namespace {

constexpr uint16_t kBackground = 0x2345;

using RasterSolidSpriteDrawer = BlitTest;

// A fill is judged by its selector (16 is drawn here), a literal is drawn when its selector is
// below 48, and a block pixel when the low four bits of its level byte are 14 or 15.
TEST_P(RasterSolidSpriteDrawer, DrawsSolidRunsInTheirSlicesAndLeavesTheRest) {
  set_colour(6, 16, 0x10, 0x1616);
  set_colour(6, 20, 0x10, 0x2020);
  set_colour(6, 8, 0x10, 0x0808);
  set_colour(6, 15, 0x10, 0x1515);
  const std::vector<uint8_t> sprite = SpriteBuilder(40, 1, 0, 0, 6)
                                          .fill(2, 0x10, 16)                                      // 0..1 drawn
                                          .fill(2, 0x10, 14)                                      // 2..3 left
                                          .fill(2, 0x10, 7)                                       // 4..5 left
                                          .fill(2, 0x10, 32)                                      // 6..7 left
                                          .fill(2, 0x10, 63)                                      // 8..9 left
                                          .literal(20, {0x10})                                    // 10 slice 20
                                          .literal(40, {0x10})                                    // 11 slice 8
                                          .literal(7, {0x10})                                     // 12 slice 7
                                          .literal(50, {0x10, 0x10})                              // 13..14 left
                                          .block({0, 13, 14, 15}, {0x10, 0x10, 0x10, 0x10})       // 15..18
                                          .block({30, 47, 0x10, 0xf0}, {0x10, 0x10, 0x10, 0x10})  // 19..22
                                          .skip(17)
                                          .bytes();
  const uint16_t k = kBackground;
  // Literal 40 takes slice 40 & 31 = 8. Block levels 30 and 47 are 0x1e and 0x2f, with low bits 14
  // and 15, so columns 19 and 20 are drawn; 0x10 and 0xf0 have low bits 0 and stay background.
  const uint16_t want[23] = {
      0x1616, 0x1616, k, k, k,      k,      k,      k,      k, k, 0x2020, 0x0808, colour(6, 7, 0x10),
      k,      k,      k, k, 0x1515, 0x1515, 0x1515, 0x1515, k, k};
  // At x = -3 the sprite crosses the left edge: columns 0 to 2 fall outside, and the check starts
  // at column 3, which lands on target column 0.
  for (int x : {0, -3}) {
    SCOPED_TRACE(x);
    FramedTarget t(44, 1);
    t.install();
    t.fill(kBackground);
    draw_raster_solid_sprite(x, 0, ExactBytes(sprite).sprite(), 0);
    for (int col = x < 0 ? -x : 0; col < 23; ++col) EXPECT_EQ(t.at(x + col, 0), want[col]) << "column " << col;
  }
}

// Row C's raster half reads no ground picture and row D's no level threshold: the same pixels in
// every case.
TEST_P(RasterSolidSpriteDrawer, RowsBToDGiveOnePictureInTheRasterHalf) {
  const std::vector<uint8_t> bytes = SpriteBuilder(12, 2, 0, 0, 9)
                                         .row()
                                         .fill(5, 0x22, 15)
                                         .literal(3, {0x02, 0x04, 0x06, 0x08, 0x0a, 0x0c, 0x0e})
                                         .row()
                                         .fill(4, 0x22, 24)
                                         .block({15, 2, 14, 9}, {0x30, 0x32, 0x34, 0x36})
                                         .literal(33, {0x40, 0x42, 0x44, 0x46})
                                         .bytes();
  const ExactBytes sprite(bytes);
  // Set before the lookups below, which expect the drawer of the raster half.
  renderFlags.fetch_or(RF_SECOND_HALF);
  std::vector<uint16_t> ground(20 * 20, 0x7777);
  struct Case {
    const char* what;
    int row;
    uint8_t* groundBuffer;
    uint32_t param;
  } cases[] = {
      {"row B", SDT_ROW_SHADOWLESS, nullptr, 0},
      {"row C with a ground picture", SDT_ROW_SHADOW_LAYER, reinterpret_cast<uint8_t*>(ground.data()), 0},
      {"row C without one", SDT_ROW_SHADOW_LAYER, nullptr, 0},
      {"row D, threshold 0", SDT_ROW_LEVEL, nullptr, 0},
      {"row D, threshold 12", SDT_ROW_LEVEL, nullptr, 12},
  };
  std::vector<uint16_t> first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramedTarget t(20, 4);
    t.install();
    renderTarget.groundBuffer = c.groundBuffer;
    // Pins the table entry itself, so a row that led to another drawer with the same picture would
    // still fail.
    ASSERT_EQ(sprite_drawer(c.row, *sprite.sprite()), &draw_raster_solid_sprite);
    sprite_drawer(c.row, *sprite.sprite())(3, 1, sprite.sprite(), c.param);
    // The first case is the yardstick for the later ones. Its pixel check shows that something was
    // drawn, since five blank pictures would be equal too.
    if (first.empty()) {
      first = t.all();
      EXPECT_EQ(t.at(3, 1), colour(9, 15, 0x22));
    } else {
      EXPECT_EQ(t.all(), first);
    }
  }
}

// Bool() runs each test twice, once for each pixel format.
INSTANTIATE_TEST_SUITE_P(Formats, RasterSolidSpriteDrawer, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest

// The light map's writers: placement, saturation, clipping, scaling and the splat lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "battle/troops/map_tables.h"
#include "gfx3d/light_map.h"
#include "gfx3d/reset.h"
#include "platform/sys/crt_rand.h"
#include "support/testsupport.h"

namespace {

class LightMapTest : public ::testing::Test {
 protected:
  LightMapTest() { lightMap = lightBuffer; }
  ~LightMapTest() override {
    mapWidth = savedWidth;
    mapHeight = savedHeight;
  }
  static uint8_t cell(int col, int row) { return lightBuffer[row * kLightMapSide + col]; }
  static long total() { return std::accumulate(std::begin(lightBuffer), std::end(lightBuffer), 0L); }
  // Light bitmap `index` of w x h bytes of one value.
  void sprite(int index, int w, int h, uint8_t value) {
    auto& bytes = sprites.emplace_back(static_cast<size_t>(w) * h, value);
    lightSprites[index] = bytes.data();
  }

  gh2test::ResetState state{reset_gfx3d_state};
  std::vector<std::vector<uint8_t>> sprites;
  int savedWidth = mapWidth, savedHeight = mapHeight;
};

TEST_F(LightMapTest, SpritesLandAtTheirCellsAndSaturate) {
  struct Case {
    const char* what;
    uint8_t before, source;
    bool subtract;
    uint8_t after;
  };
  const Case cases[] = {
      {"a plain add", 100, 20, false, 120},
      {"an add past white", 250, 10, false, 255},
      {"a plain subtract", 100, 20, true, 80},
      {"a subtract past black", 5, 10, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(lightBuffer, c.before, sizeof lightBuffer);
    sprite(0, 2, 2, c.source);
    // Both forms put the 2 x 2 bitmap's corner at cell (10, 10), each from its own screen point.
    if (c.subtract)
      subtract_light_sprite(56, 90, 0, 0, 2, 2, 0);
    else
      add_light_sprite(120, 42, 0, 0, 2, 2, 0);
    for (int row = 9; row <= 12; ++row)
      for (int col = 9; col <= 12; ++col) {
        const bool covered = row >= 10 && row <= 11 && col >= 10 && col <= 11;
        EXPECT_EQ(cell(col, row), covered ? c.after : c.before) << col << ", " << row;
      }
  }
}

TEST_F(LightMapTest, SpritesAreClippedAtTheEdgesNotWrapped) {
  sprite(0, 4, 1, 7);
  // Cell column = x / 8 - 6 for a 4-wide bitmap; row = y / 6 + 4 for a 1-high one.
  add_light_sprite((127 + 6) * 8, (5 - 4) * 6, 0, 0, 4, 1, 0);  // reaches from column 127 past the edge
  EXPECT_EQ(cell(127, 5), 7);
  EXPECT_EQ(cell(0, 6), 0);
  EXPECT_EQ(total(), 7);
  add_light_sprite((-3 + 6) * 8, (20 - 4) * 6, 0, 0, 4, 1, 0);  // only its last byte lies on column 0
  EXPECT_EQ(cell(0, 20), 7);
  EXPECT_EQ(cell(127, 19), 0);
  EXPECT_EQ(total(), 14);
  add_light_sprite((128 + 6) * 8, 10 * 6, 0, 0, 4, 1, 0);  // wholly right of the map
  add_light_sprite(10 * 8, (-1 - 4) * 6, 0, 0, 4, 1, 0);   // wholly above it
  EXPECT_EQ(total(), 14);
}

TEST_F(LightMapTest, AnIndexOutsideTheTableOrAnEmptyEntryAddsNothing) {
  sprite(0, 2, 2, 9);
  for (int index : {-1, 1, 23, 24, 100}) {
    SCOPED_TRACE(index);
    add_light_sprite(120, 42, 0, 0, 2, 2, index);
    subtract_light_sprite(56, 90, 0, 0, 2, 2, index);
    EXPECT_EQ(currentLightSprite, nullptr);
  }
  EXPECT_EQ(total(), 0);
}

TEST_F(LightMapTest, ABitmapByAddressIsPlacedByItsHotSpot) {
  // Hot spot (3, 5) in front of a 2 x 1 bitmap: the corner goes to (x / 8 − 5, y / 6 − 17).
  const uint8_t data[] = {3, 0, 5, 0, 40, 50};
  add_light_sprite(20 * 8, 30 * 6, 0, 0, 2, 1, data + 4);
  EXPECT_EQ(cell(15, 13), 40);
  EXPECT_EQ(cell(16, 13), 50);
  EXPECT_EQ(total(), 90);
  EXPECT_EQ(currentLightSprite, data + 4);
  add_light_sprite(0, 0, 0, 0, 2, 1, static_cast<const uint8_t*>(nullptr));
  EXPECT_EQ(total(), 90);
}

TEST_F(LightMapTest, NothingIsWrittenWithoutAMap) {
  sprite(0, 2, 2, 9);
  lightMap = nullptr;
  add_light_sprite(120, 42, 0, 0, 2, 2, 0);
  select_light_sprite(0);
  add_light_block(0, 0, 0, 0, 2, 2);
  const uint8_t bitmap[4] = {1, 2, 3, 4};
  add_light_bitmap(2, 2, bitmap, 256, 80, 60);
  EXPECT_EQ(total(), 0);
}

TEST_F(LightMapTest, BitmapsAreScaledByNearestNeighbour) {
  uint8_t bitmap[16];
  for (int i = 0; i < 16; ++i) bitmap[i] = static_cast<uint8_t>(i + 1);  // 4 x 4, row after row
  // One to one, centred on cell (10, 10).
  add_light_bitmap(4, 4, bitmap, 256, 80, 60);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(cell(8 + x, 8 + y), bitmap[y * 4 + x]);
  EXPECT_EQ(total(), 136);
  // Half size: every second row and column from the first.
  std::memset(lightBuffer, 0, sizeof lightBuffer);
  add_light_bitmap(4, 4, bitmap, 128, 80, 60);
  EXPECT_EQ(cell(9, 9), 1);
  EXPECT_EQ(cell(10, 9), 3);
  EXPECT_EQ(cell(9, 10), 9);
  EXPECT_EQ(cell(10, 10), 11);
  EXPECT_EQ(total(), 24);
  // Below 256 / width the scaled width is 0.
  std::memset(lightBuffer, 0, sizeof lightBuffer);
  add_light_bitmap(4, 4, bitmap, 63, 80, 60);
  EXPECT_EQ(total(), 0);
}

TEST_F(LightMapTest, ABitmapOverTheEdgeAddsOnlyItsCellsOnTheMap) {
  uint8_t bitmap[16];
  for (int i = 0; i < 16; ++i) bitmap[i] = static_cast<uint8_t>(i + 1);
  // Left edge at column −2, top at row 126: two columns and two rows lie on the map.
  add_light_bitmap(4, 4, bitmap, 256, 0, 128 * 6);
  EXPECT_EQ(cell(0, 126), 3);
  EXPECT_EQ(cell(1, 127), 8);
  EXPECT_EQ(cell(127, 125), 0);
  EXPECT_EQ(total(), 3 + 4 + 7 + 8);
  // Wholly off the map.
  add_light_bitmap(4, 4, bitmap, 256, 140 * 8, 60);
  EXPECT_EQ(total(), 22);
}

TEST_F(LightMapTest, OneToOneBitmapsAddCellByCellAndSaturateAtEveryEdge) {
  // 5 x 3 with values that overflow a map of 100s; anchors put the bitmap over each edge and corner.
  constexpr int w = 5, h = 3;
  uint8_t bitmap[w * h];
  for (int i = 0; i < w * h; ++i) bitmap[i] = static_cast<uint8_t>(i * 17);
  const struct {
    int x, y;
  } anchors[] = {{80, 60}, {0, 0}, {127 * 8, 0}, {0, 127 * 6}, {127 * 8, 127 * 6}, {126 * 8, 64 * 6}, {8, 6}};
  for (const auto& a : anchors) {
    SCOPED_TRACE(::testing::Message() << "at " << a.x << ", " << a.y);
    std::memset(lightBuffer, 100, sizeof lightBuffer);
    add_light_bitmap(w, h, bitmap, 256, a.x, a.y);
    const int left = a.x / 8 - w / 2, top = a.y / 6 - h / 2;
    for (int row = 0; row < kLightMapSide; ++row)
      for (int col = 0; col < kLightMapSide; ++col) {
        const int sx = col - left, sy = row - top;
        const int add = sx >= 0 && sx < w && sy >= 0 && sy < h ? bitmap[sy * w + sx] : 0;
        ASSERT_EQ(cell(col, row), std::min(255, 100 + add)) << "cell " << col << ", " << row;
      }
  }
}

TEST_F(LightMapTest, BlocksCopyFromTheSelectedBitmapInRowsOf64) {
  std::vector<uint8_t> source(64 * 4, 0);
  source[2 * 64 + 5] = 30;
  source[3 * 64 + 6] = 40;
  lightSprites[3] = source.data();
  select_light_sprite(3);
  add_light_block(100, 50, 5, 2, 2, 2);
  EXPECT_EQ(cell(100, 50), 30);
  EXPECT_EQ(cell(101, 51), 40);
  EXPECT_EQ(total(), 70);
}

TEST_F(LightMapTest, TexelWritesFillOneChannelOfTheirCells) {
  sprite(2, 1, 1, 0xB7);
  struct Case {
    int channel;
    uint16_t keep, expected;
  };
  const Case cases[] = {{1, 0xFF0F, 0x12B4}, {2, 0xF0FF, 0x1B34}, {0, 0xFFF0, 0x123B}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    std::vector<uint8_t> texels(128 * 300, 0);
    for (size_t i = 0; i < texels.size(); i += 2) texels[i] = 0x34, texels[i + 1] = 0x12;
    // Placed like a subtraction: cell (x / 8 + 4, y / 6 − 4) for a 1 x 1 bitmap.
    write_light_sprite_texels(6 * 8, 9 * 6, 0, 0, 1, 1, 2, texels.data(), 300, c.keep, c.channel);
    uint16_t t;
    std::memcpy(&t, texels.data() + 5 * 300 + 10 * 2, 2);
    EXPECT_EQ(t, c.expected);
  }
}

// Splat lines: every splat is bitmap 14, 32 x 32 bytes of 1, so the map's sum counts the splats
// (all land wholly on the map here).
class LightLineTest : public LightMapTest {
 protected:
  LightLineTest() {
    sprite(kSplatSprite, 32, 32, 1);
    plat::srand(7);
  }
  static long splats() { return total() / (32 * 32); }
};

TEST_F(LightLineTest, AScreenLineSplatsEvery16StepsAndThriceAtItsEnd) {
  add_light_line(400, 300, 440, 300);  // 41 steps: splats after 16 and 32
  EXPECT_EQ(splats(), 5);
  std::memset(lightBuffer, 0, sizeof lightBuffer);
  add_light_line(500, 400, 500, 400);
  EXPECT_EQ(splats(), 3);
}

TEST_F(LightLineTest, AHexLineSplatsOnceOnEveryUnseenCellItEnters) {
  mapWidth = 8;
  mapHeight = 4;
  std::vector<uint8_t> seen(8 * 4, 0);
  seen[2] = seen[4] = 1;
  // Row 0 from column 0 to column 5: enters columns 1..5, of which 2 and 4 are seen.
  add_light_hex_line(0, 0, 5 * 42, 0, -400, -300, seen.data());
  EXPECT_EQ(splats(), 3);
  // Two points of one cell.
  std::memset(lightBuffer, 0, sizeof lightBuffer);
  add_light_hex_line(10, 10, 30, 20, -400, -300, seen.data());
  EXPECT_EQ(splats(), 0);
}

TEST_F(LightLineTest, AHexLineStopsAtTheMapEdge) {
  mapWidth = 4;
  mapHeight = 2;
  std::vector<uint8_t> seen(4 * 2, 0);
  // Row 0 toward column 10: columns 1..3 lie on the map.
  add_light_hex_line(0, 0, 10 * 42, 0, -400, -300, seen.data());
  EXPECT_EQ(splats(), 3);
  // Row 1 (odd, shifted by one column): seen cells up to the last column; the next step's column
  // is past the map, which must not be read as the next row's first cell or beyond the map.
  std::memset(lightBuffer, 0, sizeof lightBuffer);
  seen = {0, 0, 0, 0, 1, 1, 1, 1};
  add_light_hex_line(0, 34, 3 * 42, 34, -400, -300, seen.data());
  EXPECT_EQ(splats(), 0);
  // Rows past the map's height end the line too.
  add_light_hex_line(0, 0, 0, 10 * 34, -400, -300, seen.data());
  EXPECT_EQ(splats(), 0);
}

}  // namespace

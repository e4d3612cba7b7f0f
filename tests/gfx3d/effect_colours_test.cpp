// The effect colour tables in both pixel formats, the defaults that their rebuild restores, and the
// polar step of the rays.
#include "gfx3d/effect_colours.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/ambient_sounds.h"
#include "effect_screen.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/ray_ring.h"
#include "gfx3d/sin_tables.h"
#include "gfx3d/sprite_quad.h"
#include "platform/d3d/d3d_types.h"

namespace {

using namespace plat::d3d;

struct FormatCase {
  const char* name;
  bool is565;
  // Packed pixels of the format at full intensity, against which the tables are compared.
  uint16_t white, yellow, red, blue;
};

class EffectColours : public ::testing::TestWithParam<FormatCase> {
 protected:
  // Built anew for each test from the format under test. The tests of this fixture call no table
  // builder, so they rely on it for the tables they read.
  gh2test::EffectScreen screen{GetParam().is565};
};

TEST_P(EffectColours, PulseTablesPeakAtTheModesWhiteAndYellow) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(pulseGrey[0], 0);
  EXPECT_EQ(pulseGrey[4], c.white);
  EXPECT_EQ(pulseRed[0], c.red);
  EXPECT_EQ(pulseRed[4], c.yellow);
  EXPECT_EQ(pulseBlue[4], c.white);
  EXPECT_EQ(pulseGreen[4], c.white);
  // The way up and the way down meet the same steps, each brighter than the one before.
  for (const uint16_t* t : {pulseRed, pulseBlue, pulseGreen, pulseGrey}) {
    // Steps 1 to 3 are paired with their mirror images around the peak at 4, and the strict
    // comparison also covers the step from 3 to 4. Step 0 is checked by value instead, since the
    // coloured tables start from a colour and not from black.
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(t[i], t[kPulseSteps - i]) << i;
      EXPECT_LT(t[i], t[i + 1]) << i;
    }
  }
  // Half of the grey is every channel's top bit dropped one place.
  EXPECT_EQ(pulseGrey[3], static_cast<uint16_t>((c.white & channelMasks[CM_HALF]) >> 1));
  EXPECT_EQ(pulseBlue[0], c.blue);
}

TEST_P(EffectColours, RampsReachFullBrightness) {
  EXPECT_EQ(channelRamp32[0], 0);
  EXPECT_EQ(channelRamp32[31], 255);
  // Entries are i * 255 / 31 cut to an integer: 16 gives 131.6 and so 131. The 64-step ramp
  // divides by 63, where 32 gives 129.5 and so 129. Rounding would fail both checks.
  EXPECT_EQ(channelRamp32[16], 131);
  EXPECT_EQ(channelRamp64[63], 255);
  EXPECT_EQ(channelRamp64[32], 129);
}

TEST_P(EffectColours, LevelRowsWhitenFromThePureChannel) {
  const FormatCase& c = GetParam();
  // Row 16 is white in every column; row 0 adds only a sixteenth of the other two channels.
  set_line_level(16, c.white);
  for (int col = 0; col < kEffectColourIndices; ++col) {
    EXPECT_EQ(levelLineStates[16][col].colour, c.white) << col;
    EXPECT_EQ(levelLineStates[16][col].loop, lineLoop) << col;  // an opaque line
    EXPECT_EQ(levelColours32[16][col], 0xFFFFFFu) << col;
  }
  EXPECT_EQ(levelLineStates[0][1].colour & c.red, c.red);
  // The 16-bit line colour already has a little of the other channels in row 0, while the 32-bit
  // colours below are still pure there.
  EXPECT_NE(levelLineStates[0][1].colour, c.red);
  // Masks out red and compares what the other two channels hold; the higher row must have more of
  // it.
  EXPECT_LT(levelLineStates[0][1].colour & ~c.red & 0xFFFF, levelLineStates[8][1].colour & ~c.red & 0xFFFF);
  // Columns are blue, red, green in that order.
  EXPECT_EQ(levelColours32[0][0], 0x0000FFu);
  EXPECT_EQ(levelColours32[0][1], 0xFF0000u);
  EXPECT_EQ(levelColours32[0][2], 0x00FF00u);
  // Half way up the 16 levels the other channels hold 255 * 8 / 16, cut to 127 or 0x7F, while the
  // column's own channel stays full.
  EXPECT_EQ(levelColours32[8][1], 0xFF7F7Fu);
}

TEST_P(EffectColours, RingTextureIsASoftRingAroundAnEmptyCentre) {
  auto at = [](int row, int col) { return ringTexture[row * kRingTextureSize + col]; };
  // Column 62 is 30 texels from the centre at (32, 32), near the outer edge, so it is lit but not
  // at the peak level of 9.
  EXPECT_EQ(at(32, 32 + 30), 6);
  EXPECT_EQ(at(32, 32), 0);
  // Every lit texel lies on the ring, the brightest level appears, and nothing outside 3..9.
  int brightest = 0;
  for (int row = 0; row < kRingTextureSize; ++row)
    for (int col = 0; col < kRingTextureSize; ++col) {
      const int level = at(row, col);
      if (level == 0) continue;
      // The outer limit of 30.5 around 32 keeps lit texels between 2 and 62 on both axes, clear of
      // the texture's border.
      const double r = std::hypot(row - 32, col - 32);
      EXPECT_TRUE(r > 21.5 && r < 30.5) << row << "," << col;
      EXPECT_TRUE(level >= 3 && level <= 9) << level;
      brightest = std::max(brightest, level);
    }
  EXPECT_EQ(brightest, 9);
  EXPECT_EQ(fillerTexture, ringTexture);
  EXPECT_EQ(fillerTextureWidth, 64);
}

// The name of each case becomes the test's suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, EffectColours,
                         ::testing::Values(FormatCase{"rgb565", true, 0xFFFF, 0xFFE0, 0xF800, 0x001F},
                                           FormatCase{"rgb555", false, 0x7FFF, 0x7FE0, 0x7C00, 0x001F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EffectColourDefaults, RebuildRestoresTheSpriteQuadStateAndSilencesTheAmbientRows) {
  gh2test::EffectScreen screen{true};
  // Everything is first moved away from its default, so that a value found correct afterwards was
  // written by the rebuild and not just left over.
  spriteQuadState.angleX = spriteQuadState.angleY = spriteQuadState.angleZ = 1.5f;
  spriteQuadState.pairCount = 5;
  spriteQuadState.scale = 12;
  spriteQuadState.uv = nullptr;
  ambientRows[3].handle = 7;
  ambientLevels[2] = 40;
  // Marks the sine tables as unbuilt before the rebuild; the last check then shows that
  // init_effect_colours fills them itself.
  reset_sin_tables();
  init_effect_colours();
  EXPECT_EQ(spriteQuadState.angleX, 0);
  EXPECT_EQ(spriteQuadState.angleZ, 0);
  EXPECT_EQ(spriteQuadState.scale, 12);  // left to the caller
  EXPECT_EQ(spriteQuadState.uv, &spriteQuad.uv[0][0]);
  // An ASSERT, because the lines after it index the three pairs.
  ASSERT_EQ(spriteQuadState.pairCount, 3);
  EXPECT_EQ(spriteQuadState.pairs[0].state, D3DRENDERSTATE_ALPHABLENDENABLE);
  EXPECT_EQ(spriteQuadState.pairs[1].value, D3DBLEND_ONE);
  EXPECT_EQ(spriteQuadState.pairs[2].state, D3DRENDERSTATE_DESTBLEND);
  EXPECT_EQ(ambientRows[3].handle, AMBIENT_NO_HANDLE);
  EXPECT_EQ(ambientLevels[2], 0);
  EXPECT_NE(cosTable[0], kSinTablesUnbuilt);
}

struct PolarCase {
  const char* what;
  // Passed in this order to polar_offset. The length is t * b / c + d and the angle in degrees t *
  // e / f + g, with a divisor of 0 leaving the division out.
  int32_t t, b, c, d, e, f, g;
  int16_t dx, dy;
  float angle;  // degrees, before the half turn is added
};

TEST(PolarOffset, GivesTheOffsetOfOneRay) {
  // Traced: 30 * 100 / 15 - 5 is 195 along x, and 29 / 15 is cut to 1. An angle of 2 * 90 / 2 = 90
  // puts a length of 40 on dy, and 270 puts it on -dy. A length of 70000 keeps its low 16 bits,
  // 70000 - 65536 = 4464.
  const PolarCase cases[] = {
      {"length divisor 0 multiplies", 3, 5, 0, 10, 0, 1, 0, 25, 0, 0},
      {"length divided", 30, 100, 15, -5, 0, 1, 0, 195, 0, 0},
      {"integer division truncates", 1, 29, 15, 0, 0, 1, 0, 1, 0, 0},
      {"angle divisor 0 multiplies", 2, 1, 1, 0, 90, 0, 0, -2, 0, 180},
      {"angle divided", 2, 0, 1, 40, 90, 2, 0, 0, 40, 90},
      {"angle base", 0, 0, 1, 40, 5, 1, 270, 0, -40, 270},
      {"offsets kept as 16 bits", 1, 70000, 0, 0, 0, 1, 0, 4464, 0, 0},
  };
  for (const PolarCase& c : cases) {
    // No case expects 99, so an output that was never written fails its check.
    int16_t dx = 99, dy = 99;
    float angle = 0;
    const int16_t r = polar_offset(&dx, &dy, &angle, c.t, c.b, c.c, c.d, c.e, c.f, c.g);
    EXPECT_EQ(dx, c.dx) << c.what;
    EXPECT_EQ(dy, c.dy) << c.what;
    EXPECT_EQ(r, dy) << c.what;
    // The angle comes back in radians with a half turn added, while dx and dy use it without. The
    // constant must stay 3.1415: at 270 degrees a full-precision pi differs by about 0.0002, more
    // than the tolerance.
    EXPECT_NEAR(angle, (c.angle + 180) * 3.1415f / 180, 1e-4) << c.what;
  }
}

}  // namespace

// The effect textures of the demo data set: glows, sparks, flakes and the like fall off softly
// from their centre to nothing at their rim, so that effects drawn with them show no square edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "demodata/effect_art.h"

namespace {

using demodata::kTextureSize;

// Alpha of the texel at (col, row) of the picture, row 0 at its top.
int alpha_at(const testdata::TestTga& t, int col, int row) {
  const uint32_t p = t.pixels[static_cast<size_t>(kTextureSize - 1 - row) * kTextureSize + col];
  return static_cast<int>(p >> 24);
}

TEST(EffectTextures, GlowsFallOffFromTheirCentreToNothingAtTheRim) {
  for (const char* name : {"ef38_t.tga", "gold.tga", "scheibe.tga", "spark.tga", "Schnee1.tga", "Stars.tga"}) {
    SCOPED_TRACE(name);
    const testdata::TestTga t = demodata::effect_texture(name);
    ASSERT_EQ(t.pixels.size(), static_cast<size_t>(kTextureSize) * kTextureSize);
    const int c = kTextureSize / 2;
    EXPECT_GE(alpha_at(t, c, c), 200) << "the centre is bright";
    for (int corner : {0, kTextureSize - 1}) {
      EXPECT_EQ(alpha_at(t, corner, corner), 0);
      EXPECT_EQ(alpha_at(t, corner, kTextureSize - 1 - corner), 0);
    }
    // Along a diagonal, away from the rays of a star, the alpha never grows outwards.
    for (int d = 1; d < c; ++d) EXPECT_LE(alpha_at(t, c + d, c + d), alpha_at(t, c + d - 1, c + d - 1)) << d;
  }
}

TEST(EffectTextures, AFlameIsWiderAtItsFootThanAtItsTip) {
  const testdata::TestTga t = demodata::effect_texture("fire_01.tga");
  const auto width = [&t](int row) {
    int n = 0;
    for (int col = 0; col < kTextureSize; ++col) n += alpha_at(t, col, row) > 0;
    return n;
  };
  EXPECT_GT(width(kTextureSize - 3), width(3));
  EXPECT_GT(width(3), 0);
}

// The battle's clock-and-compass widget draws these four as flat quads in the top corners: each is
// see-through where the view behind or the turning disc must show.
TEST(EffectTextures, TheClockAndCompassShowTheirShapesNotSquares) {
  constexpr int kEnd = kTextureSize - 1, kMid = kTextureSize / 2;
  const struct {
    const char* name;
    int col, row;
    bool opaque;
  } cases[] = {
      {"nswo.tga", 0, 0, false},
      {"nswo.tga", kEnd, kEnd, false},
      {"nswo.tga", kMid, kMid, true},
      {"nswo.tga", kMid, 4, true},
      {"pfeil.tga", kMid, 6, true},
      {"pfeil.tga", 2, kMid, false},
      {"pfeil.tga", kEnd, 0, false},
      {"rahmen_tex.tga", 2, 2, true},
      {"rahmen_tex.tga", kMid, 8, false},
      {"rahmen_tex.tga", kMid, kEnd, false},
      {"scheibe.tga", 0, 0, false},
      {"scheibe.tga", kMid, 6, true},
      {"scheibe.tga", kMid, kEnd - 6, true},
  };
  for (const auto& c : cases) {
    const testdata::TestTga t = demodata::effect_texture(c.name);
    EXPECT_EQ(alpha_at(t, c.col, c.row) == 255, c.opaque) << c.name << " at " << c.col << "," << c.row;
    EXPECT_TRUE(alpha_at(t, c.col, c.row) == 0 || alpha_at(t, c.col, c.row) == 255) << c.name;
  }
  // The disc: day above, night below.
  const testdata::TestTga disc = demodata::effect_texture("scheibe.tga");
  const auto blue = [&disc](int row) { return disc.pixels[static_cast<size_t>(kEnd - row) * kTextureSize + 4] & 0xFF; };
  const auto green = [&disc](int row) {
    return (disc.pixels[static_cast<size_t>(kEnd - row) * kTextureSize + 4] >> 8) & 0xFF;
  };
  EXPECT_GT(green(kMid - 4), green(kMid + 4) + 60);
  EXPECT_GT(blue(kMid - 4), 150u);
}

}  // namespace

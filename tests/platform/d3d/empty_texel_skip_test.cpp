// Long rows over textures that are mostly empty (zero colour or zero alpha, or faint enough that the
// primitive's colour and the target's precision turn them into zero) through the vector span
// shaders against the scalar reference: the steps that sample only empty texels are left out, and
// the pixels and depths must still be the reference's, whatever the blend, target format, stage
// sources, modulating colour, depth test and write, and wherever the few non-empty texels sit (at a
// block edge, as the bilinear neighbour across one, across the wrap). The texture's extents of
// non-empty texels a row, and of each channel's levels, follow its texels through lock and unlock
// and through the colour key.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"
#include "platform/d3d/texture.h"
#include "span_compare.h"

namespace empty_texel_skip_test {

using namespace plat::d3d;

namespace {

constexpr int kFrameW = 700, kRows = 6;

// Mostly empty textures: every texel zero but the ones the pattern names.
struct SparseTexture {
  const char* name;
  int width, height;
  enum Pattern { OneTexel, Glow, DimGlow, ColourOnly, AlphaOnly, Empty } pattern;
  int x, y;  // OneTexel: the non-empty texel
};
const SparseTexture kTextures[] = {
    {"one texel starting a block", 32, 32, SparseTexture::OneTexel, 4, 8},
    {"one texel ending a block", 32, 32, SparseTexture::OneTexel, 7, 11},
    {"one texel in the last column and row (the wrap's neighbour)", 32, 16, SparseTexture::OneTexel, 31, 15},
    {"one texel in the first column and row", 64, 64, SparseTexture::OneTexel, 0, 0},
    {"one texel of a narrow texture", 2, 8, SparseTexture::OneTexel, 1, 5},
    {"a glow fading to zero", 64, 64, SparseTexture::Glow, 0, 0},
    {"a dim glow whose faint rim a dark colour turns into zero", 64, 64, SparseTexture::DimGlow, 0, 0},
    {"colour on zero alpha", 32, 32, SparseTexture::ColourOnly, 0, 0},
    {"alpha on zero colour", 32, 32, SparseTexture::AlphaOnly, 0, 0},
    {"all empty", 16, 16, SparseTexture::Empty, 0, 0},
};

void fill(const SparseTexture& k, std::mt19937& rng, std::vector<uint32_t>& texels) {
  texels.assign(static_cast<size_t>(k.width) * static_cast<size_t>(k.height), 0);
  for (int y = 0; y < k.height; ++y)
    for (int x = 0; x < k.width; ++x) {
      uint32_t& t = texels[static_cast<size_t>(y) * static_cast<size_t>(k.width) + static_cast<size_t>(x)];
      switch (k.pattern) {
        case SparseTexture::OneTexel: t = x == k.x && y == k.y ? static_cast<uint32_t>(rng()) | 0x01010101u : 0; break;
        case SparseTexture::Glow: {
          const double r = std::hypot(x - 31.5, y - 31.5);
          const auto level = static_cast<uint32_t>(r < 20 ? 255 * (1 - r / 20) : 0);
          t = level << 24 | level << 16 | level << 8 | level;
          break;
        }
        case SparseTexture::DimGlow: {
          // Each channel its own strength, the rim's texels a few steps above zero.
          const double r = std::hypot(x - 31.5, y - 31.5), fade = r < 24 ? 1 - r / 24 : 0;
          const auto channel = [&](double top) { return static_cast<uint32_t>(top * fade * fade); };
          t = 0xFF000000u | channel(90) << 16 | channel(40) << 8 | channel(160);
          break;
        }
        case SparseTexture::ColourOnly: t = (x + y) % 9 == 0 ? static_cast<uint32_t>(rng()) & 0xFFFFFF : 0; break;
        case SparseTexture::AlphaOnly: t = (x * y) % 7 == 3 ? static_cast<uint32_t>(rng()) & 0xFF000000u : 0; break;
        case SparseTexture::Empty: break;
      }
    }
}

// Texture runs along and across the rows.
struct Steps {
  const char* name;
  double du, dv, uDown, vDown;  // texels a pixel along the row and a row down
};
const Steps kSteps[] = {
    {"1:1 along u", 1, 0, 0, 1},
    {"magnified along u", 0.19, 0, 0.02, 0.19},
    {"mirrored along u", -0.43, 0, 0.3, 0.43},
    {"shrunk along u", 2.9, 0, 0, 2.9},
    {"rotated", 0.4, 0.3, -0.3, 0.4},
    {"magnified and rotated, as a glow strip", 0.1, -0.07, 0.07, 0.1},
    {"rotated and mirrored", -0.35, -0.5, 0.5, -0.35},
    {"sheared steeply", 0.05, -1.6, 1.0, 0.2},
};

enum class Depth { None, TestOnly, TestAndWrite };

TEST(EmptyTexelSkip, LongRowsOverMostlyEmptyTexturesDrawAsTheScalarReference) {
  std::mt19937 rng(7802);
  auto rnd = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  const Source sources[][2] = {{Source::Texture, Source::Texture},
                               {Source::Modulate, Source::Modulate},
                               {Source::Diffuse, Source::Texture},
                               {Source::Texture, Source::Diffuse}};
  std::vector<uint32_t> texels;
  std::vector<RowExtents> extents;
  for (const SparseTexture& tex : kTextures)
    for (bool f565 : {true, false})
      for (BlendMode b : {BlendMode::Add, BlendMode::Alpha})
        for (bool bilinear : {false, true})
          for (const auto& src : sources)
            for (Depth depth : {Depth::None, Depth::TestOnly, Depth::TestAndWrite}) {
              SCOPED_TRACE(std::string(tex.name) + (f565 ? " 565" : " 555") + " blend " +
                           std::to_string(static_cast<int>(b)) + (bilinear ? " bilinear" : " point") + " sources " +
                           std::to_string(static_cast<int>(src[0])) + "/" + std::to_string(static_cast<int>(src[1])) +
                           " depth " + std::to_string(static_cast<int>(depth)));
              fill(tex, rng, texels);
              texel_row_extents(texels.data(), tex.width, tex.height, extents);
              ASSERT_FALSE(extents.empty());
              RasterState s;
              s.blend = b;
              s.colour = src[0];
              s.alpha = src[1];
              s.tex.texels = texels.data();
              s.tex.width = tex.width;
              s.tex.height = tex.height;
              s.tex.extents = extents.data();
              s.bilinear = bilinear;
              s.zTest = depth != Depth::None;
              s.zWrite = depth == Depth::TestAndWrite;
              for (const Steps& st : kSteps) {
                SCOPED_TRACE(st.name);
                {
                  const bool gouraud = rnd(2) == 0;
                  s.zFunc = 1 + rnd(8);
                  const SpanSetup ss = make_span_setup(s);
                  // Near zero as well as far from it, so that rows cross the wrap both ways.
                  const SpanPlanes p =
                      d3dtest::random_long_row_planes(gouraud, kFrameW, 22, st.du, st.dv, st.uDown, st.vDown, rnd, rng);
                  ASSERT_NO_FATAL_FAILURE(
                      d3dtest::expect_long_rows_match_scalar(sets, ss, f565, p, kFrameW, kRows, 200, rnd, rng));
                }
              }
            }
}

// The extents of colour (alpha: of alpha) of row y of a view.
std::pair<int, int> extent(const TexelView& v, int y, bool alpha) {
  const RowExtents& e = v.extents[y];
  return alpha ? std::pair<int, int>{e.alphaFirst, e.alphaLast} : std::pair<int, int>{e.colourFirst, e.colourLast};
}
const std::pair<int, int> kNone{16, -1};

void write_texel(Texture* t, int x, int y, uint16_t value) {
  TextureLock lock;
  ASSERT_EQ(t->Lock(&lock), 0);
  std::memcpy(lock.pixels + y * lock.pitch + x * 2, &value, 2);
  ASSERT_EQ(t->Unlock(), 0);
}

TEST(EmptyTexelSkip, TheRowExtentsFollowTheTexelsAndTheKey) {
  Texture* t = nullptr;
  ASSERT_EQ(create_texture(16, 12, pixel_format_of(TexFormat::Argb4444), &t), 0);
  TexelView v = t->view(false);
  ASSERT_NE(v.extents, nullptr);
  for (int y = 0; y < 12; ++y) EXPECT_TRUE(extent(v, y, false) == kNone && extent(v, y, true) == kNone);

  write_texel(t, 5, 9, 0x0F00);   // red, no alpha
  write_texel(t, 12, 9, 0x0F00);  // red, no alpha
  write_texel(t, 12, 0, 0xF000);  // alpha, black
  v = t->view(false);
  EXPECT_EQ(extent(v, 9, false), std::make_pair(5, 12));
  EXPECT_EQ(extent(v, 9, true), kNone);
  EXPECT_EQ(extent(v, 0, false), kNone);
  EXPECT_EQ(extent(v, 0, true), std::make_pair(12, 12));
  EXPECT_EQ(extent(v, 8, false), kNone);

  // Keyed texels read as transparent black, so they fall outside the extents of the keyed view alone.
  ASSERT_EQ(t->SetColorKey(0x0F00, 0x0F00), 0);
  const TexelView keyed = t->view(true);
  ASSERT_NE(keyed.extents, nullptr);
  EXPECT_EQ(extent(keyed, 9, false), kNone);
  EXPECT_EQ(extent(keyed, 0, true), std::make_pair(12, 12));
  EXPECT_EQ(extent(t->view(false), 9, false), std::make_pair(5, 12));

  write_texel(t, 5, 9, 0);
  EXPECT_EQ(extent(t->view(false), 9, false), std::make_pair(12, 12));
  release_texture(t);
}

TEST(EmptyTexelSkip, EachChannelsLevelsHoldTheTexelsAtLeastThatBright) {
  std::vector<uint32_t> texels(8, 0);
  texels[1] = 0x00110000;  // red 17: at least 2^k for k up to 4
  texels[3] = 0x00000102;  // green 1, blue 2
  texels[6] = 0x000000FF;  // blue 255
  std::vector<RowExtents> extents;
  texel_row_extents(texels.data(), 8, 1, extents);
  ASSERT_EQ(extents.size(), 1u);
  const RowExtents& e = extents[0];
  auto level = [&](int c, int k) { return std::make_pair(int{e.levelFirst[c][k]}, int{e.levelLast[c][k]}); };
  const std::pair<int, int> none{8, -1};
  EXPECT_EQ(level(0, 0), std::make_pair(1, 1));
  EXPECT_EQ(level(0, 4), std::make_pair(1, 1));
  EXPECT_EQ(level(0, 5), none);
  EXPECT_EQ(level(1, 0), std::make_pair(3, 3));
  EXPECT_EQ(level(1, 1), none);
  EXPECT_EQ(level(2, 0), std::make_pair(3, 6));
  EXPECT_EQ(level(2, 1), std::make_pair(3, 6));
  EXPECT_EQ(level(2, 2), std::make_pair(6, 6));
  EXPECT_EQ(level(2, 7), std::make_pair(6, 6));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(level(c, kExtentLevels - 1), none);
}

}  // namespace
}  // namespace empty_texel_skip_test

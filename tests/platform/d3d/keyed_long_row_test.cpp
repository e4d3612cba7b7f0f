// Long rows of colour-keyed textures through the vector span shaders against the scalar
// reference: a keyed pixel keeps its pixel and depth, whatever the blend, filter, stage sources,
// depth test and write, texture size (down to fewer texels than a vector load) and the way the
// texture runs along the rows (along u, mirrored, shrunk, rotated, sheared, magnified and turned so
// that a step reads two or three texel rows); an unkeyed texture with zero texels draws them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"
#include "span_compare.h"

namespace keyed_long_row_test {

using namespace plat::d3d;

namespace {

constexpr int kFrameW = 1200, kRows = 6;

// How a texture's texels are keyed. Keyed texels read as transparent black; some unkeyed ones
// are transparent black too, so that a zero texel alone does not tell.
struct KeyedTexture {
  const char* name;
  int width, height;
  enum Pattern { Scattered, Glow, AllKeyed, HalfKeyed, Unkeyed } pattern;
};
const KeyedTexture kTextures[] = {
    {"keys scattered among zero texels", 16, 16, KeyedTexture::Scattered},
    {"a glow on a keyed black ground", 64, 64, KeyedTexture::Glow},
    {"a long strip", 256, 4, KeyedTexture::Scattered},
    {"two texels, both keyed", 2, 1, KeyedTexture::AllKeyed},
    {"two texels, one keyed", 1, 2, KeyedTexture::HalfKeyed},
    {"no key, zero texels scattered", 32, 16, KeyedTexture::Unkeyed},
};

void fill(const KeyedTexture& k, std::mt19937& rng, std::vector<uint32_t>& texels, std::vector<uint8_t>& keyed) {
  const size_t n = static_cast<size_t>(k.width) * static_cast<size_t>(k.height);
  texels.assign(n, 0);
  keyed.assign(n, 0);
  for (int y = 0; y < k.height; ++y)
    for (int x = 0; x < k.width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(k.width) + static_cast<size_t>(x);
      bool key = false, zero = false;
      switch (k.pattern) {
        case KeyedTexture::Scattered:
          key = rng() % 4 == 0;
          zero = rng() % 6 == 0;
          break;
        case KeyedTexture::Glow: {
          const double r = std::hypot(x - 31.5, y - 31.5);
          key = r > 24;
          zero = r > 22;  // a ring of unkeyed black inside the keyed ground
          break;
        }
        case KeyedTexture::AllKeyed: key = true; break;
        case KeyedTexture::HalfKeyed: key = i == 1; break;
        case KeyedTexture::Unkeyed: zero = rng() % 4 == 0; break;
      }
      keyed[i] = key;
      texels[i] = key || zero ? 0u : static_cast<uint32_t>(rng());
    }
}

// Texture runs along and across the rows.
struct Steps {
  const char* name;
  double du, dv, uDown, vDown;  // texels a pixel along the row and a row down
};
const Steps kSteps[] = {
    {"1:1 along u", 1, 0, 0, 1},
    {"magnified along u", 0.23, 0, 0.01, 0.23},
    {"mirrored along u", -0.61, 0, 0.3, 0.61},
    {"shrunk along u", 3.7, 0, 0, 3.7},
    {"rotated", 0.4, 0.3, -0.3, 0.4},
    {"magnified and rotated", 0.12, 0.09, -0.09, 0.12},
    {"magnified, turned steeply", -0.1, 0.27, -0.27, -0.1},
    {"rotated and mirrored", -0.35, -0.5, 0.5, -0.35},
    {"sheared steeply", 0.05, -1.6, 1.0, 0.2},
};

enum class Depth { None, TestOnly, TestAndWrite };

TEST(KeyedLongRows, KeepKeyedPixelsAndDepthsAsTheScalarReference) {
  std::mt19937 rng(7801);
  auto rnd = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  const Source sources[][2] = {
      {Source::Texture, Source::Texture}, {Source::Modulate, Source::Modulate}, {Source::Diffuse, Source::Texture}};
  std::vector<uint32_t> texels;
  std::vector<uint8_t> keyed;
  for (const KeyedTexture& tex : kTextures)
    for (bool f565 : {true, false})
      for (BlendMode b : {BlendMode::Opaque, BlendMode::Add, BlendMode::Alpha})
        for (bool bilinear : {false, true})
          for (const auto& src : sources)
            for (Depth depth : {Depth::None, Depth::TestOnly, Depth::TestAndWrite}) {
              SCOPED_TRACE(std::string(tex.name) + (f565 ? " 565" : " 555") + " blend " +
                           std::to_string(static_cast<int>(b)) + (bilinear ? " bilinear" : " point") + " sources " +
                           std::to_string(static_cast<int>(src[0])) + "/" + std::to_string(static_cast<int>(src[1])) +
                           " depth " + std::to_string(static_cast<int>(depth)));
              fill(tex, rng, texels, keyed);  // exact sizes, so that the sanitizer sees a read past them
              RasterState s;
              s.blend = b;
              s.colour = src[0];
              s.alpha = src[1];
              s.tex.texels = texels.data();
              const bool key = tex.pattern != KeyedTexture::Unkeyed;
              s.tex.keyed = key ? keyed.data() : nullptr;
              s.tex.width = tex.width;
              s.tex.height = tex.height;
              s.bilinear = bilinear;
              s.colorKey = key;
              s.zTest = depth != Depth::None;
              s.zWrite = depth == Depth::TestAndWrite;
              for (const Steps& st : kSteps) {
                SCOPED_TRACE(st.name);
                for (bool gouraud : {false, true}) {
                  s.zFunc = 1 + rnd(8);  // every z function
                  const SpanSetup ss = make_span_setup(s);
                  const SpanPlanes p =
                      d3dtest::random_long_row_planes(gouraud, kFrameW, 24, st.du, st.dv, st.uDown, st.vDown, rnd, rng);
                  ASSERT_NO_FATAL_FAILURE(
                      d3dtest::expect_long_rows_match_scalar(sets, ss, f565, p, kFrameW, kRows, 400, rnd, rng));
                }
              }
            }
}

}  // namespace
}  // namespace keyed_long_row_test

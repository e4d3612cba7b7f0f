// Bilinear rows along a texture's u axis whose target rows read the same texel rows (a texture
// enlarged down the screen, u the same at a column on every row) through the vector span shaders
// against the scalar reference: triangles and quads whose rows start and end at different columns,
// enlarged or mirrored along and down, across the wrap edge, clipped, on both target formats and
// every blend, and rows that leave the shared filtering (u moving a row down, a step down of more
// than a texel, columns far to the right), among them rows that split only the texel columns they
// read, more of them row by row or others beyond them.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/raster_span.h"
#include "span_compare.h"

using namespace plat::d3d;

namespace {

// How a case draws: target format, blend, stage sources, Gouraud colours, depth test.
struct Look {
  bool rgb565;
  BlendMode blend;
  Source colour, alpha;
  bool gouraud, depth;
};
// The texture and how it runs over the target.
struct Mapping {
  int texW, texH;
  double pixelsPerTexelU, rowsPerTexelV;  // negative: mirrored
  double u, v;                            // texels at column 0 of the first row
  double uDown;                           // texels of u a row down
};
// The rows: the first row's columns, each edge's columns a row down, the clip (right exclusive).
struct Shape {
  int frameW, rows;
  int xl, xr;
  double leftStep, rightStep;
  int clipLeft, clipRight;
};
struct Case {
  const char* name;
  Look look;
  Mapping map;
  Shape shape;
};

const Case kCases[] = {
    {"full-screen alpha quad, 4x along and 3x down",
     {true, BlendMode::Alpha, Source::Modulate, Source::Modulate, false, false},
     {256, 256, 4, 3, 0, 0, 0},
     {1024, 48, 0, 1023, 0, 0, 0, 1024}},
    {"upper triangle of a quad, rows shrinking",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {256, 256, 4, 3, 0, 0, 0},
     {1024, 60, 0, 1023, 0, -13.7, 0, 1024}},
    {"lower triangle of a quad, rows growing leftwards",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {256, 256, 4, 3, 0.3, 7.1, 0},
     {1024, 60, 1000, 1023, -15.3, 0, 0, 1024}},
    {"triangle starting in a point, both edges moving",
     {false, BlendMode::Alpha, Source::Modulate, Source::Modulate, false, false},
     {64, 64, 2.5, 5, 3.2, 1.7, 0},
     {700, 70, 350, 351, -4.6, 3.9, 0, 700}},
    {"1:1 along and down",
     {true, BlendMode::Opaque, Source::Texture, Source::Texture, false, false},
     {128, 128, 1, 1, 0.5, 0.25, 0},
     {600, 20, 7, 590, 0.5, -0.5, 0, 600}},
    {"8x along and down, added glow",
     {true, BlendMode::Add, Source::Modulate, Source::Modulate, false, false},
     {16, 16, 8, 8, 0.1, 0.9, 0},
     {300, 64, 3, 150, 0, 1.7, 0, 300}},
    {"2x along and 7x down, 5-5-5",
     {false, BlendMode::Add, Source::Texture, Source::Texture, false, false},
     {32, 32, 2, 7, 5.6, 0.4, 0},
     {500, 50, 17, 300, 1.3, 2.1, 0, 500}},
    {"mirrored along",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {64, 32, -3, 4, 60.2, 2.9, 0},
     {640, 40, 21, 600, 0.7, -0.7, 0, 640}},
    {"mirrored down",
     {false, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {64, 32, 3, -4, 1.4, 30.3, 0},
     {640, 40, 21, 600, 0.7, -0.7, 0, 640}},
    {"mirrored both ways",
     {true, BlendMode::Opaque, Source::Modulate, Source::Texture, false, false},
     {32, 64, -1.5, -2.5, 31.8, 63.7, 0},
     {400, 40, 0, 399, 0, 0, 0, 400}},
    {"across the wrap edge along and down",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {32, 32, 3, 3, 26.4, 29.1, 0},
     {500, 40, 5, 495, 0, 0, 0, 500}},
    {"texture repeated along the row",
     {false, BlendMode::Opaque, Source::Texture, Source::Texture, false, false},
     {16, 16, 1.5, 2, -200.3, -70.8, 0},
     {1000, 30, 0, 999, 0, 0, 0, 1000}},
    {"narrow texture, gathers only",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {4, 8, 5, 3, 1.1, 0.2, 0},
     {300, 30, 2, 280, 0, 0, 0, 300}},
    {"one texel row",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {64, 1, 3, 3, 0.6, 0, 0},
     {300, 20, 2, 280, 0, 0, 0, 300}},
    {"clipped columns, odd starts and ends",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {128, 64, 3.3, 2.7, 2.2, 3.3, 0},
     {800, 50, 31, 777, -1.9, 2.3, 37, 763}},
    {"gouraud modulated, depth-tested",
     {true, BlendMode::Alpha, Source::Modulate, Source::Modulate, true, true},
     {64, 64, 4, 4, 0.25, 0.75, 0},
     {600, 40, 11, 580, 0.9, -1.1, 0, 600}},
    {"depth-tested opaque, diffuse alpha",
     {false, BlendMode::Opaque, Source::Texture, Source::Diffuse, false, true},
     {64, 64, 6, 2, 7.5, 3.5, 0},
     {600, 40, 4, 590, 0, 0, 0, 600}},
    {"u moving a row down",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {64, 64, 4, 3, 0.4, 0.2, 0.37},
     {600, 30, 3, 590, 0, 0, 0, 600}},
    {"u moving a row down, rows growing on both sides",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {64, 64, 4, 3, 0.4, 0.2, 0.37},
     {600, 30, 290, 310, -9.3, 11.7, 0, 600}},
    {"u moving a row down, rows leaping right past the texels of the last",
     {false, BlendMode::Add, Source::Modulate, Source::Modulate, false, false},
     {64, 64, 4, 3, 0.4, 0.2, 0.05},
     {900, 14, 3, 40, 60, 60, 0, 900}},
    {"texture shrunk five times along, u moving a row down",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {64, 64, 0.2, 3, 0.4, 0.2, 0.37},
     {600, 30, 3, 590, 0, 0, 0, 600}},
    {"more than a texel a row down",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {64, 64, 4, 0.4, 0.4, 0.2, 0},
     {600, 30, 3, 590, 0, 0, 0, 600}},
    {"columns beyond two thousand",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {256, 64, 4, 3, 1.3, 0.6, 0},
     {2600, 24, 1500, 2000, 0, 30, 0, 2600}},
    {"one row only",
     {true, BlendMode::Alpha, Source::Texture, Source::Texture, false, false},
     {256, 64, 4, 3, 1.3, 0.6, 0},
     {600, 1, 5, 590, 0, 0, 0, 600}},
};

// A draw of a case's rows by each vector set and by the scalar reference into the same frame.
struct Drawing {
  RasterState state;
  SpanPlanes planes;
  RasterTarget target;
  std::vector<int32_t> xl, xr;
  std::vector<uint16_t> pixels, depths;
  std::vector<uint32_t> texels;
};

void prepare(const Case& c, std::mt19937& rng, Drawing& d) {
  auto rnd = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  d.texels.resize(static_cast<size_t>(c.map.texW) * static_cast<size_t>(c.map.texH));
  for (auto& t : d.texels) t = static_cast<uint32_t>(rng());
  RasterState& s = d.state;
  s.blend = c.look.blend;
  s.colour = c.look.colour;
  s.alpha = c.look.alpha;
  s.tex.texels = d.texels.data();
  s.tex.width = c.map.texW;
  s.tex.height = c.map.texH;
  s.bilinear = true;
  s.wrapU = s.wrapV = true;
  s.zTest = c.look.depth;
  s.zFunc = 4;  // less or equal
  s.zWrite = true;

  SpanPlanes& p = d.planes;
  auto fixed = [](double texels) { return static_cast<int64_t>(texels * 65536.0); };
  p.gouraud = c.look.gouraud;
  p.colour = 0xFFFFFFFFu;
  if (c.look.colour == Source::Modulate || c.look.alpha == Source::Diffuse) p.colour = static_cast<uint32_t>(rng());
  p.u = fixed(c.map.u);
  p.v = fixed(c.map.v);
  p.du = fixed(1.0 / c.map.pixelsPerTexelU);
  p.vDown = fixed(1.0 / c.map.rowsPerTexelV);
  p.uDown = fixed(c.map.uDown);
  d3dtest::random_colour_planes(p, rnd);
  p.z = int64_t{30000} << 16;
  p.dz = 300;
  p.zDown = 1 << 14;

  RasterTarget& t = d.target;
  t.pitch = c.shape.frameW * 2;
  t.zPitch = c.shape.frameW;
  t.clipLeft = c.shape.clipLeft;
  t.clipRight = c.shape.clipRight;
  t.clipBottom = c.shape.rows;
  d.xl.resize(static_cast<size_t>(c.shape.rows));
  d.xr.resize(static_cast<size_t>(c.shape.rows));
  for (int row = 0; row < c.shape.rows; ++row) {
    d.xl[row] = std::max(c.shape.clipLeft, c.shape.xl + static_cast<int>(row * c.shape.leftStep));
    d.xr[row] = std::min(c.shape.clipRight - 1, c.shape.xr + static_cast<int>(row * c.shape.rightStep));
  }
  const size_t frame = static_cast<size_t>(c.shape.frameW) * static_cast<size_t>(c.shape.rows);
  d.pixels.resize(frame);
  for (auto& px : d.pixels) px = static_cast<uint16_t>(rng());
  d.depths.resize(frame);
  const SpanRows rows{0, c.shape.rows, d.xl.data(), d.xr.data()};
  d3dtest::depths_near_rows(d.depths, c.shape.frameW, p, rows, [&] { return static_cast<int64_t>(rnd(5)) - 2; });
}

TEST(SharedTexelRows, BilinearRowsAlongUMatchTheScalarReference) {
  std::mt19937 rng(78);
  const std::vector<SpanIsa> sets = d3dtest::vector_sets();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    prepare(c, rng, d);
    const SpanSetup ss = make_span_setup(d.state);
    const SpanRows rows{0, c.shape.rows, d.xl.data(), d.xr.data()};
    ASSERT_NO_FATAL_FAILURE(
        d3dtest::expect_sets_match_scalar(sets, ss, c.look.rgb565, d.target, d.planes, rows, d.pixels, d.depths));
  }
}

// The filtered rows of one draw are not taken for the next: two quads over the same columns with
// the same texel rows, from textures of the same size but other texels and from another u, drawn
// one after the other.
TEST(SharedTexelRows, ANextDrawFiltersItsOwnTexture) {
  std::mt19937 rng(1978);
  Case c = kCases[0];
  c.shape.rows = 12;
  Drawing first, second;
  prepare(c, rng, first);
  c.map.u = 0.5;
  prepare(c, rng, second);
  second.planes.du = first.planes.du;
  const SpanSetup ssFirst = make_span_setup(first.state), ssSecond = make_span_setup(second.state);
  const SpanRows rows{0, c.shape.rows, first.xl.data(), first.xr.data()};
  auto draw = [&](SpanIsa isa, const Drawing& d, const SpanSetup& ss, std::vector<uint16_t>& pixels) {
    RasterTarget into = first.target;
    into.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    select_span(d.state, c.look.rgb565, isa)(ss, into, d.planes, rows);
  };
  std::vector<uint16_t> expect = first.pixels;
  draw(SpanIsa::Scalar, first, ssFirst, expect);
  draw(SpanIsa::Scalar, second, ssSecond, expect);
  for (SpanIsa isa : d3dtest::vector_sets()) {
    SCOPED_TRACE(isa == SpanIsa::Avx2 ? "avx2" : "vector");
    std::vector<uint16_t> got = first.pixels;
    draw(isa, first, ssFirst, got);
    draw(isa, second, ssSecond, got);
    ASSERT_EQ(got, expect);
  }
}

}  // namespace

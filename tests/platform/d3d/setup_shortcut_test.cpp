// The set-up shortcuts against the long way: tiny triangles that the bounding box drops before
// their edges are set up, compared with the fill rule evaluated at every pixel centre of the clip;
// screen rectangles drawn whole, compared with their two triangles drawn one by one, where the
// rectangle reaches past the clip, lies outside it or is culled; and the device's decoded state,
// kept while setters repeat values, renewed when a state that one setter drives through another
// takes a new value.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d3d_fixture.h"
#include "platform/d3d/raster.h"
#include "platform/d3d/raster_span.h"
#include "raster_frame.h"

namespace setup_shortcut_test {

namespace {

using namespace plat::d3d;

constexpr int kW = 40, kH = 48;

// A frame of random pixels, depths and texels.
struct Frame : d3dtest::RandomFrame {
  explicit Frame(uint32_t seed) : RandomFrame(kW, kH, 16 * 16, seed) {}
};

RVertex vertex(float x, float y, float z = 0.5f, float u = 0, float v = 0, uint32_t argb = 0xC0E0A040) {
  RVertex r;
  r.x = x;
  r.y = y;
  r.z = z;
  r.u = u;
  r.v = v;
  r.a = static_cast<float>(argb >> 24);
  r.r = static_cast<float>((argb >> 16) & 255);
  r.g = static_cast<float>((argb >> 8) & 255);
  r.b = static_cast<float>(argb & 255);
  return r;
}

// Draws the triangle with corners (x[i], y[i]) in 1/16 pixels, opaque white over black, and checks
// every pixel of the frame against the fill rule evaluated at its centre inside the clip.
void expect_rule_coverage(int64_t x[3], int64_t y[3], const int* clip) {
  Frame f(1);
  std::fill(f.pixels.begin(), f.pixels.end(), 0);
  const RasterPass pass = prepare_raster(f.target(clip), RasterState{});  // opaque, no depth test
  RVertex v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = vertex(static_cast<float>(x[i]) / 16.0f, static_cast<float>(y[i]) / 16.0f, 0.5f, 0, 0, 0xFFFFFFFF);
  draw_triangle(pass, v[0], v[1], v[2], 0);
  const int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (area < 0) std::swap(x[1], x[2]), std::swap(y[1], y[2]);
  for (int py = 0; py < kH; ++py)
    for (int px = 0; px < kW; ++px) {
      bool inside = area != 0 && px >= clip[0] && px < clip[2] && py >= clip[1] && py < clip[3];
      for (int i = 0; i < 3 && inside; ++i) {
        const int j = (i + 1) % 3;
        const int64_t side = (x[j] - x[i]) * (py * 16 - y[i]) - (y[j] - y[i]) * (px * 16 - x[i]);
        const bool top = y[i] == y[j] && x[j] > x[i], left = y[j] < y[i];
        inside = side > 0 || (side == 0 && (top || left));
      }
      ASSERT_EQ(f.pixels[static_cast<size_t>(py) * kW + static_cast<size_t>(px)], inside ? 0xFFFF : 0)
          << px << "," << py;
    }
}

// Triangles of up to two pixels a side at random 1/16-pixel positions around a clip inside the
// frame, so that their bounding boxes often hold a single centre, none, or one on the clip's edge,
// and their rows often none.
TEST(TinyTriangles, CoverExactlyTheCentresTheRuleGivesInsideTheClip) {
  const int clip[4] = {5, 4, 31, 27};
  std::mt19937 rng(2024);
  auto coord = [&](int lo, int hi) { return lo * 16 - 24 + static_cast<int64_t>(rng() % ((hi - lo) * 16 + 48)); };
  for (int trial = 0; trial < 3000; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int64_t x[3], y[3];
    x[0] = coord(clip[0], clip[2]);
    y[0] = coord(clip[1], clip[3]);
    for (int i = 1; i < 3; ++i) {
      x[i] = x[0] + static_cast<int64_t>(rng() % 65) - 32;
      y[i] = y[0] + static_cast<int64_t>(rng() % 65) - 32;
    }
    if (trial % 4 == 0) y[1] = y[0];  // a horizontal edge
    if (trial % 7 == 0) x[2] = x[0];  // a vertical edge
    expect_rule_coverage(x, y, clip);
  }
}

// Needles taller than a batch of rows (32) whose upper rows miss every pixel centre: the rows
// below still draw theirs.
TEST(TinyTriangles, ANeedleWhoseFirstRowsMissEveryCentreStillDrawsItsLowerRows) {
  const int clip[4] = {0, 0, kW, kH};
  struct Needle {
    int64_t x[3], y[3];
  };
  // Tip between columns 10 and 11 at the top, widening to reach column 10 only from row 34 on.
  for (Needle n : {Needle{{165, 167, 159}, {0, 0, 640}}, Needle{{167, 165, 159}, {0, 0, 640}},
                   Needle{{165, 159, 167}, {0, 640, 0}}, Needle{{165, 167, 160}, {0, 8, 700}}}) {
    SCOPED_TRACE(std::to_string(n.x[2]) + "," + std::to_string(n.y[2]));
    expect_rule_coverage(n.x, n.y, clip);
  }
}

struct RectCase {
  const char* name;
  RVertex q[4];  // a strip: (q0, q1, q2), then (q2, q1, q3)
  int clip[4] = {0, 0, kW, kH};
  int cull = 0;
  bool depth = false;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// A rectangle from (x0, y0) to (x1, y1) as a strip down its rows first, texture co-ordinates
// from (u0, v0) to (u1, v1), one depth.
RectCase rect(const char* name, float x0, float y0, float x1, float y1, float u0 = 0.1f, float v0 = 0.2f,
              float u1 = 0.9f, float v1 = 0.7f) {
  RectCase c;
  c.name = name;
  c.q[0] = vertex(x0, y0, 0.4f, u0, v0);
  c.q[1] = vertex(x1, y0, 0.4f, u1, v0);
  c.q[2] = vertex(x0, y1, 0.4f, u0, v1);
  c.q[3] = vertex(x1, y1, 0.4f, u1, v1);
  return c;
}
RectCase clipped(RectCase c, int left, int top, int right, int bottom) {
  c.clip[0] = left, c.clip[1] = top, c.clip[2] = right, c.clip[3] = bottom;
  return c;
}
RectCase culled(RectCase c, int cull) {
  c.cull = cull;
  return c;
}
RectCase depth_tested(RectCase c) {
  c.depth = true;
  return c;
}

class RectangleTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectangleTest, DrawsWhatItsTwoTrianglesDraw) {
  const RectCase& c = GetParam();
  auto draw = [&](bool whole) {
    Frame f(3);
    RasterState s;
    s.tex = TexelView{f.texels.data(), nullptr, 16, 16};
    s.colour = s.alpha = Source::Modulate;
    s.blend = BlendMode::Alpha;
    s.zTest = c.depth;
    s.zFunc = D3DCMP_LESSEQUAL;
    const RasterPass pass = prepare_raster(f.target(c.clip), s);
    if (whole) {
      draw_quad(pass, c.q[0], c.q[1], c.q[2], c.q[3], c.cull);
    } else {
      draw_triangle(pass, c.q[0], c.q[1], c.q[2], c.cull);
      draw_triangle(pass, c.q[2], c.q[1], c.q[3], c.cull);
    }
    return f;
  };
  const Frame whole = draw(true), apart = draw(false);
  for (int i = 0; i < kW * kH; ++i) {
    ASSERT_EQ(whole.pixels[i], apart.pixels[i]) << "pixel " << i % kW << "," << i / kW;
    ASSERT_EQ(whole.depths[i], apart.depths[i]) << "depth " << i % kW << "," << i / kW;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RectangleTest,
    ::testing::Values(rect("InsideTheClip", 4, 3, 16, 17), rect("FractionalCorners", 3.3f, 2.6f, 20.7f, 13.4f),
                      clipped(rect("ReachingPastEverySide", 2, 1, 38, 30), 6, 5, 30, 24),
                      clipped(rect("RightOfTheClip", 25, 4, 37, 18), 0, 0, 20, kH),
                      clipped(rect("BelowTheClip", 4, 20, 16, 30), 0, 0, kW, 19),
                      // Ends between the last centre inside the clip and the clip's edge.
                      clipped(rect("EndsJustShortOfTheClip", 20.6f, 4, 27.4f, 9.2f), 0, 0, 20, 9),
                      rect("ThinnerThanAPixel", 4.6f, 3.2f, 5.4f, 20.8f),
                      culled(rect("CulledClockwise", 4, 3, 16, 17), 1),
                      culled(rect("KeptCounterClockwise", 4, 3, 16, 17), -1),
                      depth_tested(clipped(rect("DepthTestedClipped", 2, 2, 30, 20), 5, 0, 25, 15))),
    [](const auto& info) { return std::string(info.param.name); });

// A texture of two texels, red then blue, across a 4 × 4 quad twice (u from 0 to 2): column 2
// samples u = 1, red when the address wraps, blue when it clamps; nearest sampling gives column 1
// blue.
struct StateChange {
  const char* name;
  void (*before)(Device* d);   // before the first draw
  void (*between)(Device* d);  // between the two draws
  uint16_t col1, col2;         // row 0, columns 1 and 2, after the second draw
};

void PrintTo(const StateChange& c, std::ostream* os) { *os << c.name; }

class StateChangeTest : public ::testing::TestWithParam<StateChange> {};

TEST_P(StateChangeTest, ReachesTheNextDrawWhenAnyStateTakesANewValue) {
  const StateChange& c = GetParam();
  d3dtest::DeviceFixture f(4, 4, plat::dd::Format::Rgb565);
  Texture* t = nullptr;
  ASSERT_EQ(create_texture(2, 1, pixel_format_of(TexFormat::Rgb565), &t), D3D_OK);
  TextureLock lock;
  ASSERT_EQ(t->Lock(&lock), D3D_OK);
  const uint16_t texels[2] = {0xF800, 0x001F};
  std::memcpy(lock.pixels, texels, sizeof texels);
  t->Unlock();
  f.device->SetTexture(0, t);
  c.before(f.device);
  f.draw(D3DPT_TRIANGLESTRIP, d3dtest::quad(0, 0, 4, 4, 0xFFFFFFFF, 0, 2));
  c.between(f.device);
  f.fill(0);
  f.draw(D3DPT_TRIANGLESTRIP, d3dtest::quad(0, 0, 4, 4, 0xFFFFFFFF, 0, 2));
  EXPECT_EQ(f.px(1, 0), c.col1);
  EXPECT_EQ(f.px(2, 0), c.col2);
  f.device->SetTexture(0, nullptr);
  release_texture(t);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateChangeTest,
    ::testing::Values(
        // The legacy address state keeps its value but sets stage 0's addresses back to wrap.
        StateChange{"AddressBackToWrapThroughTheLegacyState",
                    [](Device* d) { d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP); },
                    [](Device* d) { d->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESS, D3DTADDRESS_WRAP); }, 0x001F,
                    0xF800},
        // The stage's combined address keeps its value but sets u to clamp again.
        StateChange{"AddressBackToClampThroughTheStageAddress",
                    [](Device* d) {
                      d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
                      d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
                    },
                    [](Device* d) { d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP); }, 0x001F, 0x001F},
        // The legacy magnification state keeps its value but sets stage 0 back to nearest.
        StateChange{"NearestAgainThroughTheLegacyState",
                    [](Device* d) { d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR); },
                    [](Device* d) { d->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_NEAREST); }, 0x001F, 0xF800},
        // Values set again as they are: the second draw is the first.
        StateChange{"SameValuesAgain",
                    [](Device* d) { d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP); },
                    [](Device* d) {
                      d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
                      d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
                      Texture* same = nullptr;
                      d->GetTexture(0, &same);
                      d->SetTexture(0, same);
                    },
                    0x001F, 0x001F}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace setup_shortcut_test

// Triangles of up to ten pixels a side, whose columns the rasteriser finds by testing the pixel
// centres of their bounding box (up to eight a side) or by walking their edges (larger ones):
// drawn through draw_triangle at odd 1/16-pixel positions, on pixel centres, degenerate, in either
// winding, under every cull mode and at and across the clip's edges, and compared with the fill
// rule evaluated at every pixel centre of the frame; under the depth test, each drawn pixel's depth
// against the depth plane at its centre and each pixel the test rejects left as it was.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/raster.h"
#include "raster_frame.h"

namespace tiny_triangle_test {

using namespace plat::d3d;

namespace {

constexpr int kW = 40, kH = 34;
const int kClip[4] = {6, 5, 33, 28};

// Where the corners lie.
enum class Place {
  Odd,         // odd 1/16-pixel positions
  Centres,     // on pixel centres
  FlatTop,     // a horizontal top edge on a row of centres
  FlatBottom,  // a horizontal bottom edge on a row of centres
  Degenerate,  // three corners on one line
};

struct Case {
  const char* name;
  Place place;
  int maxSize;  // pixels a side
};

const Case kCases[] = {
    {"odd positions up to two pixels", Place::Odd, 2},
    {"odd positions up to ten pixels", Place::Odd, 10},
    {"on pixel centres", Place::Centres, 10},
    {"horizontal top edge on a centre row", Place::FlatTop, 10},
    {"horizontal bottom edge on a centre row", Place::FlatBottom, 10},
    {"degenerate", Place::Degenerate, 10},
};

struct Tri16 {
  int64_t x[3], y[3];  // 1/16 pixel
};

Tri16 random_triangle(std::mt19937& rng, const Case& c) {
  const int span = c.maxSize * 16 + 1;
  // The first corner anywhere in the frame, a little beyond the clip on every side.
  Tri16 t;
  t.x[0] = static_cast<int64_t>(rng() % ((kW - 2) * 16));
  t.y[0] = static_cast<int64_t>(rng() % ((kH - 2) * 16));
  for (int i = 1; i < 3; ++i) {
    t.x[i] = t.x[0] + static_cast<int64_t>(rng() % span) - span / 2;
    t.y[i] = t.y[0] + static_cast<int64_t>(rng() % span) - span / 2;
  }
  switch (c.place) {
    case Place::Odd:
      for (int i = 0; i < 3; ++i) t.x[i] |= 1, t.y[i] |= 1;
      break;
    case Place::Centres:
      for (int i = 0; i < 3; ++i) t.x[i] &= ~15, t.y[i] &= ~15;
      break;
    case Place::FlatTop:
    case Place::FlatBottom: {
      t.y[0] &= ~15;
      t.y[1] = t.y[0];
      const int64_t reach = 1 + static_cast<int64_t>(rng() % (span / 2 + 1));
      t.y[2] = c.place == Place::FlatTop ? t.y[0] + reach : t.y[0] - reach;
      break;
    }
    case Place::Degenerate:
      // The third corner on the line through the first two: its midpoint, or one of them again.
      t.x[1] = t.x[0] + 2 * ((t.x[1] - t.x[0]) / 2);
      t.y[1] = t.y[0] + 2 * ((t.y[1] - t.y[0]) / 2);
      if (rng() % 2) {
        t.x[2] = (t.x[0] + t.x[1]) / 2, t.y[2] = (t.y[0] + t.y[1]) / 2;
      } else {
        t.x[2] = t.x[1], t.y[2] = t.y[1];
      }
      break;
  }
  if (rng() % 2) std::swap(t.x[1], t.x[2]), std::swap(t.y[1], t.y[2]);  // the other winding
  return t;
}

// Twice the signed area, positive when clockwise on the screen.
int64_t twice_area(const Tri16& t) {
  return (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
}

// The fill rule at the centre of pixel (px, py): inside all three edges taken clockwise, or on a
// top or left one.
bool covers(Tri16 t, int px, int py) {
  const int64_t area = twice_area(t);
  if (area == 0) return false;
  if (area < 0) std::swap(t.x[1], t.x[2]), std::swap(t.y[1], t.y[2]);
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const int64_t side = (t.x[j] - t.x[i]) * (py * 16 - t.y[i]) - (t.y[j] - t.y[i]) * (px * 16 - t.x[i]);
    const bool top = t.y[i] == t.y[j] && t.x[j] > t.x[i], left = t.y[j] < t.y[i];
    if (!(side > 0 || (side == 0 && (top || left)))) return false;
  }
  return true;
}

bool in_clip(int px, int py) { return px >= kClip[0] && px < kClip[2] && py >= kClip[1] && py < kClip[3]; }

bool culled(const Tri16& t, int cull) {
  const int64_t area = twice_area(t);
  return (cull > 0 && area > 0) || (cull < 0 && area < 0);
}

RVertex corner(const Tri16& t, int i, float z) {
  RVertex v;
  v.x = static_cast<float>(t.x[i]) / 16.0f;
  v.y = static_cast<float>(t.y[i]) / 16.0f;
  v.z = z;
  v.r = 200, v.g = 96, v.b = 40;
  return v;
}

class TinyTriangleTest : public ::testing::TestWithParam<Case> {};

TEST_P(TinyTriangleTest, CoversExactlyTheCentresTheRuleGivesUnderEveryCullMode) {
  std::mt19937 rng(78);
  const uint16_t colour = pack_colour(0xFFC86028, true);
  for (int trial = 0; trial < 1500; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const Tri16 t = random_triangle(rng, GetParam());
    const int cull = static_cast<int>(rng() % 3) - 1;
    d3dtest::RandomFrame f(kW, kH, 0, static_cast<uint32_t>(trial));
    const std::vector<uint16_t> before = f.pixels;
    RasterTarget target = f.target(kClip);
    target.rgb565 = true;
    const RasterPass pass = prepare_raster(target, RasterState{});  // opaque, one colour, no depth test
    draw_triangle(pass, corner(t, 0, 0.5f), corner(t, 1, 0.5f), corner(t, 2, 0.5f), cull);
    const bool drawn = !culled(t, cull);
    for (int py = 0; py < kH; ++py)
      for (int px = 0; px < kW; ++px) {
        const size_t at = static_cast<size_t>(py) * kW + static_cast<size_t>(px);
        const bool inside = drawn && in_clip(px, py) && covers(t, px, py);
        ASSERT_EQ(f.pixels[at], inside ? colour : before[at]) << px << "," << py << " cull " << cull;
      }
  }
}

// Depths sloping across the triangle, drawn over random depths with "less" and written: a centre
// inside takes the plane's depth (to within the rounding of its fixed-point steps) where that lies
// below the old one, and every other pixel keeps its colour and depth.
TEST_P(TinyTriangleTest, DepthTestedPixelsTakeThePlanesDepthAtTheirCentres) {
  std::mt19937 rng(4711);
  const uint16_t colour = pack_colour(0xFFC86028, true);
  int compared = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const Tri16 t = random_triangle(rng, GetParam());
    const int64_t area = twice_area(t);
    d3dtest::RandomFrame f(kW, kH, 0, static_cast<uint32_t>(trial) + 9000);
    const std::vector<uint16_t> pixels = f.pixels, depths = f.depths;
    RasterState s;
    s.zTest = true;
    s.zWrite = true;
    s.zFunc = D3DCMP_LESS;
    RasterTarget target = f.target(kClip);
    target.rgb565 = true;
    const RasterPass pass = prepare_raster(target, s);
    float z[3];
    for (float& zi : z) zi = 0.45f + static_cast<float>(rng() % 5001) / 100000.0f;  // 0.45 to 0.5
    draw_triangle(pass, corner(t, 0, z[0]), corner(t, 1, z[1]), corner(t, 2, z[2]), 0);
    const double ax = static_cast<double>(t.x[1] - t.x[0]), ay = static_cast<double>(t.y[1] - t.y[0]);
    const double bx = static_cast<double>(t.x[2] - t.x[0]), by = static_cast<double>(t.y[2] - t.y[0]);
    // The depth plane is held to about ±15 where it is anchored, next to the first corner, so the
    // planes of slivers steeper than one depth unit a pixel may be clamped there: those (and
    // triangles without area) have no plane to compare with.
    const double a = static_cast<double>(area), dzx = 16 * ((z[1] - z[0]) * by - (z[2] - z[0]) * ay) / a,
                 dzy = 16 * ((z[2] - z[0]) * ax - (z[1] - z[0]) * bx) / a;
    if (area == 0 || std::max(std::fabs(dzx), std::fabs(dzy)) > 1.0) continue;
    ++compared;
    for (int py = 0; py < kH; ++py)
      for (int px = 0; px < kW; ++px) {
        const size_t at = static_cast<size_t>(py) * kW + static_cast<size_t>(px);
        if (!in_clip(px, py) || !covers(t, px, py)) {
          ASSERT_EQ(f.pixels[at], pixels[at]) << px << "," << py;
          ASSERT_EQ(f.depths[at], depths[at]) << px << "," << py;
          continue;
        }
        // The depth plane through the corners, at the centre, by Cramer's rule.
        const double ox = px * 16.0 - static_cast<double>(t.x[0]), oy = py * 16.0 - static_cast<double>(t.y[0]);
        const double s1 = (ox * by - oy * bx) / a, s2 = (ax * oy - ay * ox) / a;
        const double want = (z[0] + (z[1] - z[0]) * s1 + (z[2] - z[0]) * s2) * 65535.0;
        if (std::fabs(want - depths[at]) < 2.0) continue;  // too close to the old depth to call the test
        if (want < depths[at]) {
          EXPECT_NEAR(f.depths[at], want, 1.5) << px << "," << py;
          EXPECT_EQ(f.pixels[at], colour) << px << "," << py;
        } else {
          ASSERT_EQ(f.depths[at], depths[at]) << px << "," << py;
          ASSERT_EQ(f.pixels[at], pixels[at]) << px << "," << py;
        }
      }
  }
  // Most triangles have a plane to compare with (all but slivers and degenerate ones).
  if (GetParam().place != Place::Degenerate) {
    EXPECT_GT(compared, 750);
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, TinyTriangleTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
});

}  // namespace
}  // namespace tiny_triangle_test

// Coverage, blending, texturing and depth of the software rasteriser, checked pixel by pixel.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "d3d_fixture.h"

using namespace d3dtest;

namespace {

struct FillCase {
  const char* name;
  std::vector<D3DTLVERTEX> tri;
  const char* expected;  // 6 × 6 picture
};

class FillRuleTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRuleTest, CoversExactlyTheTopLeftRulePixels) {
  DeviceFixture f(6, 6, Format::Rgb565);
  f.fill(0);
  EXPECT_EQ(f.draw(D3DPT_TRIANGLELIST, GetParam().tri), D3D_OK);
  EXPECT_EQ(f.picture(0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FillRuleTest,
    ::testing::Values(
        // Top and left edges own their pixel centres, the sloped right edge does not.
        FillCase{
            "RightAngleTopLeft", {tl(0, 0), tl(4, 0), tl(0, 4)}, "####..\n###...\n##....\n#.....\n......\n......\n"},
        // The same triangle turned: its sloped edge is now a left edge and owns its centres.
        FillCase{"RightAngleBottomRight",
                 {tl(4, 0), tl(4, 4), tl(0, 4)},
                 "......\n...#..\n..##..\n.###..\n......\n......\n"},
        // Half-pixel corners: only centres strictly inside.
        FillCase{"HalfPixelCorners",
                 {tl(0.5f, 0.5f), tl(4.5f, 0.5f), tl(0.5f, 4.5f)},
                 "......\n.###..\n.##...\n.#....\n......\n......\n"},
        // Counter-clockwise order covers the same pixels.
        FillCase{"EitherWinding", {tl(0, 0), tl(0, 4), tl(4, 0)}, "####..\n###...\n##....\n#.....\n......\n......\n"},
        // Too thin to hold a centre: nothing.
        FillCase{"Sliver", {tl(1.1f, 0), tl(1.9f, 0), tl(1.5f, 5)}, "......\n......\n......\n......\n......\n......\n"},
        // Reaching far outside the target: clipped, not wrapped; the edge x + y = 6 stays exact.
        FillCase{"ClippedAtTheBorder",
                 {tl(-30000, -30000), tl(30006, -30000), tl(-30000, 30006)},
                 "######\n#####.\n####..\n###...\n##....\n#.....\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SharedEdges, MeshLeavesNoGapAndDrawsNoPixelTwice) {
  DeviceFixture f(16, 16, Format::Rgb565);
  f.fill(0);
  // A fan around an off-grid centre plus a square split on its diagonal, drawn additively with
  // blue 1: a pixel drawn twice would read 2.
  const float cx = 7.37f, cy = 6.81f;
  const float ring[][2] = {{0.3f, 0.7f}, {8.2f, 0.1f}, {15.6f, 1.3f}, {15.1f, 9.5f}, {9.9f, 15.2f}, {1.2f, 14.7f}};
  std::vector<D3DTLVERTEX> fan;
  for (int i = 0; i < 6; ++i) {
    fan.push_back(tl(cx, cy, 0xFF000008));
    fan.push_back(tl(ring[i][0], ring[i][1], 0xFF000008));
    fan.push_back(tl(ring[(i + 1) % 6][0], ring[(i + 1) % 6][1], 0xFF000008));
  }
  f.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  f.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  f.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  f.draw(D3DPT_TRIANGLELIST, fan);
  int covered = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_LE(f.px(x, y), 1) << x << "," << y;
      covered += f.px(x, y);
    }
  // The same outline drawn as one fan from a ring corner covers the same number of pixels.
  f.fill(0);
  std::vector<D3DTLVERTEX> outline;
  for (int i = 1; i + 1 < 6; ++i) {
    outline.push_back(tl(ring[0][0], ring[0][1], 0xFF000008));
    outline.push_back(tl(ring[i][0], ring[i][1], 0xFF000008));
    outline.push_back(tl(ring[i + 1][0], ring[i + 1][1], 0xFF000008));
  }
  f.draw(D3DPT_TRIANGLELIST, outline);
  int covered2 = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_LE(f.px(x, y), 1);
      covered2 += f.px(x, y);
    }
  EXPECT_EQ(covered, covered2);
  EXPECT_GT(covered, 150);
}

// Random triangles on the 1/16-pixel grid, many of them with whole-pixel corners (so that a corner
// where two edges of one side meet lies on a pixel centre's row) or a horizontal edge, drawn one at
// a time and compared with the rule itself evaluated at every pixel centre.
TEST(Coverage, RandomTrianglesCoverExactlyTheCentresTheRuleGives) {
  constexpr int kSize = 24;
  DeviceFixture f(kSize, kSize, Format::Rgb565);
  std::srand(1234);
  auto coord = [](bool whole) {
    const int v = std::rand() % (kSize * 16 + 64) - 32;  // a little beyond the target on either side
    return whole ? v & ~15 : v;
  };
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const bool whole = trial % 2 == 0;
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) x[i] = coord(whole), y[i] = coord(whole);
    if (trial % 5 == 0) y[1] = y[0];  // a horizontal edge
    std::vector<D3DTLVERTEX> tri;
    for (int i = 0; i < 3; ++i) tri.push_back(tl(static_cast<float>(x[i]) / 16, static_cast<float>(y[i]) / 16));
    f.fill(0);
    f.draw(D3DPT_TRIANGLELIST, tri);
    // Twice the signed area, positive when clockwise on the screen; the edges taken clockwise.
    const int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area < 0) std::swap(x[1], x[2]), std::swap(y[1], y[2]);
    for (int py = 0; py < kSize; ++py)
      for (int px = 0; px < kSize; ++px) {
        bool inside = area != 0;
        for (int i = 0; i < 3 && inside; ++i) {
          const int j = (i + 1) % 3;
          // Which side of edge i → j the centre lies on: > 0 inside, 0 on the edge.
          const int64_t side = (x[j] - x[i]) * (py * 16 - y[i]) - (y[j] - y[i]) * (px * 16 - x[i]);
          const bool top = y[i] == y[j] && x[j] > x[i], left = y[j] < y[i];
          inside = side > 0 || (side == 0 && (top || left));
        }
        ASSERT_EQ(f.px(px, py) != 0, inside) << px << "," << py;
      }
  }
}

struct BlendCase {
  const char* name;
  Format format;
  uint32_t src, dst;  // blend factors (0: blending off)
  D3DCOLOR colour;
  uint16_t before, after;
};

class BlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendTest, GivesTheExactPixel) {
  const BlendCase& c = GetParam();
  DeviceFixture f(4, 4, c.format);
  f.fill(c.before);
  f.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, c.src != 0);
  if (c.src) {
    f.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, c.src);
    f.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, c.dst);
  }
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 4, 4, c.colour));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) ASSERT_EQ(f.px(x, y), c.after) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    BothFormats, BlendTest,
    ::testing::Values(
        BlendCase{"Opaque565", Format::Rgb565, 0, 0, 0xFFFF0000, 0x8410, 0xF800},
        BlendCase{"Opaque555", Format::Rgb555, 0, 0, 0xFFFF0000, 0x4210, 0x7C00},
        BlendCase{"OneZero565", Format::Rgb565, D3DBLEND_ONE, D3DBLEND_ZERO, 0x00FF0000, 0x8410, 0xF800},
        BlendCase{"AddSaturates565", Format::Rgb565, D3DBLEND_ONE, D3DBLEND_ONE, 0xFF808080, 0x8410, 0xFFFF},
        BlendCase{"AddSaturates555", Format::Rgb555, D3DBLEND_ONE, D3DBLEND_ONE, 0xFF808080, 0x4210, 0x7FFF},
        BlendCase{"AddSmall565", Format::Rgb565, D3DBLEND_ONE, D3DBLEND_ONE, 0x00080408, 0x8410, 0x8C31},
        BlendCase{"AddSmall555", Format::Rgb555, D3DBLEND_ONE, D3DBLEND_ONE, 0x00080808, 0x4210, 0x4631},
        BlendCase{"AlphaHalf565", Format::Rgb565, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FFFFFF, 0x8410, 0xBDF7},
        BlendCase{"AlphaHalf555", Format::Rgb555, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FFFFFF, 0x4210, 0x5EF7},
        BlendCase{"AlphaFull565", Format::Rgb565, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF123456, 0x8410, 0x11AA},
        BlendCase{"AlphaNone555", Format::Rgb555, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x00FFFFFF, 0x4210, 0x4210}),
    [](const auto& info) { return std::string(info.param.name); });

// A texture of the given 16-bit texels (RGB565), one row after the other.
Texture* make_texture(int w, int h, const std::vector<uint16_t>& texels) {
  Texture* t = nullptr;
  EXPECT_EQ(create_texture(w, h, pixel_format_of(TexFormat::Rgb565), &t), D3D_OK);
  TextureLock lock;
  EXPECT_EQ(t->Lock(&lock), D3D_OK);
  for (int y = 0; y < h; ++y) std::memcpy(lock.pixels + y * lock.pitch, &texels[static_cast<size_t>(y) * w], 2 * w);
  t->Unlock();
  return t;
}

class ColourKeyTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ColourKeyTest, KeyedTexelsLeaveTheDestination) {
  DeviceFixture f(4, 4, Format::Rgb565);
  f.fill(0x1234);
  Texture* t = make_texture(2, 2, {0xF800, 0x07E0, 0x07E0, 0x001F});
  t->SetColorKey(0x07E0, 0x07E0);
  f.device->SetTexture(0, t);
  f.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  f.device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, GetParam());
  f.device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 4, 4));
  EXPECT_EQ(f.px(0, 0), 0xF800);
  EXPECT_EQ(f.px(3, 3), 0x001F);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(f.px(2 + x, y), 0x1234);
      EXPECT_EQ(f.px(x, 2 + y), 0x1234);
    }
  // Keying off: the key texels are drawn.
  f.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 0);
  f.device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_NEAREST);
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 4, 4));
  EXPECT_EQ(f.px(3, 0), 0x07E0);
  f.device->SetTexture(0, nullptr);
  release_texture(t);
}

INSTANTIATE_TEST_SUITE_P(PointAndBilinear, ColourKeyTest, ::testing::Values(D3DFILTER_NEAREST, D3DFILTER_LINEAR));

TEST(Addressing, WrapRepeatsAndClampHoldsTheEdgeTexel) {
  DeviceFixture f(24, 1, Format::Rgb565);
  const uint16_t A = 0x1111, B = 0x2222, C = 0x3333, D = 0x4444;
  Texture* t = make_texture(4, 1, {A, B, C, D});
  f.device->SetTexture(0, t);
  f.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  f.device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  auto row = [&] {
    std::vector<uint16_t> r;
    for (int x = 0; x < 24; ++x) r.push_back(f.px(x, 0));
    return r;
  };
  f.device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 24, 1, 0xFFFFFFFF, -1, 2));
  std::vector<uint16_t> wrap = {A, A, B, B, C, C, D, D, A, A, B, B, C, C, D, D, A, A, B, B, C, C, D, D};
  EXPECT_EQ(row(), wrap);
  f.device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 24, 1, 0xFFFFFFFF, -1, 2));
  std::vector<uint16_t> clamp = {A, A, A, A, A, A, A, A, A, A, B, B, C, C, D, D, D, D, D, D, D, D, D, D};
  EXPECT_EQ(row(), clamp);
  f.device->SetTexture(0, nullptr);
  release_texture(t);
}

TEST(Addressing, BilinearBlendsNeighboursAndModulateTintsTheTexel) {
  DeviceFixture f(2, 1, Format::Rgb565);
  Texture* t = make_texture(2, 1, {0x0000, 0xFFFF});
  f.device->SetTexture(0, t);
  f.device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  f.device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
  // Pixel 0 samples u = 0.5 (halfway between the texel centres): grey 127 or 128 per channel.
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 2, 1, 0xFFFFFFFF, 0.5f, 1.5f));
  EXPECT_EQ(f.px(0, 0), (15 << 11) | (31 << 5) | 15);
  // Modulated by red: only the red channel remains.
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 2, 1, 0xFFFF0000, 1.0f, 2.0f));
  EXPECT_EQ(f.px(0, 0), 0xF800);
  f.device->SetTexture(0, nullptr);
  release_texture(t);
}

// Colour, texture co-ordinates and depth are stepped from one anchor along rows and down columns:
// every pixel must still get the planes' value at its centre, also where the triangles start
// outside the clip (rows then begin far from the anchor).
struct RampCase {
  const char* name;
  float left, top;  // the 255 × 255 ramp's corner; the target is 200 × 160
};

class RampTest : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampTest, EveryPixelGetsThePlanesValueAtItsCentre) {
  const RampCase& c = GetParam();
  const float l = c.left, t = c.top, r = l + 255, b = t + 255;
  auto inside = [&](int x, int y) { return x >= l && x < r && y >= t && y < b; };
  DeviceFixture f(200, 160, Format::Rgb565, true);
  D3DRECT all{0, 0, 200, 160};
  ASSERT_EQ(f.viewport->Clear(1, &all, D3DCLEAR_ZBUFFER), D3D_OK);
  f.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
  f.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
  f.fill(0);
  // Blue grows by one a column and green by one a row: pixel (x, y) of the ramp is (x, y).
  f.draw(D3DPT_TRIANGLESTRIP, {tl(l, t, 0xFF000000), tl(r, t, 0xFF0000FF), tl(l, b, 0xFF00FF00), tl(r, b, 0xFF00FFFF)});
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 200; ++x) {
      const int rx = x - static_cast<int>(l), ry = y - static_cast<int>(t);
      const uint16_t want = inside(x, y) ? static_cast<uint16_t>((ry >> 2) << 5 | rx >> 3) : 0;
      ASSERT_EQ(f.px(x, y), want) << "colour at " << x << "," << y;
    }
  // A texture of 8 × 8 texels, texel (i, j) red j and blue i, stretched so that a texel covers
  // 32 × 32 pixels; depth (x + y) / 510 across the ramp.
  std::vector<uint16_t> texels;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) texels.push_back(static_cast<uint16_t>(j << 11 | i));
  Texture* tex = make_texture(8, 8, texels);
  f.device->SetTexture(0, tex);
  auto v = [](float x, float y, float u, float w, float z) { return tl(x, y, 0xFFFFFFFF, u, w, z); };
  const float s = 255.0f / 256.0f;
  ASSERT_EQ(f.viewport->Clear(1, &all, D3DCLEAR_ZBUFFER), D3D_OK);
  f.draw(D3DPT_TRIANGLESTRIP, {v(l, t, 0, 0, 0), v(r, t, s, 0, 0.5f), v(l, b, 0, s, 0.5f), v(r, b, s, s, 1)});
  // A flat quad at depth 0.5 over everything: it shows only where the ramp lies deeper.
  f.device->SetTexture(0, nullptr);
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 200, 160, 0xFFFFFFFF, 0, 1, 0, 1, 0.5f));
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 200; ++x) {
      const int rx = x - static_cast<int>(l), ry = y - static_cast<int>(t);
      if (!inside(x, y) || std::abs(rx + ry - 255) < 4) continue;  // the flat quad's border
      const uint16_t want = rx + ry > 255 ? 0xFFFF : static_cast<uint16_t>((ry >> 5) << 11 | rx >> 5);
      ASSERT_EQ(f.px(x, y), want) << "texel or depth at " << x << "," << y;
    }
  // The colour ramp again, textured under perspective (rhw differs at the corners) so that its rows
  // go in sub-spans, its colour the vertices' alone: colour and depth are linear on the screen and
  // must step across the sub-spans exactly as along a whole row.
  const std::vector<uint16_t> white(64, 0xFFFF);
  Texture* whiteTex = make_texture(8, 8, white);
  f.device->SetTexture(0, whiteTex);
  f.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  auto p = [](float x, float y, D3DCOLOR c, float z, float rhw) {
    D3DTLVERTEX o = tl(x, y, c, 0, 0, z);
    o.rhw = rhw;
    return o;
  };
  ASSERT_EQ(f.viewport->Clear(1, &all, D3DCLEAR_ZBUFFER), D3D_OK);
  f.fill(0);
  f.draw(D3DPT_TRIANGLESTRIP, {p(l, t, 0xFF000000, 0, 1), p(r, t, 0xFF0000FF, 0.5f, 0.25f),
                               p(l, b, 0xFF00FF00, 0.5f, 0.5f), p(r, b, 0xFF00FFFF, 1, 0.125f)});
  f.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  f.device->SetTexture(0, nullptr);
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 200, 160, 0xFFFFFFFF, 0, 1, 0, 1, 0.5f));
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 200; ++x) {
      const int rx = x - static_cast<int>(l), ry = y - static_cast<int>(t);
      if (!inside(x, y) || std::abs(rx + ry - 255) < 4) continue;
      const uint16_t want = rx + ry > 255 ? 0xFFFF : static_cast<uint16_t>((ry >> 2) << 5 | rx >> 3);
      ASSERT_EQ(f.px(x, y), want) << "perspective colour or depth at " << x << "," << y;
    }
  release_texture(whiteTex);
  release_texture(tex);
}

INSTANTIATE_TEST_SUITE_P(Placements, RampTest,
                         ::testing::Values(RampCase{"InsideTheTarget", 3, 2}, RampCase{"AboveAndLeft", -100, -60},
                                           RampCase{"BelowAndRight", 60, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Depth, NearerTriangleWinsInEitherOrder) {
  for (bool nearFirst : {true, false}) {
    DeviceFixture f(8, 8, Format::Rgb565, true);
    f.fill(0);
    D3DRECT all{0, 0, 8, 8};
    ASSERT_EQ(f.viewport->Clear(1, &all, D3DCLEAR_ZBUFFER), D3D_OK);
    f.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    f.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
    auto nearQuad = quad(0, 0, 6, 6, 0xFFFF0000, 0, 1, 0, 1, 0.25f);
    auto farQuad = quad(2, 2, 8, 8, 0xFF0000FF, 0, 1, 0, 1, 0.75f);
    f.draw(D3DPT_TRIANGLESTRIP, nearFirst ? nearQuad : farQuad);
    f.draw(D3DPT_TRIANGLESTRIP, nearFirst ? farQuad : nearQuad);
    EXPECT_EQ(f.px(3, 3), 0xF800) << nearFirst;
    EXPECT_EQ(f.px(7, 7), 0x001F) << nearFirst;
    EXPECT_EQ(f.px(1, 1), 0xF800) << nearFirst;
  }
}

TEST(Lines, LineListDrawsEachSegmentWithoutItsLastPixel) {
  DeviceFixture f(6, 3, Format::Rgb565);
  f.fill(0);
  f.draw(D3DPT_LINELIST, {tl(0, 0), tl(5, 0), tl(0, 2), tl(3, 2)});
  EXPECT_EQ(f.picture(0), "#####.\n......\n###...\n");
}

// A strip's quad may be drawn as whole rows when it is a rectangle with one plane; whatever it is,
// it must leave the very pixels and depths its two triangles drawn one by one leave.
struct QuadCase {
  const char* name;
  std::vector<D3DTLVERTEX> strip;  // four vertices
  bool textured = true, bilinear = false, alpha = false, depth = false;
  uint32_t cull = D3DCULL_NONE;
  bool visible = true;  // false: culled whole
};

void PrintTo(const QuadCase& c, std::ostream* os) { *os << c.name; }

D3DTLVERTEX tlz(float x, float y, D3DCOLOR c, float u, float v, float z, float rhw = 1) {
  D3DTLVERTEX o = tl(x, y, c, u, v, z);
  o.rhw = rhw;
  return o;
}

class QuadTest : public ::testing::TestWithParam<QuadCase> {};

TEST_P(QuadTest, DrawsWhatItsTwoTrianglesDraw) {
  const QuadCase& c = GetParam();
  constexpr int kW = 40, kH = 30;
  std::mt19937 rng(99);
  std::vector<uint16_t> texels(16 * 16);
  for (auto& t : texels) t = static_cast<uint16_t>(rng());
  std::vector<uint16_t> background(kW * kH), depths(kW * kH);
  for (auto& p : background) p = static_cast<uint16_t>(rng());
  for (auto& z : depths) z = static_cast<uint16_t>(rng());
  const std::vector<D3DTLVERTEX>& v = c.strip;
  // Each call's pixels and depths drawn over the same frame.
  auto draw = [&](D3DPRIMITIVETYPE type, const std::vector<D3DTLVERTEX>& vertices) {
    DeviceFixture f(kW, kH, Format::Rgb565, true);
    for (int y = 0; y < kH; ++y) std::memcpy(f.surface->pixels() + y * f.surface->pitch(), &background[y * kW], 2 * kW);
    std::copy(depths.begin(), depths.end(), f.z->data());
    Texture* tex = make_texture(16, 16, texels);
    if (c.textured) f.device->SetTexture(0, tex);
    f.device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, c.bilinear ? D3DFILTER_LINEAR : D3DFILTER_NEAREST);
    f.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, c.alpha);
    f.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    f.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    f.device->SetRenderState(D3DRENDERSTATE_ZENABLE, c.depth);
    f.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    f.device->SetRenderState(D3DRENDERSTATE_CULLMODE, c.cull);
    EXPECT_EQ(f.draw(type, vertices), D3D_OK);
    std::vector<uint16_t> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out.push_back(f.px(x, y));
    out.insert(out.end(), f.z->data(), f.z->data() + kW * kH);
    f.device->SetTexture(0, nullptr);
    release_texture(tex);
    return out;
  };
  const std::vector<uint16_t> strip = draw(D3DPT_TRIANGLESTRIP, v);
  const std::vector<uint16_t> list = draw(D3DPT_TRIANGLELIST, {v[0], v[1], v[2], v[2], v[1], v[3]});
  EXPECT_EQ(strip != draw(D3DPT_TRIANGLELIST, {}), c.visible);
  for (size_t i = 0; i < strip.size(); ++i)
    ASSERT_EQ(strip[i], list[i]) << (i < kW * kH ? "pixel " : "depth ") << i % (kW * kH) % kW << ","
                                 << i % (kW * kH) / kW;
}

const D3DCOLOR kTint = 0xC0E0A040;

INSTANTIATE_TEST_SUITE_P(
    Table, QuadTest,
    ::testing::Values(
        // Glyph-like: whole pixels, texels 1:1, tinted and alpha-blended.
        QuadCase{"WholePixelsOneToOne", quad(3, 4, 15, 18, kTint, 0, 0.75f, 0.25f, 1.125f), true, false, true},
        QuadCase{"FractionalCornersScaled", quad(2.3f, 1.7f, 17.6f, 11.5f, kTint, -0.3f, 1.9f, 0.1f, 2.7f)},
        QuadCase{"Bilinear", quad(5.5f, 2.25f, 31.75f, 20.5f, kTint, 0.1f, 0.9f, 0.2f, 0.6f), true, true, true},
        // Corners taken down the columns first: q1 and q2 are still opposite.
        QuadCase{"ColumnOrder",
                 {tl(4, 3, kTint, 0, 0), tl(4, 13, kTint, 0, 1), tl(20, 3, kTint, 1, 0), tl(20, 13, kTint, 1, 1)}},
        QuadCase{"ReachingPastTheClip", quad(-7.5f, -3.25f, 33.5f, 50, kTint, 0, 3, 0, 2)},
        // Colours that change evenly: one plane for both triangles.
        QuadCase{"EvenGouraud",
                 {tl(2, 2, 0xFF102030), tl(34, 2, 0xFF902030), tl(2, 26, 0xFF1060B0), tl(34, 26, 0xFF9060B0)},
                 false},
        // A fourth colour off the plane of the other three: two planes.
        QuadCase{"UnevenGouraud",
                 {tl(2, 2, 0xFF102030), tl(34, 2, 0xFF902030), tl(2, 26, 0xFF1060B0), tl(34, 26, 0xFF20FF00)},
                 false},
        QuadCase{"DepthTested",
                 {tlz(3, 3, kTint, 0, 0, 0.2f), tlz(30, 3, kTint, 1, 0, 0.6f), tlz(3, 25, kTint, 0, 1, 0.4f),
                  tlz(30, 25, kTint, 1, 1, 0.8f)},
                 true,
                 false,
                 false,
                 true},
        // Depth beyond 0..1 at a corner: clamped where a row starts.
        QuadCase{"DepthBeyondTheRange",
                 {tlz(3, 3, kTint, 0, 0, -0.3f), tlz(30, 3, kTint, 1, 0, 0.6f), tlz(3, 25, kTint, 0, 1, 0.9f),
                  tlz(30, 25, kTint, 1, 1, 1.8f)},
                 true,
                 false,
                 false,
                 true},
        QuadCase{"Perspective",
                 {tlz(3, 3, kTint, 0, 0, 0, 1), tlz(30, 3, kTint, 1, 0, 0, 0.5f), tlz(3, 25, kTint, 0, 1, 0, 0.25f),
                  tlz(30, 25, kTint, 1, 1, 0, 0.125f)}},
        QuadCase{"Parallelogram",
                 {tl(6, 2, kTint, 0, 0), tl(30, 5, kTint, 1, 0), tl(3, 22, kTint, 0, 1), tl(27, 25, kTint, 1, 1)}},
        // The second triangle folds back over the first.
        QuadCase{"BowTie",
                 {tl(3, 3, kTint, 0, 0), tl(30, 25, kTint, 1, 1), tl(30, 3, kTint, 1, 0), tl(3, 25, kTint, 0, 1)},
                 true,
                 false,
                 true},
        QuadCase{"CulledWinding", quad(3, 4, 15, 18, kTint), true, false, false, false, D3DCULL_CW, false},
        QuadCase{"KeptWinding", quad(3, 4, 15, 18, kTint), true, false, false, false, D3DCULL_CCW}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

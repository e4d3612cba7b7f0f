// The flat-shaded mesh: its software span, line and triangle drawers on a plain screen, and the
// mesh on both paths.
#include "gfx3d/shade_drawers.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_clock.h"
#include "effect_fixture.h"
#include "effect_screen.h"
#include "gfx3d/shade_colour.h"
#include "gfx3d/shaded_mesh.h"

namespace {

using namespace plat::d3d;
using gh2test::EffectScreen;
using gh2test::EffectTest;

constexpr uint16_t kBg = EffectScreen::kBackground;

// Counts frames until the dither is at the start of its cycle (d = 0).
void start_dither_cycle() {
  while (gameClock.GetFrameCount2() % 8 != 0) gameClock.CountFrame();
}

class ShadeDrawers : public ::testing::Test {
 protected:
  void SetUp() override { start_dither_cycle(); }
  EffectScreen screen{true};
  int changed_in_row(int y) {
    int n = 0;
    for (int x = 0; x < EffectScreen::kWidth; ++x) n += screen.px(x, y) != kBg;
    return n;
  }
};

TEST_F(ShadeDrawers, SpanAddsTheColourToThePixelAtItsLevel) {
  draw_shade_span(10, 5, 4, 0x0001, 7);
  const uint16_t expected = static_cast<uint16_t>(level_colour(kBg, 8) + 1);
  for (int x = 10; x < 14; ++x) EXPECT_EQ(screen.px(x, 5), expected) << x;
  EXPECT_EQ(screen.px(9, 5), kBg);
  EXPECT_EQ(screen.px(14, 5), kBg);
}

TEST_F(ShadeDrawers, SpansAreCutToTheScreen) {
  struct Case {
    const char* what;
    int32_t x, y, length;
    int first, count;  // pixels changed in row y
  } cases[] = {
      {"starts left of the screen", -5, 3, 10, 0, 5},
      {"negative length ends before x", 20, 4, -6, 14, 6},
      {"runs past the right edge", EffectScreen::kWidth - 3, 6, 10, EffectScreen::kWidth - 3, 3},
      {"wholly left", -20, 7, 20, 0, 0},
      {"wholly right", EffectScreen::kWidth, 8, 4, 0, 0},
      {"above the screen", 5, -1, 4, 0, 0},
      {"below the screen", 5, EffectScreen::kHeight, 4, 0, 0},
      {"level out of range counts as 15", 30, 9, 2, 30, 2},
  };
  for (const Case& c : cases) {
    draw_shade_span(c.x, c.y, c.length, 0x0421, c.what[0] == 'l' ? 99 : 3);
    if (c.y >= 0 && c.y < EffectScreen::kHeight) {
      EXPECT_EQ(changed_in_row(c.y), c.count) << c.what;
      if (c.count > 0) {
        EXPECT_NE(screen.px(c.first, c.y), kBg) << c.what;
      }
    }
  }
  EXPECT_EQ(screen.px(30, 9), static_cast<uint16_t>(kBg + 0x0421));
  EXPECT_TRUE(screen.guard_intact());
}

TEST_F(ShadeDrawers, BlendLineIsABresenhamLineAtItsOpacity) {
  struct Case {
    const char* what;
    int32_t x0, y0, x1, y1;
    int pixels;
  } cases[] = {
      {"flat", 10, 10, 30, 10, 21},
      {"steep", 40, 10, 45, 40, 31},
      {"backwards", 80, 50, 60, 45, 21},
      {"one point", 100, 100, 100, 100, 1},
      {"half off the left", -10, 60, 9, 70, 10},
      {"wholly off", -30, 5, -2, 9, 0},
  };
  for (const Case& c : cases) {
    const int before = screen.changed();
    draw_blend_line(c.x0, c.y0, c.x1, c.y1, 0x000F0000u | 0xFFFF);
    EXPECT_EQ(screen.changed() - before, c.pixels) << c.what;
  }
  // Opacity 15 replaces the pixel with the colour; larger opacities count as 15.
  EXPECT_EQ(screen.px(30, 10), 0xFFFF);
  draw_blend_line(10, 100, 20, 100, 0x00FF0000u | 0x1234);
  EXPECT_EQ(screen.px(15, 100), 0x1234);
  // Opacity 0: the pixel whole plus a sixteenth of the colour.
  draw_blend_line(10, 110, 20, 110, 0xF800);
  EXPECT_EQ(screen.px(12, 110), static_cast<uint16_t>(kBg + level_colour(0xF800, 1)));
  EXPECT_TRUE(screen.guard_intact());
}

TEST_F(ShadeDrawers, TrianglesFacingTheViewerAreLitAndSeeThrough) {
  // A triangle in the screen plane: s = 0, so k is the dither alone (0 at the cycle's start).
  const int32_t xs[3] = {0, 20, 0}, ys[3] = {0, 0, 20}, zs[3] = {0, 0, 0};
  EXPECT_EQ(face_shade_level(xs, ys, zs), 0);
  EXPECT_EQ(fill_shaded_triangle(40, 40, 0, 0xF800, xs, ys, zs), 1);
  const uint16_t expected = static_cast<uint16_t>(level_colour(kBg, 16) + level_colour(0xF800, 1));
  EXPECT_EQ(screen.px(45, 45), expected);
  EXPECT_EQ(screen.px(39, 40), kBg);
  // The same corners with the other cull sign are culled.
  EXPECT_EQ(fill_shaded_triangle(40, 40, -1, 0xF800, xs, ys, zs), 0);
}

TEST_F(ShadeDrawers, EdgeOnFacesGetAHigherLevelAndFacesWithoutNormalAreSkipped) {
  // Tilted steeply out of the screen plane: the normal lies mostly in the plane.
  const int32_t xs[3] = {0, 10, 0}, ys[3] = {0, 0, 1}, zs[3] = {0, 0, 30};
  EXPECT_EQ(face_shade_level(xs, ys, zs), 7);
  // Corners on one line have no normal: not drawn, and nothing divides by zero.
  const int32_t lx[3] = {0, 10, 20}, ly[3] = {0, 5, 10}, lz[3] = {0, 3, 6};
  EXPECT_EQ(face_shade_level(lx, ly, lz), -1);
  EXPECT_EQ(fill_shaded_triangle(40, 40, 0, 0xFFFF, lx, ly, lz), 0);
  EXPECT_EQ(screen.changed(), 0);
}

TEST_F(ShadeDrawers, DitherFollowsTheFrameCount) {
  const int32_t xs[3] = {0, 20, 0}, ys[3] = {0, 0, 20}, zs[3] = {0, 0, 0};
  const int32_t dither[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(face_shade_level(xs, ys, zs), dither[frame % 8]) << frame;
    gameClock.CountFrame();
  }
}

// A unit square as two faces of opposite winding on screen (face 0: w < 0, face 1: w > 0) with an
// edge on each face.
const float kSquare[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
const int32_t kSquareFaces[] = {0, 1, 2, 0, 3, 2};
const uint16_t kFaceColours[] = {0xF800, 0x001F};
const int32_t kSquareEdges[] = {0x000F07E0, 0, 1, 0x010F07E0, 2, 3};

TEST_F(ShadeDrawers, ShadedMeshDrawsFacesThenTheEdgesOfDrawnFaces) {
  draw_shaded_mesh(80, 60, 0, kSquare, 4, kSquareFaces, kFaceColours, 2, kSquareEdges, 2, 0, 0, 20, 20, 20);
  // The face colours blend in, and the edges of opacity 15 lie on top in their colour.
  EXPECT_NE(screen.px(95, 55), kBg);
  EXPECT_NE(screen.px(85, 45), kBg);
  EXPECT_EQ(screen.px(90, 60), 0x07E0);  // edge 0 along the bottom (screen y 60)
  EXPECT_EQ(screen.px(90, 40), 0x07E0);  // edge 1 along the top
  // With face 1 culled, its edge is not drawn.
  std::fill(screen.frame.begin(), screen.frame.end(), kBg);
  draw_shaded_mesh(80, 60, -1, kSquare, 4, kSquareFaces, kFaceColours, 2, kSquareEdges, 2, 0, 0, 20, 20, 20);
  EXPECT_EQ(screen.px(90, 60), 0x07E0);
  EXPECT_NE(screen.px(90, 40), 0x07E0);
}

TEST_F(ShadeDrawers, ShadedMeshesBeyondTheLimitsDrawNothing) {
  std::vector<float> many(3 * 41, 0.0f);
  std::vector<int32_t> faces(3 * 41, 0);
  std::vector<uint16_t> colours(41, 0xFFFF);
  std::vector<int32_t> edges(3 * 76, 0);
  const int32_t strayEdge[] = {0x000F0000, 0, 9};
  draw_shaded_mesh(80, 60, 0, many.data(), 41, kSquareFaces, kFaceColours, 2, nullptr, 0, 0, 0, 20, 20, 20);
  draw_shaded_mesh(80, 60, 0, kSquare, 4, faces.data(), colours.data(), 41, nullptr, 0, 0, 0, 20, 20, 20);
  draw_shaded_mesh(80, 60, 0, kSquare, 4, kSquareFaces, kFaceColours, 2, edges.data(), 76, 0, 0, 20, 20, 20);
  draw_shaded_mesh(80, 60, 0, kSquare, 4, kSquareFaces, kFaceColours, 2, strayEdge, 1, 0, 0, 20, 20, 20);
  EXPECT_EQ(screen.changed(), 0);
}

class ShadedMeshD3D : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    open_display();
    init_effect_colours();
    start_dither_cycle();
    rec().clear();
  }
};

TEST_F(ShadedMeshD3D, AlwaysDrawsInASceneOfItsOwn) {
  ASSERT_TRUE(begin_3d_pass());
  rec().clear();
  draw_shaded_mesh(80, 60, 0, kSquare, 4, kSquareFaces, kFaceColours, 2, kSquareEdges, 2, 0, 0, 20, 20, 20);
  // The open pass is closed first, so the scenes never nest.
  EXPECT_FALSE(plat::flags_test(runFlags, RF_3D_PASS));
  EXPECT_EQ(rec().calls_named("BeginScene").size(), 1u);
  EXPECT_EQ(rec().calls_named("EndScene").size(), 2u);
  const auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].args[0], static_cast<uint32_t>(D3DPT_TRIANGLELIST));
  EXPECT_EQ(d[0].args[2], 6u);
  EXPECT_EQ(d[1].args[0], static_cast<uint32_t>(D3DPT_LINELIST));
  EXPECT_EQ(d[1].args[2], 4u);
  std::vector<D3DTLVERTEX> v(d[0].data.size() / sizeof(D3DTLVERTEX));
  std::memcpy(v.data(), d[0].data.data(), d[0].data.size());
  EXPECT_EQ(v[0].color, 0x00FF0000u);  // level 0: a face seen square on is clear
  std::vector<D3DTLVERTEX> l(d[1].data.size() / sizeof(D3DTLVERTEX));
  std::memcpy(l.data(), d[1].data.data(), d[1].data.size());
  EXPECT_EQ(l[0].color, 0xF000FF00u);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_DESTBLEND), D3DBLEND_INVSRCALPHA);
}

}  // namespace

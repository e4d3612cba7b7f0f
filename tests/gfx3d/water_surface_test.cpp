// The menu's water surface: its flat start, the wave step, the edges that never spread, the drop
// heights and what one frame draws, on a recording device of its own.
#include "gfx3d/water_surface.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "platform/sys/crt_rand.h"
#include "platform/testing/recording_device.h"

namespace {

using namespace plat::d3d;

constexpr int N = kWaterGridSide;

// A new surface with damping 32 for each test. The accessors look the grid up at every call, so
// after SwapGrids they give the exchanged one.
struct Surface {
  std::unique_ptr<CWaterSurface> s = std::make_unique<CWaterSurface>(32);
  float& h(int row, int col) { return s->waterGrid[row * N + col].y; }
  float& prev(int row, int col) { return s->waterPrevGrid[row * N + col].y; }
};

// The step is the size divided by N = 20, not by N − 1: 400 / 20 = 20 across and 200 / 20 = 10
// down. The last column is therefore at 100 + 19 × 20 = 480, one step short of the right side at
// 500.
TEST(WaterSurface, InitLaysBothGridsFlatOverTheRectangleLessOneStep) {
  Surface w;
  w.s->AddPhase(3);
  w.s->Init(100, 50, 400, 200);
  EXPECT_EQ(w.s->waterPhase, 0);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      for (const D3DVECTOR* g : {w.s->waterGrid, w.s->waterPrevGrid}) {
        EXPECT_FLOAT_EQ(g[i * N + j].x, 100 + 20.0f * static_cast<float>(j));
        EXPECT_FLOAT_EQ(g[i * N + j].z, 50 + 10.0f * static_cast<float>(i));
        EXPECT_EQ(g[i * N + j].y, 0);
      }
  EXPECT_EQ(w.s->GetDamping(), 32u);
}

TEST(WaterSurface, AFlatRaisedSurfaceSinksByThirtyOneOver128InAStep) {
  Surface w;
  w.s->Init(0, 0, 200, 200);
  // Both grids are raised, edges included, so that points beside an edge see the same heights as
  // those in the middle and all come to 64 × 31 / 128 = 15.5.
  for (int i = 0; i < N * N; ++i) w.s->waterGrid[i].y = w.s->waterPrevGrid[i].y = 64;
  w.s->Step();
  for (int i = 1; i < N - 1; ++i)
    for (int j = 1; j < N - 1; ++j) EXPECT_FLOAT_EQ(w.prev(i, j), 64 * 31.0f / 128) << i << "," << j;
  EXPECT_EQ(w.prev(0, 5), 64) << "the edges of the previous grid are never written";
  EXPECT_EQ(w.h(5, 5), 64) << "the current grid is only read";
}

TEST(WaterSurface, AnEdgeHeightAlternatesAndNeverSpreads) {
  Surface w;
  w.s->Init(0, 0, 200, 200);
  // Only the current grid gets the height. As the step leaves edges alone, each exchange brings up
  // the other grid's value: −30, 0, −30, 0.
  w.h(0, 7) = -30;
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(w.h(0, 7), frame % 2 == 0 ? -30 : 0) << "frame " << frame;
    w.s->Step();
    w.s->SwapGrids();
  }
  EXPECT_NE(w.h(1, 7), 0) << "it moves the inner point next to it";
  EXPECT_EQ(w.h(0, 6), 0) << "but not its edge neighbours";
}

TEST(WaterSurface, DropsLandOnOnePointWithinMinus45To50) {
  float lowest = 1000, highest = -1000;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    Surface w;
    w.s->Init(0, 0, 200, 200);
    plat::srand(seed);
    // Without a device the surface still moves, which is all this test needs.
    w.s->Draw(nullptr, nullptr);
    int changed = 0;
    for (int i = 0; i < N * N; ++i) {
      const float v = w.s->waterPrevGrid[i].y;  // the grid that got the drop, exchanged after the step
      if (v == 0) continue;
      ++changed;
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    // Not exactly one: a drop may have height 0, for instance (90 + 10) / 2 − 50, and then no
    // point differs.
    EXPECT_LE(changed, 1) << "seed " << seed;
  }
  EXPECT_GE(lowest, -45.0f);
  EXPECT_LE(highest, 50.0f);
  EXPECT_LT(lowest, -40.0f) << "the drops cover their range";
  EXPECT_GT(highest, 45.0f);
}

TEST(WaterSurface, AFrameDrawsTheGridAsHalfOpaqueStripsShiftedByTheirHeights) {
  Surface w;
  w.s->Init(100, 50, 380, 380);
  RecordingDevice device(nullptr);
  w.s->Splash();
  plat::srand(3);
  // Draws the same three numbers the frame will use, in its order: height, row, column. Seeding
  // again below makes Draw start from the same place. The height runs from 10 / 2 − 50 = −45 to
  // 200 / 2 − 50 = 50 in halves.
  const int r1 = plat::rand(), r2 = plat::rand(), r3 = plat::rand();
  const int dropRow = r2 % N, dropCol = r3 % N;
  const float dropHeight = static_cast<float>(r1 % 191 + 10) / 2 - 50;
  plat::srand(3);
  w.s->Draw(&device, nullptr);
  const auto draws = device.calls_named("DrawPrimitive");
  ASSERT_EQ(draws.size(), 19u * 19u);
  EXPECT_EQ(device.last_render_state(D3DRENDERSTATE_DESTBLEND), D3DBLEND_INVSRCALPHA);
  EXPECT_EQ(device.last_stage_state(0, D3DTSS_ALPHAOP), D3DTOP_SELECTARG1) << "stage 0 back to the effect state";
  // The heights drawn are those of the grid before the exchange: the splash and the drop.
  auto height_at = [&](int i, int j) -> float {
    // The drop is tested first because it replaces a splash height on the same point.
    if (i == dropRow && j == dropCol) return dropHeight;
    if (i == 1 && j == 1) return -20;
    if (i == 10 && j == 10) return -30;
    return 0;
  };
  for (int i = 0; i < N - 1; ++i)
    for (int j = 0; j < N - 1; ++j) {
      const auto& c = draws[static_cast<size_t>(i * (N - 1) + j)];
      EXPECT_EQ(c.args[0], static_cast<uint32_t>(D3DPT_TRIANGLESTRIP));
      D3DTLVERTEX v[4];
      std::memcpy(v, c.data.data(), sizeof v);
      const int pts[4][2] = {{i + 1, j}, {i, j}, {i + 1, j + 1}, {i, j + 1}};
      for (int k = 0; k < 4; ++k) {
        // A height of −20 moves a vertex 5 to the left and 10 up. The grid step is 380 / 20 = 19,
        // while the 19 under the texture coordinates is the number of cells, so the texture spans
        // 0 to 1.
        const float h = height_at(pts[k][0], pts[k][1]);
        EXPECT_FLOAT_EQ(v[k].sx, 100 + 19.0f * static_cast<float>(pts[k][1]) + h / 4) << i << "," << j;
        EXPECT_FLOAT_EQ(v[k].sy, 50 + 19.0f * static_cast<float>(pts[k][0]) + h / 2) << i << "," << j;
        EXPECT_EQ(v[k].color, 0x7FFFFFFFu);
        EXPECT_NEAR(v[k].tu, static_cast<float>(pts[k][1]) / 19, 1e-6);
        EXPECT_NEAR(v[k].tv, static_cast<float>(pts[k][0]) / 19, 1e-6);
      }
    }
}

}  // namespace

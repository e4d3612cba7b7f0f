// Back-face culling in the device: triangles facing away (and those without area) are dropped
// before they reach the rasteriser, which must leave the very pixels the rasteriser's own culling
// gives, also for corners on the edge of a snapping step and for positions it clips first.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/d3d_fixture.h"
#include "platform/d3d/raster.h"

namespace triangle_cull_test {

namespace {

using namespace d3dtest;

constexpr int kSize = 40;

// Random screen triangles, many small and many with corners on half and whole sixteenths of a
// pixel (where the snapping rounds), some nearly without area, a few with a corner far outside.
std::vector<D3DTLVERTEX> random_triangles(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-4.0f, kSize + 4.0f);
  std::uniform_int_distribution<int> step(-64, 64);
  std::vector<D3DTLVERTEX> v;
  for (int t = 0; t < 300; ++t) {
    const float x = pos(rng), y = pos(rng);
    const auto colour = static_cast<D3DCOLOR>(rng() | 0xFF000000u);
    for (int k = 0; k < 3; ++k) {
      float dx = static_cast<float>(step(rng)) / 32.0f, dy = static_cast<float>(step(rng)) / 32.0f;
      if (t % 7 == 0 && k == 2) dx = dy = 0.03125f;  // a sliver
      v.push_back(tl(x + dx * (t % 3 == 0 ? 8.0f : 1.0f), y + dy * (t % 3 == 0 ? 8.0f : 1.0f), colour + k * 40));
    }
    if (t % 50 == 1) v[v.size() - 2].sx = 5000.0f + static_cast<float>(t);
    if (t % 50 == 2) v[v.size() - 2].sy = -20000.0f;
    if (t % 50 == 3) v[v.size() - 3].sx = std::numeric_limits<float>::quiet_NaN();
  }
  return v;
}

RVertex screen_vertex(const D3DTLVERTEX& t) {
  RVertex r;
  r.x = t.sx;
  r.y = t.sy;
  r.z = t.sz;
  r.rhw = t.rhw;
  r.a = static_cast<float>(t.color >> 24);
  r.r = static_cast<float>((t.color >> 16) & 255);
  r.g = static_cast<float>((t.color >> 8) & 255);
  r.b = static_cast<float>(t.color & 255);
  r.u = t.tu;
  r.v = t.tv;
  return r;
}

TEST(TriangleCull, TheDeviceDropsWhatTheRasteriserWouldDrop) {
  const struct {
    const char* name;
    uint32_t mode;
    int cull;
    D3DPRIMITIVETYPE type;
  } cases[] = {
      {"clockwise list", D3DCULL_CW, 1, D3DPT_TRIANGLELIST},
      {"counter-clockwise list", D3DCULL_CCW, -1, D3DPT_TRIANGLELIST},
      {"clockwise fan", D3DCULL_CW, 1, D3DPT_TRIANGLEFAN},
      {"counter-clockwise fan", D3DCULL_CCW, -1, D3DPT_TRIANGLEFAN},
  };
  for (const auto& c : cases) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      const std::vector<D3DTLVERTEX> v = random_triangles(seed);
      std::vector<uint16_t> order(v.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint16_t>(order.size() - 1 - i);

      DeviceFixture f(kSize, kSize, Format::Rgb565);
      f.fill(0x0841);
      f.device->SetRenderState(D3DRENDERSTATE_CULLMODE, c.mode);
      f.device->BeginScene();
      ASSERT_EQ(f.device->DrawIndexedPrimitive(c.type, D3DFVF_TLVERTEX, v.data(), static_cast<uint32_t>(v.size()),
                                               order.data(), static_cast<uint32_t>(order.size()), 0),
                D3D_OK);
      f.device->EndScene();

      // The same triangles, in the same order, straight to the rasteriser.
      std::vector<uint16_t> want(kSize * kSize, 0x0841);
      RasterTarget t;
      t.pixels = reinterpret_cast<uint8_t*>(want.data());
      t.pitch = kSize * 2;
      t.clipRight = t.clipBottom = kSize;
      RasterState s;
      s.zFunc = D3DCMP_LESSEQUAL;
      const RasterPass pass = prepare_raster(t, s);
      auto at = [&](size_t i) { return screen_vertex(v[order[i]]); };
      const size_t n = order.size();
      for (size_t i = 0; i + 2 < n; i += c.type == D3DPT_TRIANGLELIST ? 3 : 1) {
        if (c.type == D3DPT_TRIANGLELIST)
          draw_triangle(pass, at(i), at(i + 1), at(i + 2), c.cull);
        else
          draw_triangle(pass, at(0), at(i + 1), at(i + 2), c.cull);
      }
      int drawn = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          ASSERT_EQ(f.px(x, y), want[y * kSize + x]) << x << "," << y;
          drawn += want[y * kSize + x] != 0x0841;
        }
      EXPECT_GT(drawn, 0);
    }
  }
}

TEST(TriangleCull, OneTriangleEachWayRoundDrawsOnlyTheKeptOne) {
  const struct {
    uint32_t mode;
    bool clockwiseDrawn, counterDrawn;
  } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
  // Clockwise on the screen (y down): left, right, below.
  const std::vector<D3DTLVERTEX> clockwise = {tl(2, 2), tl(14, 2), tl(2, 14)};
  const std::vector<D3DTLVERTEX> counter = {tl(2, 2), tl(2, 14), tl(14, 2)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    DeviceFixture f(16, 16, Format::Rgb565);
    f.device->SetRenderState(D3DRENDERSTATE_CULLMODE, c.mode);
    f.fill(0);
    f.draw(D3DPT_TRIANGLELIST, clockwise);
    EXPECT_EQ(f.px(4, 4) != 0, c.clockwiseDrawn);
    f.fill(0);
    f.draw(D3DPT_TRIANGLELIST, counter);
    EXPECT_EQ(f.px(4, 4) != 0, c.counterDrawn);
  }
}

}  // namespace
}  // namespace triangle_cull_test

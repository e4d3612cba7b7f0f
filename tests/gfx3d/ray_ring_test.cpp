// The ray ring and the prism on the driver's software device behind a recorder: their own scene,
// the back buffer lock around it, and the geometry of the rays.
#include "gfx3d/ray_ring.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "render/primitives/render_target.h"

namespace {

using namespace plat::d3d;
using gh2test::EffectTest;

// The recorder keeps vertices as raw bytes, so the count comes from the byte size and the copy
// goes through memcpy rather than a pointer cast.
std::vector<D3DTLVERTEX> vertices_of(const RecordedCall& c) {
  std::vector<D3DTLVERTEX> v(c.data.size() / sizeof(D3DTLVERTEX));
  std::memcpy(v.data(), c.data.data(), c.data.size());
  return v;
}

// The recording is cleared after the display opens, so the scene and draw counts below cover the
// tested call alone.
class RayRing : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    open_display();
    rec().clear();
  }
};

TEST_F(RayRing, BracketsItsOwnSceneAndRelocksTheBackBuffer) {
  // Starting from null means that the pointer checked below can have been set only by
  // draw_ray_ring.
  renderTarget.renderPixels = nullptr;
  draw_ray_ring(400, 300, 5);
  EXPECT_EQ(rec().calls_named("BeginScene").size(), 1u);
  EXPECT_EQ(rec().calls_named("EndScene").size(), 1u);
  EXPECT_EQ(renderTarget.renderPixels, dxDispDev->getBackBuffer()->pixels());
  EXPECT_EQ(renderTarget.pitch, dxDispDev->getBackBuffer()->pitch());
  EXPECT_EQ(draws().size(), 10u);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_SRCBLEND), D3DBLEND_ONE);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_DESTBLEND), D3DBLEND_ONE);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_CULLMODE), D3DCULL_CCW);
}

TEST_F(RayRing, SystemMemoryFrameLeavesTheRenderTargetAlone) {
  renderOptions = RO_FRAME_BUFFER;
  uint8_t marker = 0;
  // The address of a local variable can't equal the back buffer's, so any relock would show as a
  // changed pointer.
  renderTarget.renderPixels = &marker;
  draw_ray_ring(400, 300, 5);
  EXPECT_EQ(rec().calls_named("BeginScene").size(), 1u);
  EXPECT_EQ(rec().calls_named("EndScene").size(), 1u);
  EXPECT_EQ(renderTarget.renderPixels, &marker);
  // renderOptions is a global, so it is put back here for the code that runs next.
  renderOptions = 0;
}

TEST_F(RayRing, EachRayIsAFortyPixelQuadAtItsPolarOffset) {
  draw_ray_ring(400, 300, 3);
  const auto d = draws();
  ASSERT_EQ(d.size(), 10u);
  // Ten rays at steps of 36 degrees fill the circle. The tables below repeat the length, base and
  // slope of each ray in drawing order: ray 0 has length 100, base -5, slope 36 and angle 0.
  for (int ray = 0; ray < 10; ++ray) {
    EXPECT_EQ(d[ray].args[0], static_cast<uint32_t>(D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(d[ray].args[2], 6u);
    const auto v = vertices_of(d[ray]);
    // Corners 0 and 5 are opposite: the quad's centre is the ray's offset from (400, 300).
    int16_t dx = 0, dy = 0;
    float angle = 0;
    const int32_t slopes[10] = {36, 30, 40, 50, 70, 25, 90, 15, 35, 30};
    const int32_t bases[10] = {-5, 10, 50, 0, 0, 5, -30, 50, 0, 7};
    const int32_t lengths[10] = {100, 80, 70, 60, 50, 90, 75, 81, 83, 86};
    // The expected offset comes from polar_offset itself, so this checks the arguments and the
    // placing of the quad, not the polar arithmetic.
    polar_offset(&dx, &dy, &angle, 3, lengths[ray], 15, bases[ray], slopes[ray], 1, 36 * ray);
    EXPECT_NEAR((v[0].sx + v[5].sx) / 2, 400 + dx, 0.01) << ray;
    EXPECT_NEAR((v[0].sy + v[5].sy) / 2, 300 + dy, 0.01) << ray;
    // Corners 1 and 4 are the neighbours of corner 0. Measuring with hypot makes the check hold
    // however the quad is turned.
    EXPECT_NEAR(std::hypot(v[1].sx - v[0].sx, v[1].sy - v[0].sy), 40, 0.01) << ray;
    EXPECT_NEAR(std::hypot(v[4].sx - v[0].sx, v[4].sy - v[0].sy), 40, 0.01) << ray;
    EXPECT_EQ(v[2].tv, 0.5f);
    EXPECT_EQ(v[5].tu, 1.0f);
  }
}

TEST_F(RayRing, PrismDrawsItsSidesAndBothEndsInItsOwnScene) {
  draw_prism(300, 200, 0.3f, 0.2f);
  EXPECT_EQ(rec().calls_named("BeginScene").size(), 1u);
  EXPECT_EQ(rec().calls_named("EndScene").size(), 1u);
  const auto d = draws();
  ASSERT_EQ(d.size(), 3u);
  // The order of the draws matters here: the 14 side vertices come first, then 6 for one end and 6
  // for the other.
  EXPECT_EQ(d[0].args[2], 14u);
  EXPECT_EQ(d[1].args[2], 6u);
  EXPECT_EQ(d[2].args[2], 6u);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_ALPHABLENDENABLE), 0);
  EXPECT_EQ(rec().last_render_state(D3DRENDERSTATE_CULLMODE), D3DCULL_CW);
  // Unturned, the column's first side point is (0, 50) at the near end, moved to (x, y).
  rec().clear();
  // With both angles 0 the point (0, 50) is only moved by (300, 200), which gives (300, 250).
  // Vertex 13 is the last of the 14 and closes the texture at (1, 1).
  draw_prism(300, 200, 0, 0);
  const auto v = vertices_of(draws()[0]);
  EXPECT_FLOAT_EQ(v[0].sx, 300);
  EXPECT_FLOAT_EQ(v[0].sy, 250);
  EXPECT_EQ(v[13].tu, 1.0f);
  EXPECT_EQ(v[13].tv, 1.0f);
}

}  // namespace

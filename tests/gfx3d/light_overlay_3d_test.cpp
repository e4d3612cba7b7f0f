// The light overlay on the Direct3D path: the map's darkness into the overlay texture's alpha and
// one stretched quad over the view, whose texture co-ordinates keep to the map's 1024 x 768 area.
#include <gtest/gtest.h>

#include <cstring>

#include "effect_fixture.h"
#include "gfx3d/hooks.h"
#include "gfx3d/light_map.h"
#include "gfx3d/light_overlay.h"
#include "gfx3d/texture.h"
#include "render/primitives/render_target.h"

namespace {

class DirectOverlayTest : public gh2test::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    open_display();
    set_render_target(nullptr, 1600, 800, 600);
    CTexture& overlay = textureSlots[999];
    ASSERT_EQ(overlay.Create(nullptr, nullptr, 128, 128, kTextureRequest4444, -1, 0), 0);
    lightSurface = overlay.surface;
    uiFlags.fetch_or(kLightTexels16);
    lightMap = lightBuffer;
  }
  void TearDown() override {
    uiFlags.fetch_and(~kLightTexels16);
    reset_render_target();
    EffectTest::TearDown();
  }
  uint16_t texel(int i) {
    plat::d3d::TextureLock lock;
    lightSurface->Lock(&lock);
    uint16_t t;
    std::memcpy(&t, lock.pixels + i * 2, 2);
    lightSurface->Unlock();
    return t;
  }
};

TEST_F(DirectOverlayTest, TheMapBecomesTheTexturesAlphaOverOneQuad) {
  lightBuffer[0] = 0;
  lightBuffer[1] = 255;
  draw_light_map_overlay(0, 0);
  EXPECT_EQ(texel(0) & 0xF000, 0xF000);
  EXPECT_EQ(texel(1) & 0xF000, 0);
  const auto calls = draws();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].data.size(), 4 * sizeof(plat::d3d::D3DTLVERTEX));
  plat::d3d::D3DTLVERTEX quad[4];
  std::memcpy(quad, calls[0].data.data(), sizeof quad);
  // In 800 x 600 only 800 / 1024 of the map is on the screen.
  EXPECT_FLOAT_EQ(quad[3].sx, 800);
  EXPECT_FLOAT_EQ(quad[3].sy, 600);
  EXPECT_FLOAT_EQ(quad[3].tu, 0.99f * 800 / 1024);
  EXPECT_FLOAT_EQ(quad[3].tv, 800.0f / 1024);
  EXPECT_FLOAT_EQ(quad[0].tu, 0.01f);
}

TEST_F(DirectOverlayTest, FogBitZeroDrawsNoOverlay) {
  gfx3dHooks.fogOfWar = [] { return 1u; };
  draw_light_map_overlay(0, 0);
  EXPECT_TRUE(draws().empty());
}

}  // namespace

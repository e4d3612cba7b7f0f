// The effect drawers' set-up: the display driver with its game mode (800 × 600, 16 bits, full
// screen) on the scripted DirectDraw system, whose software device is wrapped in a recorder, the
// Direct3D passes on, and helpers to read the back buffer and to make textures of one colour.
#pragma once

#include <cstring>
#include <vector>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "display/cdisplay.h"
#include "display/dxdriver_fixture.h"
#include "display/frame_present.h"
#include "gfx3d/reset.h"
#include "platform/d3d/texture.h"
#include "platform/testing/recording_device.h"

namespace gh2test {

// The scripted system, whose devices record their calls.
class RecordingSystem : public dxtest::FakeSystem {
 public:
  plat::d3d::RecordingDevice* recorder = nullptr;
  plat::d3d::HRESULT CreateDevice(plat::d3d::Direct3D* d3d, const plat::d3d::GUID& device, plat::dd::Surface* target,
                                  plat::d3d::Device** out) override {
    plat::d3d::HRESULT r = FakeSystem::CreateDevice(d3d, device, target, out);
    if (r == 0 && out && *out) *out = recorder = new plat::d3d::RecordingDevice(*out, true);
    return r;
  }
};

class EffectTest : public dxtest::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    reset_gfx3d_state();
    dxsys::set_dx_system(&system);
  }
  void TearDown() override {
    if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
    dxDispDev = nullptr;
    reset_gfx3d_state();
    for (plat::d3d::Texture* t : textures) plat::d3d::release_texture(t);
    d3dMode = 0;
    DriverTest::TearDown();
  }
  // The driver in the game mode, made the display's; 3D passes on.
  void open_display(plat::dd::Format format = plat::dd::Format::Rgb565) {
    plat::dd::set_mode_pixel_format(format);
    screenWidth = 800;
    screenHeight = 600;
    dxDispDev = &open(1);
    d3dMode = 4;
    ASSERT_NE(system.recorder, nullptr);
  }
  plat::d3d::RecordingDevice& rec() { return *system.recorder; }
  std::vector<plat::d3d::RecordedCall> draws() const { return system.recorder->calls_named("DrawPrimitive"); }

  // Ends the pass and reads a back-buffer pixel.
  uint16_t pixel(int x, int y) {
    if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
    plat::dd::Surface* back = dxDispDev->getBackBuffer();
    uint16_t v;
    std::memcpy(&v, back->pixels() + y * back->pitch() + x * 2, 2);
    return v;
  }
  // Locked like any write of the CPU's: draws the device still holds are drawn first.
  void fill_back(uint16_t v) {
    plat::dd::Surface* back = dxDispDev->getBackBuffer();
    plat::dd::LockInfo lock;
    ASSERT_EQ(back->Lock(&lock), plat::dd::DD_OK);
    for (int y = 0; y < back->height(); ++y)
      for (int x = 0; x < back->width(); ++x) std::memcpy(lock.pixels + y * lock.pitch + x * 2, &v, 2);
    back->Unlock();
  }
  // A 4 × 4 ARGB4444 texture of one texel value, released after the test.
  plat::d3d::Texture* texture_of(uint16_t texel) {
    plat::d3d::Texture* t = nullptr;
    EXPECT_EQ(plat::d3d::create_texture(4, 4, plat::d3d::pixel_format_of(plat::d3d::TexFormat::Argb4444), &t), 0);
    plat::d3d::TextureLock lock;
    t->Lock(&lock);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) std::memcpy(lock.pixels + y * lock.pitch + x * 2, &texel, 2);
    t->Unlock();
    textures.push_back(t);
    return t;
  }

  RecordingSystem system;
  std::vector<plat::d3d::Texture*> textures;
};

}  // namespace gh2test

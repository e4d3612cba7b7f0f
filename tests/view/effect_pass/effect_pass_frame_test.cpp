// The effect pass with the real drawers and no Direct3D path (the no-3D option): the kinds that
// only draw on Direct3D leave the frame and the light map as they were; the star burst adds only
// its light; kind 6 still frees its slot.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "../plain_battle.h"
#include "base/reset.h"
#include "base/screen_mode.h"
#include "battle/control/particle_pool.h"
#include "battle/control/reset.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/reset.h"
#include "battle/troops/sight.h"
#include "core/reset.h"
#include "data/reset.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "gfx3d/light_map.h"
#include "gfx3d/reset.h"
#include "platform/sys/addrwin.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/reset.h"

namespace {

// Sets up a one-colour 640 x 480 frame, a patterned light map and a single effect slot. The tests
// compare checksums of frame and light map from before and after draw_effect_slots, so they need
// no knowledge of what a kind would have drawn.
class EffectFrameTest : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    viewtest::make_plain_battle(16, 12, battle, units);
    viewMap = visibilityMaps[0];
    set_colour_format_words(0xF800, 0x07E0, 0x001F);
    screenWidth = 640, screenHeight = 480;
    pixels.assign(static_cast<size_t>(screenWidth) * screenHeight, 0x1234);
    set_render_target(reinterpret_cast<uint8_t*>(pixels.data()), screenWidth * 2, screenWidth, screenHeight);
    d3dMode = 4;
    renderOptions = RO_NO_3D;
    // The pattern stays at 199 or below, so the light bitmap's 40 can be added to any byte without
    // overflow (199 + 40 = 239) and added light shows in the sum.
    for (int i = 0; i < kLightMapBytes; ++i) lightBuffer[i] = static_cast<uint8_t>(i * 7 % 200);
    lightMap = lightBuffer;
    roundLight.assign(64 * 64, 40);
    lightBitmap = roundLight.data();
    parts = static_cast<Particle*>(alloc_particles(nullptr, 0, 4 * sizeof(Particle)));
    ASSERT_NE(parts, nullptr);
    // Four live particles, matching the slot length of 4 that fill() sets.
    for (int i = 0; i < 4; ++i) {
      parts[i] = Particle{};
      parts[i].x = static_cast<int16_t>(200 + i * 10), parts[i].y = 5, parts[i].z = 200, parts[i].life = 20;
    }
  }
  void TearDown() override {
    // lightBitmap points into roundLight, which dies with the fixture, so the global must not
    // outlive it.
    lightMap = nullptr, lightBitmap = nullptr;
    units.reset();
    battle.reset();
  }
  // Fills slot 0 with values that serve every kind tested. It starts from an empty slot, so
  // nothing that one kind's frame changed carries over to the next.
  void fill(int kind) {
    EffectSlot& s = effectSlots[0];
    s = EffectSlot{};
    s.x = 200, s.y = 200, s.step = 5, s.length = 4, s.distX = 220, s.distY = 220, s.owner = -1;
    s.accumulator = 10, s.arcA = 1, s.arcB = 2, s.launchHeight = 4;
    // The slot keeps the particles' address in a 32-bit field, hence the conversion through
    // to_addr32 instead of a plain pointer.
    s.picture = static_cast<int32_t>(plat::to_addr32(parts));
    s.kind = kind;
  }
  // Multiplying by 31 at each step makes the sum depend on position, so pixels that merely trade
  // places are noticed too. Unsigned overflow just wraps.
  uint64_t frame_sum() const {
    uint64_t sum = 0;
    for (size_t i = 0; i < pixels.size(); ++i) sum = sum * 31 + pixels[i];
    return sum;
  }
  uint64_t light_sum() const {
    uint64_t sum = 0;
    for (int i = 0; i < kLightMapBytes; ++i) sum = sum * 31 + lightBuffer[i];
    return sum;
  }

  gh2test::ResetState state{reset_view_state,    reset_troops_state,     reset_control_state,
                            reset_core_state,    reset_data_state,       reset_base_state,
                            reset_frame_present, reset_primitives_state, reset_gfx3d_state};
  std::unique_ptr<battlegen::GeneratedBattle> battle;
  std::unique_ptr<battlegen::BattleUnits> units;
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> roundLight;
  Particle* parts = nullptr;
};

TEST_F(EffectFrameTest, Direct3dKindsLeaveFrameAndLightAsTheyWere) {
  for (int kind : {4, 5, 18, 19, 13, 20, 22, 23, 28, 29, 31, 43, 45, 48, 49, 51, 54, 55, 56, 57, 58, 59}) {
    SCOPED_TRACE(kind);
    // Taken anew for each kind, so a difference is reported under the kind that caused it.
    const uint64_t frame = frame_sum(), light = light_sum();
    fill(kind);
    draw_effect_slots();
    EXPECT_EQ(frame_sum(), frame);
    EXPECT_EQ(light_sum(), light);
  }
}

TEST_F(EffectFrameTest, TheStarBurstOnlyAddsItsLight) {
  const uint64_t frame = frame_sum(), light = light_sum();
  fill(38);
  draw_effect_slots();
  EXPECT_EQ(frame_sum(), frame);
  // Only a change is asked for, not an amount; the frame check above rules out drawn pixels.
  EXPECT_NE(light_sum(), light);
}

TEST_F(EffectFrameTest, ABoltSlotIsFreedAfterItsFrame) {
  fill(6);
  // One call is enough: the slot's kind is back to 0 even though the bolt itself has no Direct3D
  // path to be drawn on.
  draw_effect_slots();
  EXPECT_EQ(effect_slot_kind(0), 0);
}

}  // namespace

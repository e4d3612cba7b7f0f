// The effect pass's set-up on top of the late passes': slots written word by word, the Direct3D
// path switched on or off, cache textures of a given size, and a 16-bit frame to write dots into.
#pragma once

#include <map>
#include <vector>

#include "battle/control/particle_pool.h"
#include "battle/troops/effect_slot.h"
#include "core/game_clock.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "gfx3d/sprite_quad.h"
#include "late_pass_fixture.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/crt_rand.h"
#include "view/frame_passes.h"

namespace mainpasstest {

class EffectPassTest : public LatePassTest {
 protected:
  void SetUp() override {
    LatePassTest::SetUp();
    set_sprite_quad_defaults();
    frameScrollX = 0, frameScrollY = 0;
    pixels.assign(static_cast<size_t>(screenWidth) * screenHeight, 0);
    set_render_target(reinterpret_cast<uint8_t*>(pixels.data()), screenWidth * 2, screenWidth, screenHeight);
    renderTarget.clipBottom = screenHeight;
    use_3d(false);
  }
  // The Direct3D path on (d3dMode 4) or off by the no-3D option.
  void use_3d(bool on) {
    d3dMode = 4;
    renderOptions = on ? 0u : static_cast<uint32_t>(RO_NO_3D);
  }
  // Slot `index` of the kind at (x, y) with words p1..p13 as given and the data word.
  EffectSlot& slot(int index, int kind, int x, int y, const std::map<int, int>& words = {}, int32_t data = 0) {
    EffectSlot& s = effectSlots[index];
    s = EffectSlot{};
    s.x = static_cast<int16_t>(x), s.y = static_cast<int16_t>(y);
    les16* w[14] = {nullptr,  &s.startHeight, &s.step,      &s.length, &s.signY, &s.signX, &s.distX,
                    &s.distY, &s.accumulator, &s.direction, &s.owner,  &s.arcA,  &s.arcB,  &s.launchHeight};
    s.owner = -1;
    for (const auto& [n, v] : words) *w[n] = static_cast<int16_t>(v);
    s.picture = data;
    s.kind = kind;
    return s;
  }
  void cache(int32_t id, int32_t size) { rec.cacheTextures[id] = {size, size}; }
  uint16_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * screenWidth + x]; }
  // Calls other than the frame's light, in order.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const DrawCall& c : rec.calls) out.push_back(c.what);
    return out;
  }

  std::vector<uint16_t> pixels;
};

}  // namespace mainpasstest

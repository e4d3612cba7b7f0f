// A software screen for the effect drawers: a 160 × 120 screen that is the render target and the
// primitives' clip, inside a guard frame of 8 pixels, with the colour format, fade tables, line
// loops and effect colours of 5-6-5 or 5-5-5 pixels. Direct3D is off (renderOptions RO_NO_3D).
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/screen_mode.h"
#include "core/reset.h"
#include "display/frame_present.h"
#include "display/reset.h"
#include "gfx3d/effect_colours.h"
#include "gfx3d/reset.h"
#include "render/primitives/alpha_primitives.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/lines.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace gh2test {

class EffectScreen {
 public:
  static constexpr int kWidth = 160, kHeight = 120, kGuard = 8, kStride = kWidth + 2 * kGuard;
  static constexpr uint16_t kBackground = 0x4210;

  ResetState state{reset_gfx3d_state, reset_primitives_state, reset_display_state, reset_core_state, reset_base_state};
  std::vector<uint16_t> frame = std::vector<uint16_t>(kStride * (kHeight + 2 * kGuard), kBackground);

  explicit EffectScreen(bool is565) {
    if (is565) {
      set_colour_format_words(0xF800, 0x07E0, 0x001F);
    } else {
      set_colour_format_words(0x7C00, 0x03E0, 0x001F);
    }
    build_fade_tables();
    select_line_format(is565 ? 565 : 555);
    screenWidth = kWidth;
    screenHeight = kHeight;
    set_render_target(reinterpret_cast<uint8_t*>(&px(0, 0)), kStride * 2, kWidth, kHeight);
    set_primitive_clip(kWidth, kHeight);
    renderOptions = RO_NO_3D;
    init_effect_colours();
  }

  // Screen pixel (x, y); the guard frame lies at −8..−1 and past the last column and row.
  uint16_t& px(int x, int y) { return frame[(y + kGuard) * kStride + x + kGuard]; }
  int changed() const {
    int n = 0;
    for (const uint16_t p : frame) n += p != kBackground;
    return n;
  }
  bool guard_intact() {
    for (int y = -kGuard; y < kHeight + kGuard; ++y)
      for (int x = -kGuard; x < kWidth + kGuard; ++x) {
        const bool onScreen = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
        if (!onScreen && px(x, y) != kBackground) return false;
      }
    return true;
  }
};

}  // namespace gh2test

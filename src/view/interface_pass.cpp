// The end of the frame: the interface over the finished view, either straight into the frame or,
// when the view was drawn in system memory, after the frame has been copied into the back buffer;
// then the debug step.
//
// Ordinary path: the tool tip, the command bar, the minimap's frame box and the minimap while it is
// shown, the cursor into the frame (mode 1), all drawn down to the screen's bottom.
// System-memory path: the back buffer locked (nothing of the path when that fails, and
// RO_FRAME_BUFFER stays set for the next frame to try again), RO_FRAME_BUFFER cleared while the
// path runs, the frame copied in, the lightning glow strips in a scene of their own between an
// unlock and a relock, then the tool tip, command bar, minimap (no frame box) and cursor, the back
// buffer unlocked and RO_FRAME_BUFFER set again.
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "gfx3d/lightning.h"
#include "render/primitives/render_target.h"
#include "view/battle_frame.h"
#include "view/cursor_choice.h"
#include "view/frame_end.h"
#include "view/frame_end_calls.h"
#include "view/hooks.h"
#include "view/late_pass_calls.h"
#include "view/main_pass_calls.h"

namespace {

constexpr int32_t kMinimapFrameStyle = 2, kMinimapFrameBlend = -1;
constexpr int32_t kQuadLeft = 0, kQuadTop = 668, kQuadRight = 99, kQuadBottom = 767;

void down_to_screen_bottom() {
  renderTarget.clipBottom = screenHeight;
  renderTarget.height = screenHeight;
}

bool minimap_shown() { return plat::flags_test(uiFlags, UF_MINIMAP_SHOWN); }

void frame_box_of_minimap() {
  const int32_t* r = displayHooks.minimapRect;
  if (r == nullptr) return;
  viewHooks.drawFrameBox(r[0] + 1, r[1] + 1, r[2] - 1, r[3] - 1, kMinimapFrameStyle, kMinimapFrameBlend);
}

void point_at(uint8_t* pixels, int32_t pitch) {
  renderTarget.renderPixels = pixels;
  renderTarget.pitch = pitch;
}

}  // namespace

void draw_interface() {
  down_to_screen_bottom();
  call_troop_tooltip();
  viewHooks.drawCommandBar();
  if (minimap_shown()) {
    frame_box_of_minimap();
    call_minimap();
  }
  call_cursor(1);
}

int32_t draw_memory_frame() {
  uint8_t* back = nullptr;
  int32_t pitch = 0;
  if (!call_lock_back(&back, &pitch)) return renderTarget.pitch;
  plat::flags_clear(renderOptions, RO_FRAME_BUFFER);

  const int32_t bottom =
      plat::flags_test(runFlags, RF_COMMAND_BAR_BAND) ? screenHeight - kCommandBarRows : screenHeight;
  set_render_target_clip(frameBuffer, offscreenPitch, bottom, 0, 0, screenWidth, bottom);
  call_copy_frame(back, pitch, static_cast<uint32_t>(bottom) * static_cast<uint32_t>(offscreenPitch));
  point_at(back, pitch);

  if (glowStripCount > 0) {
    call_unlock_back();
    call_glow_strips(glowStrips, glowStripCount < kGlowStrips ? glowStripCount : kGlowStrips);
    if (call_lock_back(&back, &pitch)) point_at(back, pitch);
  }

  call_close_3d_pass();
  down_to_screen_bottom();
  call_troop_tooltip();
  viewHooks.drawCommandBar();
  if (minimap_shown()) call_minimap();
  call_cursor(1);
  call_unlock_back();
  plat::flags_set(renderOptions, RO_FRAME_BUFFER);
  return pitch;
}

void draw_debug_step(int32_t pitch) {
  if ((renderOptions.load() & (RO_DEBUG_OVERLAY | RO_DEBUG_STEP)) == 0) return;
  call_debug_overlay(pitch, screenWidth, screenHeight);
  if (debugExplosionFrame == shownExplosionFrame) return;
  shownExplosionFrame = debugExplosionFrame;
  int32_t w = 0, h = 0;
  plat::d3d::Texture* texture = call_cache_texture(-1 - debugExplosionFrame, &w, &h);
  call_textured_quad(kQuadLeft, kQuadTop, kQuadRight, kQuadBottom, texture, 1, 0xFFFFFFFF, 0);
}

// Alone in its file: the view's tests record these calls in its place.
#include "view/frame_end_calls.h"

#include "battle/control/world_clock.h"
#include "core/sound_system.h"
#include "display/dxdriver.h"
#include "gfx3d/clock_widget.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/lens_flares.h"
#include "gfx3d/light_overlay.h"
#include "gfx3d/own_scene.h"
#include "gfx3d/precipitation.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_font.h"
#include "render/primitives/buffer_copy.h"
#include "view/debug_overlay.h"
#include "view/frame_passes.h"
#include "view/hooks.h"
#include "view/message_ticker_draw.h"
#include "view/minimap.h"
#include "view/order_preview.h"
#include "view/regiment_preview.h"
#include "view/troop_tooltip.h"

namespace {

constexpr int kGlowTexture = 35;
constexpr int kCentrePan = 64, kAnyChannel = -1, kPlayOnce = 1;

}  // namespace

void call_cursor(int32_t mode) { draw_cursor(mode); }

void call_group_preview(int32_t troop, int32_t scrollX, int32_t scrollY, int32_t col, int32_t row) {
  draw_group_preview(troop, scrollX, scrollY, col, row);
}

void call_lens_flares() { draw_lens_flares(); }
void call_rain(int32_t scrollX, int32_t scrollY) { draw_rain(0, scrollX, scrollY); }
void call_snow(int32_t scrollX, int32_t scrollY) { draw_snow(0, scrollX, scrollY); }

// The third argument is fixed at 6, so callers choose only the scroll, colour, texture and mode.
void call_fullscreen_quad(int32_t scrollX, int32_t scrollY, uint32_t colour, plat::d3d::Texture* texture,
                          int32_t mode) {
  draw_fullscreen_quad(scrollX, scrollY, 6, colour, texture, mode);
}

void call_light_overlay(int32_t scrollX, int32_t scrollY) { draw_light_map_overlay(scrollX, scrollY); }
void call_facing_arrow() { draw_facing_arrow(); }

// The values fill WeatherWords by position, so their order must stay that of its fields: flags,
// shade, ambient.
WeatherWords call_weather() {
  return {worldClock.GetWeatherFlags(), worldClock.GetShade(), worldClock.GetAmbientColour()};
}

void call_effect_sound(const uint8_t* data, int32_t size, int32_t volume) {
  play_effect_sound(data, size, volume, kCentrePan, kAnyChannel, kPlayOnce);
}

void call_hover_text(int32_t x, int32_t y, const char* text) { textFonts[0].DrawOutlined(x, y, text, 0xFFFFFFFF, 0); }

// With the flag at 0 the referee is not asked and items stays as the caller left it, so read it
// only after true. The array reference makes the compiler insist on exactly kGoalSlots elements.
bool call_goal_progress(GoalProgressItem (&items)[kGoalSlots]) {
  return timeGoalsOn != 0 && referee.ListGoalProgress(0, items);
}

void call_message_ticker() { draw_message_ticker(); }

// A result of 0 from lockBack means success. The outputs are written only then, so on false the
// caller must neither use them nor unlock; after true it owes one call_unlock_back.
bool call_lock_back(uint8_t** pixels, int32_t* pitch) {
  plat::dd::LockInfo lock{};
  if (dxDispDev == nullptr || dxDispDev->lockBack(&lock) != 0) return false;
  *pixels = lock.pixels;
  *pitch = lock.pitch;
  return true;
}

void call_unlock_back() {
  if (dxDispDev != nullptr) dxDispDev->unlockBack();
}

void call_copy_frame(uint8_t* pixels, int32_t pitch, uint32_t bytes) { copy_render_buffer(pixels, pitch, bytes); }

// Sets up the device state once, then draws the strips one by one in a single scene. The device is
// checked before BeginScene, so the early return leaves no scene open.
void call_glow_strips(const plat::d3d::D3DTLVERTEX (*strips)[6], int32_t count) {
  using namespace plat::d3d;
  Device* device = driver_device();
  if (device == nullptr) return;
  device->BeginScene();
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  // Without depth test and culling, a strip shows whatever lies in front of it and whichever way
  // its triangles wind.
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  CTexture& glow = textureSlots[kGlowTexture];
  // A nonzero result means the texture could not be set. It is then committed and fetched again
  // for a second try, whose result is not checked, so drawing goes on either way.
  if (device->SetTexture(0, glow.GetTexture()) != 0) {
    glow.Commit();
    device->SetTexture(0, glow.GetTexture());
  }
  // One and one add the glow to the frame: a channel at 100 with a glow of 60 becomes 160, and
  // sums stop at full brightness. Overlapping strips therefore brighten each other, and their
  // order does not matter.
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  // Six vertices in a strip make four triangles. A count of 0 draws nothing but still opens and
  // closes the scene.
  for (int32_t i = 0; i < count; ++i)
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strips[i], 6, D3DDP_WAIT);
  device->EndScene();
}

void call_troop_tooltip() { draw_troop_tooltip(); }
void call_minimap() { draw_battle_minimap(); }
void call_order_preview(int32_t scrollX, int32_t scrollY) { draw_order_preview(scrollX, scrollY); }
void call_debug_overlay(int32_t pitch, int32_t width, int32_t height) { draw_debug_overlay(pitch, width, height, 0); }

// Alone in its file: the view's tests record these calls in its place.
#include "view/late_pass_calls.h"

#include "base/shared_flags.h"
#include "battle/troops/map_objects.h"
#include "display/frame_present.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/model_draw.h"
#include "gfx3d/particle_drawers.h"
#include "gfx3d/texture_font.h"

namespace {

constexpr int kSparkTexture = 52;

}  // namespace

// Tests the flag first, so callers may ask for the pass whether or not it is already open;
// call_close_3d_pass mirrors this.
void call_open_3d_pass() {
  if (!plat::flags_test(runFlags, RF_3D_PASS)) begin_3d_pass();
}

void call_close_3d_pass() {
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
}

void call_draw_text(int32_t x, int32_t y, const char* text) { textFonts[0].DrawText(x, y, text); }

void call_model_unrotated(int x, int y, float z, float scale, int model, int variant) {
  draw_model_at(x, y, 0, 0, z, nullptr, scale, model, variant);
}

void call_animated_particles(const Particle* particles, int count, int scrollX, int scrollY) {
  draw_animated_particles(particles, count, scrollX, scrollY);
}

// Must succeed before call_draw_spark is used, since blend states and texture are set only here.
// Returns false without an effect device, with nothing set.
bool call_begin_sparks() {
  plat::d3d::Device* device = effect_device();
  if (device == nullptr) return false;
  set_effect_states(device, kBlendAlpha);
  device->SetTexture(0, slot_texture(kSparkTexture));
  return true;
}

// Looks the device up again and draws nothing without one. The corners are already in screen space
// and form a strip of two triangles, so they must run in zigzag order, not around the edge.
void call_draw_spark(const plat::d3d::D3DTLVERTEX (&corners)[4]) {
  plat::d3d::Device* device = effect_device();
  if (device != nullptr)
    device->DrawPrimitive(plat::d3d::D3DPT_TRIANGLESTRIP, plat::d3d::D3DFVF_TLVERTEX, corners, 4, kEffectDrawFlags);
}

// countdown_mark comes here with the cell recorded for the draw list entry, and the object is
// picked by its index.
void call_remove_map_object(int col, int row, int index) { remove_map_object(col, row, index, kRemoveByIndex); }

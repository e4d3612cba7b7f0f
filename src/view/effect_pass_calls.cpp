// Alone in its file: the view's effect-pass tests record these calls in its place.
#include "view/effect_pass_calls.h"

#include "gfx3d/effect_draw.h"
#include "gfx3d/lens_flares.h"
#include "gfx3d/light_map.h"
#include "gfx3d/lightning.h"
#include "gfx3d/mesh.h"
#include "gfx3d/model_draw.h"
#include "gfx3d/models.h"
#include "gfx3d/own_scene.h"
#include "gfx3d/particle_drawers.h"
#include "gfx3d/segment_beam.h"

// Passes the effect pass's drawing requests on to the gfx3d functions and keeps no state of its
// own. Besides plain forwarding it guards the model table and picks the particle or creature
// drawer from a selector. A lightning bolt takes two calls: the first returns a count that the
// second must be given.
int32_t call_start_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, int32_t spread,
                             uint32_t seed) {
  return start_lightning(x0, y0, x1, y1, thickness, spread, seed);
}

void call_draw_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count, int32_t colourIndex,
                         uint32_t glow) {
  draw_lightning(x0, y0, x1, y1, count, colourIndex, glow);
}

void call_light_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { add_light_line(x0, y0, x1, y1); }

// Takes its ends in map pixels with the scroll passed separately, unlike call_light_line, which
// its callers give view pixels.
void call_light_hex_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t scrollX, int32_t scrollY,
                         const uint8_t* visibility) {
  add_light_hex_line(x0, y0, x1, y1, scrollX, scrollY, visibility);
}

void call_flare_source(int32_t x, int32_t y) { add_flare_source(x, y); }

void call_beam(int x0, int y0, int x1, int y1, uint32_t colour0, uint32_t colour1, float halfWidth) {
  draw_beam(x0, y0, x1, y1, colour0, colour1, halfWidth);
}

// The matrix is passed on by address, and the drawer's last argument is fixed at 0 for all
// callers.
void call_model_at(int x, int y, float offsetX, float offsetY, float offsetZ, const plat::d3d::D3DMATRIX& world,
                   float scale, int model) {
  draw_model_at(x, y, offsetX, offsetY, offsetZ, &world, scale, model, 0);
}

void call_set_model_frame_time(int model, int32_t time) {
  // The range is tested before the table is read. An index out of range or an empty entry is
  // ignored, so a caller needn't know whether the model is loaded.
  if (model >= 0 && model < kModelCount && models[model] != nullptr) models[model]->SetFrameTime(time);
}

void call_effect_particles(EffectParticles which, const Particle* particles, int count, int x, int y) {
  // Both height-scaled choices share one drawer and differ only in its last argument, 0 or 1. A
  // new enumerator needs its own case here, or it draws nothing.
  switch (which) {
    case EffectParticles::sparks: draw_spark_particles(particles, count, x, y); break;
    case EffectParticles::mesh: draw_mesh_particles(particles, count, x, y); break;
    case EffectParticles::heightScaled: draw_height_scaled_particles(particles, count, x, y, 0); break;
    case EffectParticles::heightScaledLive: draw_height_scaled_particles(particles, count, x, y, 1); break;
    case EffectParticles::grey: draw_grey_particles(particles, count, x, y); break;
    case EffectParticles::textured: draw_textured_particles(particles, count, x, y); break;
    case EffectParticles::quads: draw_particle_quads(particles, count, x, y); break;
  }
}

void call_segment_beam(int x0, int y0, int x1, int y1, int scrollX, int scrollY, float scale) {
  draw_segment_beam(x0, y0, x1, y1, scrollX, scrollY, scale);
}

void call_creatures(int kind, int x, int y, int slot) {
  // The cases are the effect kinds themselves, so draw_creatures passes its kind straight through.
  // Any other kind draws nothing.
  switch (kind) {
    case 45: draw_vultures(x, y, slot); break;
    case 48: draw_birds(x, y, slot); break;
    case 56: draw_bats(x, y, slot); break;
    case 58: draw_effect_58(x, y, slot); break;
    case 59: draw_effect_59(x, y, slot); break;
    default: break;
  }
}

// Asked for at each call and not cached. Callers must test for null, as draw_direct_quads does
// before it sets a render state.
plat::d3d::Device* call_effect_device() { return driver_device(); }

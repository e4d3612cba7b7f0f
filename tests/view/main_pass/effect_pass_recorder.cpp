// Recorders of the effect pass's own drawing calls (effect_pass_calls.h), into the main pass's
// recorder so that every call of a frame lies in one list:
//   "bolt start" x, y -> x1, y1; param the seed, blend the thickness, shear the spread
//   "bolt"       x, y -> x1, y1; row the colour index, param the glow, variant the segment count
//   "light line", "hex line" (x, y -> x1, y1), "flare" (x, y), "beam" (param and modelFlags the
//   colours), "model at" (corners the offsets x, y in hundredths), "particles" (param the drawer,
//   x1 the count), "segment beam", "creatures" (row the kind, variant the slot), "frame time".
// A bolt start reports kBoltSegments segments; the direct quads go to effectDevice.
#include "effect_pass_recorder.h"

#include "draw_recorder.h"
#include "view/effect_pass_calls.h"

namespace mainpasstest {
plat::d3d::Device* effectDevice = nullptr;
}

using mainpasstest::DrawCall;
using mainpasstest::rec;

namespace {

constexpr int32_t kBoltSegments = 7;

DrawCall line_call(const char* what, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  DrawCall c;
  c.what = what, c.x = x0, c.y = y0, c.x1 = x1, c.y1 = y1;
  return c;
}

}  // namespace

int32_t call_start_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, int32_t spread,
                             uint32_t seed) {
  DrawCall c = line_call("bolt start", x0, y0, x1, y1);
  c.param = seed, c.blend = thickness, c.shear = spread;
  rec.calls.push_back(c);
  return kBoltSegments;
}

void call_draw_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count, int32_t colourIndex,
                         uint32_t glow) {
  DrawCall c = line_call("bolt", x0, y0, x1, y1);
  c.row = colourIndex, c.param = glow, c.variant = count;
  rec.calls.push_back(c);
}

void call_light_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  rec.calls.push_back(line_call("light line", x0, y0, x1, y1));
}

void call_light_hex_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t, int32_t, const uint8_t* map) {
  DrawCall c = line_call("hex line", x0, y0, x1, y1);
  c.image = map;
  rec.calls.push_back(c);
}

void call_flare_source(int32_t x, int32_t y) { rec.calls.push_back(line_call("flare", x, y, 0, 0)); }

void call_beam(int x0, int y0, int x1, int y1, uint32_t colour0, uint32_t colour1, float halfWidth) {
  DrawCall c = line_call("beam", x0, y0, x1, y1);
  c.param = colour0, c.modelFlags = colour1, c.scale = halfWidth;
  rec.calls.push_back(c);
}

void call_model_at(int x, int y, float offsetX, float offsetY, float offsetZ, const plat::d3d::D3DMATRIX& world,
                   float scale, int model) {
  DrawCall c = line_call("model at", x, y, 0, 0);
  c.z = offsetZ, c.world = world, c.scale = scale, c.model = model;
  c.corners = {static_cast<int32_t>(offsetX * 100), static_cast<int32_t>(offsetY * 100)};
  if (model >= 0 && model < kModelCount) c.modelColour = rec.modelColour[model];
  rec.calls.push_back(c);
}

void call_set_model_frame_time(int model, int32_t time) {
  DrawCall c = line_call("frame time", 0, 0, 0, 0);
  c.model = model, c.param = static_cast<uint32_t>(time);
  rec.calls.push_back(c);
}

void call_effect_particles(EffectParticles which, const Particle* particles, int count, int x, int y) {
  DrawCall c = line_call("particles", x, y, count, 0);
  c.param = static_cast<uint32_t>(which), c.image = particles;
  rec.calls.push_back(c);
}

void call_segment_beam(int x0, int y0, int x1, int y1, int, int, float) {
  rec.calls.push_back(line_call("segment beam", x0, y0, x1, y1));
}

void call_creatures(int kind, int x, int y, int slot) {
  DrawCall c = line_call("creatures", x, y, 0, 0);
  c.row = kind, c.variant = slot;
  rec.calls.push_back(c);
}

plat::d3d::Device* call_effect_device() { return mainpasstest::effectDevice; }

/*
 * Turns arrays of particle records into screen quads or meshes, reading the records without
 * advancing or changing them. Each quad drawer gets its device from begin(), skips dead records,
 * and hands centre, half size and colour to a function-static ScreenQuad. The mesh drawer does
 * without begin() and goes through draw_model_at().
 */
#include "gfx3d/particle_drawers.h"

#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/mesh.h"
#include "gfx3d/model_draw.h"
#include "gfx3d/models.h"
#include "gfx3d/screen_quad.h"
#include "gfx3d/texture_cache.h"

using namespace plat::d3d;

namespace {

constexpr int kSlotGlow = 29;
constexpr int kSlotSpark = 52;
constexpr int kGraphicHeightScaled = 1030;
constexpr int kGraphicDying = 1188;
constexpr int kFirstParticleModel = 15;

// The 8-bit size fields are signed in the drawers' reading.
int size_of(const Particle& p) { return static_cast<int8_t>(p.state); }
// Sign matters here: a stored byte of 250 reads as -6, not 250.
int size_mode_of(const Particle& p) { return static_cast<int8_t>(p.rate); }
float f(int v) { return static_cast<float>(v); }

// The protocol's device with its states, the texture bound; null when there is nothing to draw.
Device* begin(const Particle* particles, int count, int blend, Texture* texture) {
  // Tested before effect_device() is asked, so an empty array never reaches the device.
  if (!particles || count <= 0) return nullptr;
  Device* device = effect_device();
  if (!device) return nullptr;
  set_effect_states(device, blend);
  device->SetTexture(0, texture);
  return device;
}

}  // namespace

void draw_particle_quads(const Particle* particles, int count, int sx, int sy) {
  // Built on the first call and kept; the constructor's colour is replaced in each draw by the one
  // passed to DrawSquare().
  static ScreenQuad quad(0x70707070);
  Device* device = begin(particles, count, kBlendAdditive, slot_texture(kSlotGlow));
  if (!device) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.life <= 0) continue;
    quad.DrawSquare(device, f(p.x + p.vx - sx), f(p.y + p.vy + p.z + p.vz - sy - 45), f(size_of(p)), p.colour);
  }
}

void draw_spark_particles(const Particle* particles, int count, int sx, int sy) {
  static ScreenQuad quad(0xFFFFFFFF);
  Device* device = begin(particles, count, kBlendAlpha, slot_texture(kSlotSpark));
  if (!device) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.life == 0) continue;
    // A spark shrinks as its life runs down: life 80 gives half size 10, and 1 to 7 give 0, a quad
    // without area.
    quad.DrawSquare(device, f(p.x - sx), f(p.y - sy), f(p.life >> 3), p.colour);
  }
}

void draw_grey_particles(const Particle* particles, int count, int sx, int sy) {
  static ScreenQuad quad(0x70707070);
  Device* device = begin(particles, count, kBlendAdditive, slot_texture(kSlotGlow));
  if (!device) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.life <= 0) continue;
    // The further z lies below 0, the larger and darker the quad: z = 0 gives half size 10 and
    // grey 57, z = -140 gives q = 10, half size 20 and grey 47.
    const int q = -p.z / 14;
    // The mask keeps the value in one byte, so q = 58 wraps to 255 instead of going below black.
    const uint32_t grey = static_cast<uint32_t>(57 - q) & 0xFF;
    // The product copies the grey byte into red, green and blue: 47 (0x2F) becomes 0xFF2F2F2F.
    quad.DrawSquare(device, f(p.x - sx), f(p.y + p.z - sy - 45), f(q + 10), 0xFF000000u + grey * 0x010101u);
  }
}

void draw_height_scaled_particles(const Particle* particles, int count, int sx, int sy, int skipNegative) {
  static ScreenQuad quad(0xFFFFFFFF);
  int32_t side = 0;
  // The argument test is repeated here because the texture is fetched before begin() can reject an
  // empty array.
  Texture* base = particles && count > 0 ? textureCache.GetTexture(kGraphicHeightScaled, &side, nullptr) : nullptr;
  Device* device = begin(particles, count, kBlendAlpha, base);
  if (!device) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    const bool dying = p.life < 0;
    if (p.life == 0 || (dying && skipNegative)) continue;
    // This call also overwrites side, so the size below follows the dying graphic's edge. Life -10
    // selects 1183; life -1 selects 1188, as the division truncates to 0.
    if (dying) device->SetTexture(0, textureCache.GetTexture(kGraphicDying + p.life / 2, &side, nullptr));
    // An edge of 64 cancels the shift: y = 30 gives (10 + 6) * 64 >> 6 = 16.
    quad.DrawSquare(device, f(p.x - sx), f(p.z - sy - p.y / 2), f(((p.y / 3 + 6) * side) >> 6), p.colour);
    // Restores both the texture and side for the next living particle.
    if (dying) device->SetTexture(0, textureCache.GetTexture(kGraphicHeightScaled, &side, nullptr));
  }
}

void draw_animated_particles(const Particle* particles, int count, int sx, int sy) {
  static ScreenQuad quad(0xFFFFFFFF);
  if (d3dMode != 4) return;
  Device* device = begin(particles, count, kBlendAlpha, nullptr);
  // No early return here: end_3d_pass() has to run even when begin() gave no device.
  if (device) {
    for (int i = 0; i < count; ++i) {
      const Particle& p = particles[i];
      if (p.life <= 0) continue;
      int32_t side = 0;
      device->SetTexture(0, textureCache.GetTexture(kGraphicHeightScaled + p.life / 32, &side, nullptr));
      const int t = side * size_mode_of(p);
      // With side 64 and size mode 100, t is 6400; life 96 doubles it and gives 12800 / 260 = 49.
      // Multiplying before dividing keeps the small life steps.
      quad.DrawSquare(device, f(p.x - sx), f(p.y - sy - p.z / 2), f((t + t * p.life / 96) / 260), 0xFFFFFFFF);
    }
  }
  end_3d_pass();
}

void draw_textured_particles(const Particle* particles, int count, int ox, int oy) {
  static ScreenQuad quad(0xFF7F7F7F);
  Device* device = begin(particles, count, kBlendAlpha, nullptr);
  if (!device) return;
  int bound = 0;
  // Needed because 0 is also a possible frame: without it a leading particle of frame 0 would
  // match bound and never get its texture.
  bool first = true;
  Texture* texture = nullptr;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.life == 0) continue;
    if (first || p.frame != bound) {
      first = false;
      bound = p.frame;
      texture = slot_texture(bound);
      if (texture) device->SetTexture(0, texture);
    }
    if (!texture) continue;
    // In mode 0 the quad shrinks as size grows: size 20 gives 36, size 60 gives 16.
    const int h = size_mode_of(p) == 0 ? (60 - size_of(p)) / 2 + 16 : size_of(p);
    quad.DrawSquare(device, f(p.x + ox), f(p.z + oy - p.y / 2), f(h), p.colour);
  }
}

void draw_mesh_particles(const Particle* particles, int count, int sx, int sy) {
  if (!particles) return;
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.life == 0) continue;
    const int model = kFirstParticleModel + p.frame;
    CMesh3D* mesh = model >= 0 && model < kModelCount ? models[model] : nullptr;
    if (!mesh) continue;
    // Particles of the same frame share one mesh, so the colour is set again before each draw.
    mesh->SetColour(p.colour);
    draw_model_at(p.x - sx, p.y - sy, 0, 0, 2.0f - f(p.z) / 20.0f, nullptr, 10.0f, model, 0);
  }
}

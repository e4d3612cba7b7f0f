// The effect pass's models and direct quads: the flying model (kind 22), the portal (29), the
// spider (31), the creature drawers (45, 48, 56, 58, 59) and the particle quads drawn straight on
// the device (23).
#include <cmath>
#include <cstdint>

#include "base/screen_mode.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/ray_ring.h"
#include "platform/d3d/device.h"
#include "view/effect_pass.h"
#include "view/frame_state.h"
#include "view/main_pass_calls.h"

namespace effectpass {

namespace {

// Places models and particle quads for an effect slot, with turn, offset and scale computed from
// its parameters. Models and creatures go through the forwarding calls, while kind 23 sets the
// device's states itself and draws one static quad again for each live particle. That quad is
// built on first use, and its position and texture coordinates are rewritten before each draw.
constexpr float kPi = 3.1415f;
constexpr int32_t kTextureSlots = 1000;
constexpr int32_t kGlowTexture = 100;
constexpr int32_t kBrightType = 131;

// The static quad of kind 23: built on first use, each draw overwrites what it needs.
plat::d3d::D3DTLVERTEX directQuad[4];
bool directQuadBuilt = false;

void build_direct_quad() {
  // Triangle strip order: bit 0 of the index means right and bit 1 means bottom. The loops in
  // draw_direct_quads rely on the same order.
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    plat::d3d::D3DTLVERTEX& v = directQuad[i];
    v.sx = corners[i][0], v.sy = corners[i][1], v.sz = -25, v.rhw = 1;
    v.color = 0xFFFFFFFF, v.specular = 0;
    v.tu = corners[i][0] < 0 ? 0.0f : 1.0f, v.tv = corners[i][1] < 0 ? 0.0f : 1.0f;
  }
  directQuadBuilt = true;
}

void set_quad_colour(uint32_t c) {
  for (plat::d3d::D3DTLVERTEX& v : directQuad) v.color = c;
}

}  // namespace

void draw_flying_model(const EffectSlot& s) {
  const Point v = view_point(s);
  if (!near_screen(v)) return;
  const float a = static_cast<float>(p(s, 8)) * kPi / 180.0f;
  // The tilt flattens as p6 grows: p6 = 240 gives atan(1), about 0.785, and a radius r of 2.4.
  const float t = std::atan(static_cast<float>(p(s, 6)) / 240.0f);
  const float r = static_cast<float>(p(s, 6)) / 100.0f;
  const D3DMATRIX m = multiply_matrices(rotation_z_matrix(-1.5f - a), rotation_x_matrix(1.5f - t));
  // Angle a moves the model around a circle of radius r as well as turning it, so place and
  // heading stay in step.
  call_model_at(v.x, v.y, r * std::cos(a), r * std::sin(a), static_cast<float>(p(s, 7)) / 100.0f, m, 5.0f, 3);
}

void draw_portal(const EffectSlot& s) {
  const Point v = view_point(s);
  // Drawn if either the portal or the point p6, p7 is near the screen.
  if (!near_screen(v) && !near_screen({p(s, 6) - frameScrollX, p(s, 7) - frameScrollY})) return;
  int32_t count = 0;
  if (const Particle* q = particles(s, &count))
    call_effect_particles(EffectParticles::quads, q, count, frameScrollX, frameScrollY);
  // p11 is in degrees; 1.57 adds a quarter turn.
  call_model_at(v.x, v.y, 0, 0, 1.0f, rotation_z_matrix(static_cast<float>(p(s, 11)) * 0.0175f + 1.57f), 2.0f, 2);
  call_flare_source(v.x, v.y);
}

void draw_spider(const EffectSlot& s) {
  const Point v = view_point(s);
  const int32_t step = p(s, 2);
  if (near_screen(v) && step < 800) {
    const D3DMATRIX m = multiply_matrices(rotation_z_matrix(kPi), rotation_x_matrix(-0.7f));
    // Full size until step 700, then shrinking to nothing at 800. The first shrinking value, 100 /
    // 660, is about 0.15, so there is no visible jump.
    const float scale = step < 700 ? 0.15f : static_cast<float>(800 - step) / 660.0f;
    call_model_at(v.x + 100, v.y, 0, 0, -static_cast<float>(800 - step) / 70.0f, m, scale, 6);
  }
  int32_t count = 0;
  const Particle* q = particles(s, &count);
  // The particles start at step 700, so they overlap the shrinking model for 100 steps and go on
  // after it is gone.
  if (step >= 700 && q != nullptr)
    call_effect_particles(EffectParticles::textured, q, count, -frameScrollX, 25 - frameScrollY);
}

void draw_creatures(int slot, const EffectSlot& s, int kind) {
  const Point v = view_point(s);
  if (v.x > -20 && v.x < screenWidth + 50 && v.y > -20 && v.y < screenHeight + 50) call_creatures(kind, v.x, v.y, slot);
}

void draw_direct_quads(const EffectSlot& s) {
  using namespace plat::d3d;
  const Point v = view_point(s);
  // The margin below is large because quads rise from the slot's point: a life of 1 is lifted by
  // 442 + 35 = 477 pixels, so a point well under the screen can still show quads.
  if (!three_d() || v.x < -150 || v.x >= screenWidth + 150 || v.y <= -50 || v.y >= screenHeight + 500) return;
  const Troop* t = owner(s);
  const bool own = t != nullptr && t->side == 4;
  const int32_t slot = own ? p(s, 11) : kGlowTexture;
  // The slot may come from p11, so it is checked before it reaches the texture call.
  if (slot < 0 || slot >= kTextureSlots) return;
  if (!directQuadBuilt) build_direct_quad();
  open_pass();
  Device* device = call_effect_device();
  if (device == nullptr) return;
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  // Without the depth test the quads lie over what is already drawn, in the order of the
  // particles.
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  // Without an owner the type is -1, which matches none of the kinds tested below.
  const int type = t != nullptr ? t->unitKind : -1;
  if (!own) {
    // One plus one adds the quad to the picture, so black texels leave it unchanged. The other
    // branch blends by alpha.
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    device->SetTexture(0, call_slot_texture(slot));
    if (type == '.') set_quad_colour(0x80808008);
    if (type == '-') set_quad_colour(0x80808080);
    if (type == '/') set_quad_colour(0x80FF8080);
    if (type == kBrightType) set_quad_colour(0x802020FF);
  } else {
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, call_slot_texture(slot));
    set_quad_colour(0xFFFFFFFF);
  }
  // The atlas cell's width; without a usable cell count the whole texture.
  const float w = own && p(s, 12) > 0 ? 1.0f / static_cast<float>(p(s, 12)) : 1.0f;
  const bool atlas = own && p(s, 12) > 0;
  int32_t count = 0;
  const Particle* q = particles(s, &count);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t life = q[i].life.get();
    if (life <= 0) continue;
    int16_t ox = 0, oy = 0;
    float angle = 0;
    // The bright type passes a fixed 10 where the others pass their life, so its offset doesn't
    // change as the particle ages.
    polar_offset(&ox, &oy, &angle, type == kBrightType ? 10 : life, 5, 1, 1, 36, 10, q[i].state);
    int32_t x = ox;
    // Cancels the 100 added to cx below, which keeps the bright type centred on the slot's point.
    if (type == kBrightType) x -= 100;
    // The rise speeds up as life runs down: 120 gives 35 pixels, 40 gives 6400 / 32 + 35 = 235.
    const int32_t lift = (120 - life) * (120 - life) / 32 + 35;
    const float cx = static_cast<float>(x + 100 + v.x), cy = static_cast<float>(oy + v.y - lift);
    // Shrinks with life: 120 gives a half side of 40, 40 gives 20.
    const float half = static_cast<float>(life / 4 + 10);
    for (int k = 0; k < 4; ++k) {
      directQuad[k].sx = (k & 1) != 0 ? cx + half : cx - half;
      directQuad[k].sy = (k & 2) != 0 ? cy + half : cy - half;
    }
    // In an atlas the particle's rate is the cell's column and its colour the row. With p12 = 4, w
    // is 0.25, so column 2 spans 0.5 to 0.75.
    const float u0 = atlas ? static_cast<float>(q[i].rate) * w : 0.0f;
    const float v0 = atlas ? static_cast<float>(q[i].colour.get()) * w : 0.0f;
    for (int k = 0; k < 4; ++k) {
      directQuad[k].tu = (k & 1) != 0 ? u0 + w : u0;
      directQuad[k].tv = (k & 2) != 0 ? v0 + w : v0;
    }
    // Drawn within the loop because the next particle overwrites the same four vertices.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, directQuad, 4, 0x19);
  }
}

}  // namespace effectpass

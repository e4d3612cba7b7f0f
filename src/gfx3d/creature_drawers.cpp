// The model drawers of five effect kinds: birds, bats, vultures, the glowing model of kind 58 and
// the slot's own model of kind 59. Each reads its slot through gfx3dHooks and draws through
// draw_model_at with offset x = y = 0 and texture variant 0.
#include <cmath>
#include <numbers>

#include "gfx3d/effect_draw.h"
#include "gfx3d/hooks.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "gfx3d/model_draw.h"
#include "gfx3d/models.h"
#include "platform/sys/addrwin.h"

using namespace plat::d3d;

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
constexpr int kGlowTexture = 33;
constexpr int kGlowQuads = 25;

// The model when it is loaded; its time per keyframe set for the next draw when ms > 0.
CMesh3D* model_with_frame_time(int model, int ms) {
  CMesh3D* mesh = model >= 0 && model < kModelCount ? models[model] : nullptr;
  if (mesh && ms > 0) mesh->SetFrameTime(ms);
  return mesh;
}

// The scale of a flying creature's distance: 1 / (1 + p2 × 0.005).
float flight_scale(int32_t p2) { return 1.0f / (1.0f + static_cast<float>(p2) * 0.005f); }

// Birds and bats: while p3 <= p2 < 2000, turned upright and toward p11 + 90 degrees.
void draw_flyer(int x, int y, int slot, int model, int ms, float scaleBase, float scaleFactor) {
  EffectSlotModelView s;
  if (!gfx3dHooks.effectSlotModelView(slot, &s)) return;
  if (s.p2 < s.p3 || s.p2 >= 2000) return;
  if (!model_with_frame_time(model, ms)) return;
  const float k = flight_scale(s.p2);
  const D3DMATRIX turn =
      multiply_matrices(rotation_z_matrix(static_cast<float>(s.p11 + 90) * kDegree), rotation_x_matrix(90 * kDegree));
  draw_model_at(x, y, 0, 0, 3 * k - 1, &turn, scaleBase - scaleFactor * k, model, 0);
}

}  // namespace

void draw_birds(int x, int y, int slot) { draw_flyer(x, y, slot, 10, 10, 1.3f, 1.0f); }

void draw_bats(int x, int y, int slot) { draw_flyer(x, y, slot, 12, 5, 0.6f, 0.5f); }

void draw_vultures(int x, int y, int slot) {
  EffectSlotModelView s;
  if (!gfx3dHooks.effectSlotModelView(slot, &s)) return;
  const float* heading = plat::from_addr32<float>(s.data);
  if (!model_with_frame_time(11, 20)) return;
  D3DMATRIX turn =
      multiply_matrices(rotation_y_matrix(static_cast<float>(-s.p12) * kDegree), rotation_x_matrix(90 * kDegree));
  turn = multiply_matrices(rotation_z_matrix((heading ? *heading : 0.0f) * kDegree), turn);
  draw_model_at(x, y, 0, 0, -1.0f, &turn, 1.5f, 11, 0);
}

void draw_effect_58(int x, int y, int slot) {
  EffectSlotModelView s;
  if (!gfx3dHooks.effectSlotModelView(slot, &s)) return;
  const float* block = plat::from_addr32<float>(s.data);
  if (!block) return;
  for (int i = 0; i < kGlowQuads; ++i) {
    const float size = block[3 + 3 * i];
    if (!(size > 0)) continue;
    const int half = static_cast<int>(size) / 2;
    const float t = (50 - size) / 50;
    const auto grey = static_cast<uint32_t>(static_cast<int32_t>(t * 50));
    const auto blue = static_cast<uint32_t>(static_cast<int32_t>(t * 80));
    const uint32_t colour = grey * 0x10000u + grey * 0x100u + blue;
    const int cx = x + static_cast<int>(block[4 + 3 * i]), cy = y + static_cast<int>(block[5 + 3 * i]);
    draw_textured_quad(cx - half, cy - half, cx + half, cy + half, slot_texture(kGlowTexture), kBlendAdditive, colour,
                       0);
  }
  if (!model_with_frame_time(13, 0)) return;
  D3DMATRIX turn = multiply_matrices(rotation_y_matrix(0), rotation_x_matrix(90 * kDegree));
  turn = multiply_matrices(rotation_z_matrix(block[0] * kDegree), turn);
  draw_model_at(x, y, 0, 0, -1.0f, &turn, 1.0f, 13, 0);
}

void draw_effect_59(int x, int y, int slot) {
  EffectSlotModelView s;
  if (!gfx3dHooks.effectSlotModelView(slot, &s)) return;
  const int32_t swing = s.p2 % 100 - 50;
  const float z = 1.0f + static_cast<float>(swing * swing) / 2500.0f;
  const D3DMATRIX turn = multiply_matrices(rotation_x_matrix(2.1f), rotation_y_matrix(180 * kDegree));
  draw_model_at(x, y, 0, 0, z, &turn, 13.0f, s.p11, 0);
}

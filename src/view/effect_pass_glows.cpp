// The effect pass's glows and stars: the star burst (kind 38), the stars with beams to figures
// (49) and the guardian with its beams (57, model 14).
#include <cstdint>

#include "base/screen_mode.h"
#include "core/game_clock.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/light_map.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/sin_tables.h"
#include "platform/sys/crt_rand.h"
#include "view/effect_pass.h"
#include "view/frame_state.h"
#include "view/main_pass_calls.h"

namespace effectpass {

namespace {

// Draws glows, star models and beams around an effect slot's view point, with sizes and strengths
// derived from the slot's step and parameters. The star model's colour is shared state, so it is
// set before each draw that needs a new one. Particles and figure lists supply the further points,
// and entries that are dead or can't be placed are skipped.
constexpr int kStarModel = 8, kGuardianModel = 14;
constexpr int32_t kStarTexture = 29, kGlowTexture = 100;
// One degree in radians, rounded: 360 * 0.0175 = 6.3, about a full turn.
constexpr float kDegree = 0.0175f;

// M = rotation about z by b degrees after rotation about x by a degrees; a is drawn first.
D3DMATRIX random_rotation() {
  // Two separate statements fix the order of the rand calls; inside one argument list the order
  // would be left to the compiler.
  const int32_t a = plat::rand() % 360;
  const int32_t b = plat::rand() % 360;
  return multiply_matrices(rotation_z_matrix(static_cast<float>(b) * kDegree),
                           rotation_x_matrix(static_cast<float>(a) * kDegree));
}

void glow_quad(Point c, int32_t r, int32_t texture, uint32_t colour) {
  // r is half the side, so the square is centred on c.
  call_textured_quad(c.x - r, c.y - r, c.x + r, c.y + r, call_slot_texture(texture), kBlendAdditive, colour, 0);
}

uint32_t random_star_colour() {
  uint32_t c = 0;
  // Each of the four bytes falls in 200 to 255, which keeps every channel near full.
  for (int i = 0; i < 4; ++i) c = c << 8 | static_cast<uint32_t>(plat::rand() % 56 + 200);
  return c;
}

}  // namespace

void draw_star_burst(const EffectSlot& s) {
  const Point v = view_point(s);
  const int32_t step = p(s, 2);
  glow_quad(v, step * 16, kStarTexture, 0x3F3F3F3F);
  // Multiplied before dividing to keep the fraction: step 1 gives 42 + 256 = 298, step 3 gives
  // 384.
  call_light_bitmap(64, 64, lightBitmap, step * 128 / 3 + 256, v.x, v.y);
  int32_t count = 0;
  const Particle* parts = particles(s, &count);
  for (int32_t i = 0; i < count; ++i) {
    if (parts[i].life.get() > 0)
      glow_quad({v.x + parts[i].x.get(), v.y - parts[i].y.get()}, parts[i].z.get() / 5 + 16, kStarTexture, 0x3F3F3F3F);
  }
  call_set_model_colour(kStarModel, random_star_colour());
  // The star's turn varies with the frame; the frame's step count stands in for a per-frame value.
  const int32_t frames = gameClock.GetFrameCount();
  // Both angles come near a full turn before they wrap: 23 / 3.9 is about 5.9 radians and 11 / 1.9
  // about 5.8.
  const D3DMATRIX m = multiply_matrices(rotation_z_matrix(static_cast<float>(frames % 24) / 3.9f),
                                        rotation_x_matrix(static_cast<float>((frames + frameStep) % 12) / 1.9f));
  call_model_at(v.x, v.y - 200, 0, 0, 1.0f, m, static_cast<float>(step) / 3.0f, kStarModel);
  call_flare_source(v.x, v.y - 200);
  for (int32_t i = 0; i < count; ++i) {
    const Particle& q = parts[i];
    if (q.life.get() <= 0) continue;
    call_set_model_colour(kStarModel, q.colour.get());
    const D3DMATRIX turn = random_rotation();
    // Particle y counts upwards, so it is subtracted. The z value raises the star by half and also
    // enlarges it: 0 gives scale 0.5, 350 gives 1.5.
    call_model_at(v.x + q.x.get(), v.y - q.y.get() - q.z.get() / 2, 0, 0, 1.0f, turn,
                  static_cast<float>(q.z.get()) / 350.0f + 0.5f, kStarModel);
  }
}

void draw_star_beams(const EffectSlot& s) {
  const Point v = view_point(s);
  // Skipped only when both the slot's point and the point p6, p7 are away from the screen.
  if (!near_screen(v) && !near_screen({p(s, 6) - frameScrollX, p(s, 7) - frameScrollY})) return;
  const float pulse = sinTable256[p(s, 2) & 255];
  // The pulse sets the beams' alpha in the top byte: 0 gives 150, 1 gives 190. The beam colours
  // below leave that byte clear so that it can be ORed in.
  const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(pulse * 40 + 150)) << 24;
  const float size = static_cast<float>(p(s, 12)) / 2000.0f + 1.5f;
  call_set_model_colour(kStarModel, 0x9900FF00);
  call_model_at(v.x, v.y, 0, 0, 1.0f, random_rotation(), pulse / 5 + size, kStarModel);
  int32_t count = 0;
  const les16* list = figure_list(s, &count);
  for (int32_t i = 0; i < count; ++i) {
    Point f{};
    if (!figure_point(list[i].get(), true, &f)) continue;
    call_beam(v.x, v.y + 9, f.x, f.y, alpha | 0x4400, alpha | 0xDD00, 8.0f);
    glow_quad(f, plat::rand() % 21 + 50, kGlowTexture, 0xDD00);
  }
  // A second star, 1.0 smaller and with its own random turn, is drawn over the first at the same
  // point.
  call_set_model_colour(kStarModel, 0xCC000000);
  call_model_at(v.x, v.y, 0, 0, 1.0f, random_rotation(), pulse / 5 + size - 1.0f, kStarModel);
}

void draw_guardian(const EffectSlot& s) {
  const Point v = view_point(s);
  if (!(v.x > -50 && v.x < screenWidth + 50 && v.y >= -50 && v.y < screenHeight + 50)) return;
  const int32_t phase = p(s, 11), step = p(s, 2);
  // Other phases have no scale, so they draw nothing.
  if (phase < 0 || phase > 2) return;
  const D3DMATRIX m =
      multiply_matrices(rotation_x_matrix(0.5f),
                        multiply_matrices(rotation_z_matrix(static_cast<float>(p(s, 8))), rotation_x_matrix(1.5708f)));
  call_set_model_frame_time(kGuardianModel, 30);
  // Grows in phase 0, holds in phase 1 and shrinks in phase 2. Step 100 of the growth gives 100 /
  // 66.7, about 1.5, so the size doesn't jump between phases.
  const float scale = phase == 0   ? static_cast<float>(step) / 66.7f
                      : phase == 1 ? 1.5f
                                   : static_cast<float>(100 - step) / 66.7f;
  call_model_at(v.x, v.y, 0, 0, 1.0f, m, scale, kGuardianModel);
  if (phase != 1) return;
  int32_t count = 0;
  const les16* list = figure_list(s, &count);
  for (int32_t i = 0; i < count; ++i) {
    Point f{};
    // Negative entries are rejected before the figure is looked up.
    if (list[i].get() < 0 || !figure_point(list[i].get(), true, &f)) continue;
    call_beam(v.x, v.y - 30, f.x, f.y, 0xFF0000, 0xDDFF0000, 8.0f);
    glow_quad(f, plat::rand() % 21 + 50, kGlowTexture, 0xFF0000);
  }
}

}  // namespace effectpass

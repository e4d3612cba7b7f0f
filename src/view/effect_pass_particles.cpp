// The effect pass's particle clouds: sparks, grey smoke, mesh particles and the segment beam
// (kinds 13, 20, 51, 28), smoke (16) and the particle effects with their software pixels (17, 24,
// 25, 27, 42).
#include <cstdint>

#include "base/screen_mode.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "view/effect_pass.h"
#include "view/frame_state.h"
#include "view/main_pass_calls.h"

namespace effectpass {

namespace {

constexpr int32_t kSmokeSprite = 17970, kHitMarkSprite = 16259, kEmberSprites = 10022;

void pixel(int32_t x, int32_t y, uint16_t colour) {
  const RenderTarget& t = renderTarget;
  // The target's own height and pitch are tested as well as the screen size, since the write goes
  // by the pitch. The whole 2-byte pixel has to fit in the row: with a pitch of 1600, x = 799 ends
  // at byte 1600 and passes, x = 800 does not.
  if (t.renderPixels == nullptr || x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return;
  if (y >= t.height || (x + 1) * 2 > t.pitch) return;
  write_le16(t.renderPixels + static_cast<intptr_t>(y) * t.pitch + x * 2, colour);
}

// Where a particle of kinds 17..42 stands on the view.
Point particle_point(const Particle& q) {
  // The height y is halved and lifts the point up the screen: without scroll, z = 200 and y = 40
  // give 200 - 20 - 25 = 155.
  return {q.x.get() - frameScrollX, q.z.get() - q.y.get() / 2 - 25 - frameScrollY};
}

}  // namespace

void draw_simple_particles(const EffectSlot& s, int kind) {
  // The beam is described by the slot alone, so it is handled before the particle list is fetched
  // and does not depend on one.
  if (kind == 28) {
    call_segment_beam(s.x.get(), s.y.get(), p(s, 6), p(s, 7), frameScrollX, frameScrollY, 1.0f);
    return;
  }
  int32_t count = 0;
  const Particle* q = particles(s, &count);
  if (q == nullptr) return;
  if (kind == 13) call_effect_particles(EffectParticles::sparks, q, count, frameScrollX, frameScrollY);
  if (kind == 51) call_effect_particles(EffectParticles::mesh, q, count, frameScrollX, frameScrollY);
  // Only kind 20 is culled here, by parameters 6 and 7 instead of its particles: at 800 by 600, x
  // from -150 to 949 and y from -49 to 1099 pass. The scroll goes in less the slot's position, so
  // the cloud is placed relative to the slot.
  if (kind == 20 && p(s, 6) >= -150 && p(s, 6) < screenWidth + 150 && p(s, 7) > -50 && p(s, 7) < screenHeight + 500)
    call_effect_particles(EffectParticles::grey, q, count, frameScrollX - s.x.get(), frameScrollY - s.y.get());
}

void draw_smoke(const EffectSlot& s) {
  const Point c{p(s, 6) - frameScrollX, p(s, 7) - frameScrollY};
  if (c.x < -50 || c.x >= screenWidth + 10 || c.y <= -50 || c.y >= screenHeight + 100) return;
  int32_t count = 0;
  const Particle* q = particles(s, &count);
  if (three_d()) {
    if (q != nullptr) call_effect_particles(EffectParticles::textured, q, count, c.x, c.y - 25);
    return;
  }
  // Without 3D each particle becomes a software sprite, so the pass has to be closed before the
  // first one.
  close_pass();
  const RleSprite* sprite = lib_sprite(artLib, kSmokeSprite);
  if (sprite == nullptr) return;
  for (int32_t i = 0; i < count; ++i)
    call_sprite(SDT_ROW_DEFAULT, sprite, c.x + q[i].x.get(), c.y - 25 + q[i].z.get() - q[i].y.get() / 2, spriteParam,
                false);
}

void draw_particle_effect(const EffectSlot& s, int kind) {
  int32_t count = 0;
  const Particle* q = particles(s, &count);
  // This case is tested before three_d(), so the mark and its cloud are drawn alike in both modes.
  // A mark that fails to load does not stop the cloud.
  if (kind == 17 && p(s, 3) == 0 && p(s, 12) == -1) {
    close_pass();
    if (const RleSprite* mark = lib_sprite(artLib, kHitMarkSprite)) {
      const int32_t x = s.x.get() + sprite_hot_x(*mark) - sprite_width(*mark) / 2 - frameScrollX;
      const int32_t y = s.y.get() + sprite_hot_y(*mark) - sprite_height(*mark) / 2 - frameScrollY - 40;
      call_sprite(SDT_ROW_DEFAULT, mark, x, y, spriteParam, false);
    }
    if (q != nullptr) call_effect_particles(EffectParticles::heightScaled, q, count, frameScrollX, frameScrollY + 50);
  } else if (three_d()) {
    if (q != nullptr)
      call_effect_particles(kind == 25 ? EffectParticles::heightScaledLive : EffectParticles::heightScaled, q, count,
                            frameScrollX, frameScrollY);
  } else {
    close_pass();
    // Built from the channel masks so that it suits the current pixel format: in 5-6-5, 0xF800 |
    // 0x07E0 = 0xFFE0.
    const uint16_t yellow = static_cast<uint16_t>(channelMasks[CM_RED] | channelMasks[CM_GREEN]);
    for (int32_t i = 0; i < count; ++i) {
      // Only a life of exactly 0 is skipped; a negative one still gets its pixel.
      if (q[i].life.get() == 0) continue;
      const Point at = particle_point(q[i]);
      pixel(at.x, at.y, yellow);
    }
  }
  if (kind != 25) return;
  // Embers are added in both modes, and the 3D branch above does not close the pass, so it is
  // closed here before the sprites.
  close_pass();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t life = q[i].life.get();
    if (life < -50 || life > -1) continue;
    const Point at = particle_point(q[i]);
    // The division rounds toward zero, so lives -50 to -1 give offsets -10 to 0 below the base of
    // each rate, and bases lie 12 apart: rate 2 and life -37 give 10022 + 24 - 7 = 10039.
    const RleSprite* ember = lib_sprite(sfxLib, q[i].rate * 12 + kEmberSprites + life / 5);
    if (ember != nullptr) call_sprite(SDT_ROW_DEFAULT, ember, at.x, at.y, spriteParam, false);
  }
}

}  // namespace effectpass

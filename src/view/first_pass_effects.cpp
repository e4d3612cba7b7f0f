/*
 * Draws rings, explosions and flashes for one drawList index at a time. A ring is only queued as a
 * screen sprite, while explosions and flashes are drawn at once as a textured quad, each from its
 * own copy of spriteQuadState. Rings and flashes keep their age in params[0] of the map object and
 * move it on at each call, so a second call in one frame would age them twice. Explosions take
 * their picture and angle from the game clock and are not removed here.
 */
#include "view/first_pass_effects.h"

#include <algorithm>

#include "battle/troops/effect_slot.h"
#include "battle/troops/map_objects.h"
#include "core/game_clock.h"
#include "gfx3d/small_mesh.h"
#include "gfx3d/sprite_quad.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_cache.h"
#include "platform/d3d/d3d_types.h"
#include "view/frame_state.h"
#include "view/pass_sprites.h"

namespace {

constexpr int32_t kRingLevels = 9;
constexpr int32_t kExplosionFirst = 1020, kExplosionFrames = 10;
constexpr int32_t kTurnFrames = 50;
constexpr float kTurnStep = 0.12f;
constexpr int32_t kFlashTexture = 33;
constexpr int32_t kFlashGone = 20;
constexpr uint16_t kWhite = 0xFFFF;

// The entry number picks the object from drawList and its cell from the parallel drawListCell, so
// both must come from the same row.
void remove_entry_object(int32_t entry) {
  remove_map_object(kColIsCellIndex, drawListCell[entry], drawList.object[entry], kRemoveByIndex);
}

void draw_quad(int32_t entry, uint16_t colour, const SmallMeshState& state) {
  draw_small_mesh(drawList.x[entry], drawList.y[entry], 0, colour, &spriteQuad.vertices[0][0], 6,
                  &spriteQuad.faces[0][0], 4, state);
}

}  // namespace

void draw_ring_entry(int32_t entry) {
  MapObject* o = pass_object(drawList.object[entry]);
  if (o == nullptr) return;
  const uint8_t old = o->params[0];
  const uint8_t now = static_cast<uint8_t>(old - 1);
  o->params[0] = now;
  // An old value of 0 wraps to 255. A ring at 3 is queued with ids 3, 2, 1 and 0, and leaves the
  // map in the call that queues 0.
  if (old == 0 || now >= 127) remove_entry_object(entry);
  // Uses the value before the countdown and reads only drawList, so the last sprite is still
  // queued after the object has been removed.
  add_screen_sprite(kRingSprite, 0, std::min<int32_t>(old, kRingLevels), drawList.x[entry], drawList.y[entry]);
}

void draw_explosion_entry(int32_t entry) {
  const int32_t slot = drawList.graphic[entry];
  if (slot < 0 || slot >= kEffectSlots) return;
  // Unsigned, so that the remainders below cannot be negative. The clock is shared, so explosions
  // drawn at the same count show the same picture and angle.
  const uint32_t frames = static_cast<uint32_t>(gameClock.GetFrameCount2());
  int32_t size = 0;
  TextureSizes sizes{};
  plat::d3d::Texture* texture =
      textureCache.GetTexture(kExplosionFirst + static_cast<int32_t>(frames % kExplosionFrames), &size, &sizes);
  if (texture == nullptr) return;
  SmallMeshState state = spriteQuadState;
  state.texture = texture;
  // A step of 128 with a texture size of 64 gives a scale of 32.
  state.scale = static_cast<float>(effectSlots[slot].step.get()) * static_cast<float>(size) / 256.0f;
  // Only blend pairs already in the copied state are changed; a missing one is not added.
  for (int i = 0; i < state.pairCount; ++i) {
    if (state.pairs[i].state == plat::d3d::D3DRENDERSTATE_SRCBLEND) state.pairs[i].value = plat::d3d::D3DBLEND_SRCALPHA;
    if (state.pairs[i].state == plat::d3d::D3DRENDERSTATE_DESTBLEND)
      state.pairs[i].value = plat::d3d::D3DBLEND_INVSRCALPHA;
  }
  state.angleZ = static_cast<float>(frames % kTurnFrames) * kTurnStep;
  draw_quad(entry, kWhite, state);
}

void draw_flash_entry(int32_t entry) {
  MapObject* o = pass_object(drawList.object[entry]);
  if (o == nullptr) return;
  SmallMeshState state = spriteQuadState;
  state.texture = textureSlots[kFlashTexture].GetTexture();
  state.scale = static_cast<float>(o->params[0]) * 50.0f / 8.0f;
  draw_quad(entry, static_cast<uint16_t>(drawList.graphic[entry]), state);
  // The counter moves after drawing and gains 3 in a surviving frame. From 0 it is drawn at 0, 3,
  // 6 and so on up to 18, where 18 + 2 reaches 20 and the object goes.
  o->params[0] = static_cast<uint8_t>(o->params[0] + 2);
  if (o->params[0] >= kFlashGone) {
    remove_entry_object(entry);
    return;
  }
  o->params[0] = static_cast<uint8_t>(o->params[0] + 1);
  if (o->params[0] == 0) remove_entry_object(entry);
}

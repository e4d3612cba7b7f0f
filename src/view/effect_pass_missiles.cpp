// The effect pass's sprites and sprite quads: missiles and their shadows (kinds 1, 8, 4, 5, 18,
// 19), dots (3, 10), animations (2, 53), centre and parts (15) and turning quads (43, 54, 55).
#include <cstdint>

#include "base/screen_mode.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "core/game_clock.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "gfx3d/light_map.h"
#include "gfx3d/sprite_quad.h"
#include "platform/sys/addrwin.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "view/battle_art.h"
#include "view/effect_pass.h"
#include "view/frame_state.h"
#include "view/main_pass_calls.h"

namespace effectpass {

namespace {

// Draws the pass's sprites in both modes: through the sprite table or as pixels with the pass
// closed, and as textured quads with the pass open. Each drawer takes the slot's view point,
// applies its lift, drops what is off screen and then picks a frame from the clock or the slot.
// Quads take their turn from the shared spriteQuadState, so an angle must be set before the quad
// and cleared where later quads expect none. A missing sprite or texture leaves out just that
// drawing.
constexpr int32_t kMissileLift = 25;
constexpr uint32_t kShadowParam = 0x80000;  // black, level 8
constexpr int32_t kShotSprite = 10065, kShotVariantSprite = 10064;
constexpr int32_t kMissileTroops = 800;
constexpr int32_t kMissileTexture = 1064, kBurningFirst = 1058, kDartTexture = 1065;
constexpr int32_t kDartShadow = 1066, kMissileShadow = 1067;
constexpr int32_t kPartTexture = 1030, kPartSprite = 31;
constexpr int32_t kTurningSlotTexture = 55;
constexpr int32_t kFrames = 6;
constexpr float kPi = 3.1415f;

// Unsigned, so that the remainder used as a frame number can't be negative.
uint32_t frames2() { return static_cast<uint32_t>(gameClock.GetFrameCount2()); }

const RleSprite* sfx(int64_t member) {
  // Callers add offsets in 64 bits, and the range is tested before narrowing, so an overlarge sum
  // gives null and not a wrapped member number.
  return member >= 0 && member <= INT32_MAX ? lib_sprite(sfxLib, static_cast<int>(member)) : nullptr;
}
const RleSprite* art(int64_t member) {
  return member >= 0 && member <= INT32_MAX ? lib_sprite(artLib, static_cast<int>(member)) : nullptr;
}

void soft_sprite(int row, const RleSprite* sprite, int32_t x, int32_t y) {
  if (sprite != nullptr) call_sprite(row, sprite, x, y, spriteParam, false);
}

// The owner's side sees cell (p6, p7): the visibility byte of the owner's map is above 0.
bool owner_sees(const EffectSlot& s) {
  const Troop* t = owner(s);
  const int32_t col = p(s, 6), row = p(s, 7);
  // The cell must lie on the map before it is used as an index. No owner or no map counts as not
  // seen.
  if (t == nullptr || col < 0 || col >= mapWidth || row < 0 || row >= mapHeight) return false;
  const uint8_t* map = visibilityMaps[t->owner != 0 ? 1 : 0];
  return map != nullptr && map[row * mapWidth + col] > 0;
}

uint16_t grey() {
  const uint32_t all = channelMasks[CM_RED] | channelMasks[CM_GREEN] | channelMasks[CM_BLUE];
  // Masking before the shift keeps a channel's low bit from spilling into its neighbour. For 5-6-5
  // pixels with a half mask of 0xF7DE, white 0xFFFF becomes 0x7BEF.
  return static_cast<uint16_t>(((all & channelMasks[CM_HALF]) >> 1) & 0xFFFF);
}

}  // namespace

void draw_missile(int, const EffectSlot& s, int kind) {
  close_pass();
  const int32_t h = p(s, 1);
  const Point v = view_point(s);
  // The height h lifts the missile in full, but its shadow below moves left and up by half. With h
  // = 40 the missile is at v.y - 65 and the shadow at v.x - 20, v.y - 45.
  const Point at{v.x, v.y - kMissileLift - h};
  if (!on_screen(at, 10)) return;
  const RleSprite* sprite = nullptr;
  if (kind == 8) {
    // The troop number is checked against the limit first; without a troop there are no flags to
    // choose the sprite by.
    const Troop* t = p(s, 10) < kMissileTroops ? owner(s) : nullptr;
    if (t == nullptr) return;
    sprite = art((t->missileFlags & 1) != 0 ? kShotVariantSprite : kShotSprite);
  } else {
    // Runs through six frames starting at the slot's data value. The sum is 64 bits wide and is
    // checked against the sprite count before use.
    const int64_t index = static_cast<int64_t>(data(s)) + frames2() % kFrames;
    sprite = index >= 0 && index < kEffectSprites ? effect_sprite(static_cast<int32_t>(index)) : nullptr;
  }
  if (sprite == nullptr) return;
  call_sprite(SDT_ROW_SHADOWLESS, sprite, at.x, at.y, spriteParam, false);
  // Must follow the missile's own draw, which still needs the earlier value of the shared
  // spriteParam.
  spriteParam = kShadowParam;
  call_sprite_tinted(v.x - h / 2, v.y - kMissileLift - h / 2, sprite, spriteParam);
}

void draw_dot(const EffectSlot& s) {
  const Point v = view_point(s);
  const int32_t x = v.x, y = v.y - kMissileLift;
  // The whole 3 by 3 dot must fit; a dot cut by the edge is not drawn.
  if (x < 0 || x + 2 >= screenWidth || y < 0 || y + 2 >= screenHeight) return;
  close_pass();
  const RenderTarget& t = renderTarget;
  // The pixels are written directly, so the dot is also checked against the real target: three
  // pixels of two bytes each must end within the pitch.
  if (t.renderPixels == nullptr || y + 2 >= t.height || (x + 3) * 2 > t.pitch) return;
  // Built from the channel masks, so it is yellow in whichever 16-bit layout is in use.
  const uint16_t yellow = static_cast<uint16_t>(channelMasks[CM_RED] | channelMasks[CM_GREEN]);
  for (int32_t r = 0; r < 3; ++r) {
    uint8_t* row = t.renderPixels + static_cast<intptr_t>(y + r) * t.pitch + x * 2;
    for (int32_t c = 0; c < 3; ++c) write_le16(row + c * 2, yellow);
  }
}

void draw_textured_missile(const EffectSlot& s, int kind) {
  const Point v = view_point(s);
  const int32_t h = p(s, 1);
  Point at{v.x + 25, v.y - kMissileLift - h};
  // Kind 18 flies 5 pixels higher than the others, and kind 19 ignores the height.
  if (kind == 18) at.y = v.y - 30 - h;
  if (kind == 19) at.y = v.y - kMissileLift;
  if (at.x < -100 || at.x > screenWidth + 100 || at.y < -100 || at.y > screenHeight + 100) return;
  int32_t id = kMissileTexture;
  if (kind == 5) id = kBurningFirst + static_cast<int32_t>(frames2() % kFrames);
  if (kind == 18) id = kDartTexture;
  // The arc's slope at this step; a flight of length 0 has none.
  const int32_t length = p(s, 3);
  // Multiplied before dividing to keep precision: p11 = 100, p2 = 5 and a length of 20 give 1000 /
  // 20 = 50.
  const int32_t slope = length != 0 ? 2 * p(s, 11) * p(s, 2) / length : 0;
  float pitch = static_cast<float>(slope + p(s, 12)) / 1500.0f;
  if (p(s, 5) < 0) pitch = -pitch;
  if (!three_d()) return;
  open_pass();
  int32_t size = 0;
  SmallMeshState& q = spriteQuadState;
  q.angleX = 0.54f;
  q.angleY = pitch;
  q.angleZ = -static_cast<float>(p(s, 9)) * kPi / 180.0f;
  if (plat::d3d::Texture* t = cache_texture(id, &size)) sprite_quad(at, t, kind == 18 ? 128.0f : 32.0f);
  // The shadow lies without the missile's pitch but keeps its heading, so only this angle is
  // cleared.
  q.angleY = 0;
  if (plat::d3d::Texture* t = cache_texture(kind == 18 ? kDartShadow : kMissileShadow, &size))
    sprite_quad({v.x + 25 - h / 2, v.y - kMissileLift - h / 2}, t, 64.0f, grey());
}

void draw_animation(const EffectSlot& s) {
  Point v = view_point(s);
  v.y -= kMissileLift;
  if (!on_screen(v, 200)) return;
  if (three_d()) {
    open_pass();
    int32_t size = 0;
    if (plat::d3d::Texture* t = cache_texture(data_texture_id(data(s)), &size)) {
      // Whole-number arithmetic: p3 = 100 with a 64-pixel texture gives 6400 / 128 = 50.
      const float scale = static_cast<float>(p(s, 3) * size / 128);
      if (p(s, 11) != 0) v.y -= p(s, 11) * size / 256 / 2;
      // Degrees to radians: p12 = 180 gives 56520 / 18000 = 3.14.
      spriteQuadState.angleZ = static_cast<float>(p(s, 12) * 314) / 18000.0f;
      sprite_quad(v, t, scale);
      spriteQuadState.angleZ = 0;
    }
  } else {
    close_pass();
    const int32_t count = p(s, 13);
    // Frames start at member 1, hence the + 1. The count is tested first because a remainder by 0
    // is undefined.
    if (count > 0) soft_sprite(SDT_ROW_SHADOWLESS, sfx(p(s, 4) % count + 1), v.x, v.y);
  }
  // Applies in both modes. The light grows with the frame: p3 = 100 and p4 = 4 give 100 * 5 / 5 =
  // 100.
  if (p(s, 10) >= 0 && owner_sees(s)) call_light_bitmap(64, 64, lightBitmap, p(s, 3) * (p(s, 4) + 1) / 5, v.x, v.y);
}

void draw_centre_and_parts(const EffectSlot& s) {
  const bool d3 = three_d();
  if (d3) {
    open_pass();
    spriteQuadState.angleZ = 0;
  } else {
    close_pass();
  }
  // One frame number serves both modes, added to the first texture in 3D and to the first sprite
  // in 2D.
  auto part = [d3](Point at, int32_t frame) {
    if (d3) {
      int32_t size = 0;
      if (plat::d3d::Texture* t = cache_texture(kPartTexture + frame, &size))
        sprite_quad(at, t, static_cast<float>(size));
    } else {
      soft_sprite(SDT_ROW_SHADOWLESS, sfx(static_cast<int64_t>(kPartSprite) + frame), at.x, at.y);
    }
  };
  if (p(s, 5) == 0) part({p(s, 6) - frameScrollX, p(s, 7) - frameScrollY}, 0);
  // Parts: 12-byte records of x, y and frame words, p2 of them, bounded by their block.
  const uint32_t at = static_cast<uint32_t>(data(s));
  const uint8_t* parts = at != 0 ? plat::from_addr32<const uint8_t>(at) : nullptr;
  // Whole records only: a capacity of 100 allows 8. The loop stops at this or at p2, whichever is
  // smaller, so a large p2 can't read past the block.
  const int64_t held = static_cast<int64_t>(particle_capacity(parts) / 12);
  for (int32_t i = 0; i < p(s, 2) && i < held; ++i) {
    const uint8_t* r = parts + static_cast<intptr_t>(i) * 12;
    part({read_le16s(r) - frameScrollX, read_le16s(r + 2) - frameScrollY}, read_le16s(r + 4));
  }
  spriteQuadState.angleZ = 0;
}

void draw_art_animation(const EffectSlot& s) {
  const Point v = view_point(s);
  const int32_t count = p(s, 13);
  // The count test also protects the remainder below from a zero divisor.
  if (!near_screen(v) || count <= 0) return;
  const RleSprite* sprite = art(static_cast<int64_t>(data(s)) + frameStep % count);
  if (sprite == nullptr) return;
  close_pass();
  call_sprite(SDT_ROW_DEFAULT, sprite, v.x, v.y, spriteParam, false);
}

void draw_turning_quad(const EffectSlot& s, int kind) {
  const Point v = view_point(s);
  if (!three_d() || !near_screen(v)) return;
  open_pass();
  int32_t size = 0;
  plat::d3d::Texture* t = nullptr;
  float scale = 0;
  if (kind == 54) {
    // Kind 54 has a fixed scale and a texture slot; the other kinds use a cached texture at twice
    // its size.
    t = call_slot_texture(kTurningSlotTexture), scale = 256.0f;
  } else {
    t = cache_texture(data_texture_id(data(s)), &size), scale = static_cast<float>(2 * size);
  }
  if (t == nullptr) return;
  // Kind 43 stays at a half turn. The others step by 0.48 radians each tenth, from 0 to 5.28, and
  // then start again.
  spriteQuadState.angleZ = kind == 43 ? kPi : static_cast<float>(gameClock.GetTenths() % 12) * 0.48f;
  sprite_quad(v, t, scale);
  // Cleared so that the next quad doesn't inherit the turn.
  spriteQuadState.angleZ = 0;
}

}  // namespace effectpass

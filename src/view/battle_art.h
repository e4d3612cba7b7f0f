// Pictures of a battle that the level's loading fills and the view only reads, with stand-in
// storage until the loader takes them over: the effect sprites (health bars, missiles in the
// ground, explosion frames) and one light mask per object graphic id. Read through checked lookups.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"
#include "render/blit/rle_sprite.h"

constexpr int kEffectSprites = 179;
extern const RleSprite* effectSprites[kEffectSprites];
// Entry i, null outside 0..178 or when it is missing.
const RleSprite* effect_sprite(int32_t i);

// A light mask built from an object's first sprite: its size / 8 + 3 and hot spot / 8 + 1, then
// width x height bytes of light. The hot spot lies directly in front of the bytes.
struct ObjLightMask {
  les16 width;
  les16 height;
  les16 hotX;
  les16 hotY;
  uint8_t bytes[1];
};
static_assert(offsetof(ObjLightMask, hotX) == 4 && offsetof(ObjLightMask, bytes) == 8);

extern const ObjLightMask* const* objLightMasks;  // objLightMaskCount pointers, each may be null
extern int32_t objLightMaskCount;
// The mask of an object graphic id, null outside the table or when it has none.
const ObjLightMask* obj_light_mask(int32_t id);

// No sprites, no masks.
void reset_battle_art();

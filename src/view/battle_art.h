// Pictures of a battle that the level's loading fills and the view only reads: the effect sprites
// (health bars, missiles in the ground, explosion frames; the battle pictures' table) and one light
// mask per level object (its occlusion mask). Read through checked lookups.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/battle_pictures.h"
#include "platform/sys/byte_order.h"
#include "render/blit/rle_sprite.h"

// Entry i, null outside 0..178 or when it is missing.
const RleSprite* effect_sprite(int32_t i);

// A light mask built from a level object's first sprite: its size / 8 + 3 and hot spot / 8 + 1, then
// width x height bytes of light. The hot spot lies directly in front of the bytes.
struct ObjLightMask {
  les16 width;
  les16 height;
  les16 hotX;
  les16 hotY;
  uint8_t bytes[1];
};
static_assert(offsetof(ObjLightMask, hotX) == 4 && offsetof(ObjLightMask, bytes) == 8);

// The mask of a level object (an object graphic id), null outside levelObjects or when it has none.
const ObjLightMask* obj_light_mask(int32_t id);

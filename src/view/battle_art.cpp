#include "view/battle_art.h"

#include <cstddef>

#include "data/level_tables.h"
#include "data/map_graphics.h"

const RleSprite* effect_sprite(int32_t i) { return i >= 0 && i < kEffectSprites ? effectSprites[i] : nullptr; }

// The occlusion mask built for a level object when the level loads is its light mask too: the same
// record (sizes and hot spot in 8 x 8 blocks, then the coverage bytes).
const ObjLightMask* obj_light_mask(int32_t id) {
  if (levelObjectMasks == nullptr || id < 0 || id >= levelObjectCount) return nullptr;
  return levelObjectMasks[id].get<const ObjLightMask>();
}

static_assert(sizeof(ObjLightMask) == sizeof(BlockMask) &&
              offsetof(ObjLightMask, bytes) == offsetof(BlockMask, blocks));

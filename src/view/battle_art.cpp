#include "view/battle_art.h"

#include <algorithm>
#include <iterator>

const RleSprite* effectSprites[kEffectSprites];
const ObjLightMask* const* objLightMasks;
int32_t objLightMaskCount;

const RleSprite* effect_sprite(int32_t i) { return i >= 0 && i < kEffectSprites ? effectSprites[i] : nullptr; }

const ObjLightMask* obj_light_mask(int32_t id) {
  return objLightMasks != nullptr && id >= 0 && id < objLightMaskCount ? objLightMasks[id] : nullptr;
}

void reset_battle_art() {
  std::fill(std::begin(effectSprites), std::end(effectSprites), nullptr);
  objLightMasks = nullptr;
  objLightMaskCount = 0;
}

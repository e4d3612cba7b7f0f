// The light map's tables, apart from its writers: the model list and the resets need only these.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "gfx3d/light_map.h"

alignas(16) uint8_t lightBuffer[kLightMapBytes];
uint8_t* lightMap = nullptr;
uint8_t* lightSprites[kLightSprites];
uint8_t* lightBitmap = nullptr;
const uint8_t* currentLightSprite = nullptr;

void reset_light_map() {
  std::memset(lightBuffer, 0, sizeof lightBuffer);
  std::fill(std::begin(lightSprites), std::end(lightSprites), nullptr);
  lightMap = nullptr;
  lightBitmap = nullptr;
  currentLightSprite = nullptr;
}

/*
 * Holds the software triangle filler's inputs as globals; the texture pointer is borrowed, so
 * resetting frees nothing.
 */
#include "gfx3d/filler_texture.h"

#include <cstring>

const int8_t* fillerTexture = nullptr;
int32_t fillerTextureWidth = 0;
int32_t fillerCornerUV[3][2];

void reset_filler_texture() {
  fillerTexture = nullptr;
  fillerTextureWidth = 0;
  std::memset(fillerCornerUV, 0, sizeof fillerCornerUV);
}

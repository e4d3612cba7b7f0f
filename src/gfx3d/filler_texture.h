// The texture of the software triangle filler and the texture co-ordinates of the next triangle's
// corners. Texels are signed bytes read as levels: a level L of 1..16 mixes L/16 of the
// triangle's colour into the pixel (above 16 counts as 16), 0 or less leaves the pixel alone.
#pragma once

#include <cstdint>

// Texels row by row; null draws nothing. fillerTextureWidth is both the width and the row stride.
extern const int8_t* fillerTexture;
extern int32_t fillerTextureWidth;

// (u, v) in texels of corners 0, 1 and 2, set by the caller before each triangle. They must lie
// inside the texture: every texel read lies between them.
extern int32_t fillerCornerUV[3][2];

// No texture, width 0, corners at (0, 0).
void reset_filler_texture();

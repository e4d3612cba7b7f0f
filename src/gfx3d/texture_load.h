// Textures from picture files and archive graphics.
//
// load_texture reads a 24- or 32-bit TGA picture of up to 256 x 256 pixels, centres it upright in
// a square 4-4-4-4 texture whose side is the next power of two, and writes the texels to a cache
// file (the name with ".4x4" in place of its extension: side u16, side u16, side x side texels, top
// row first), which later loads read instead of the picture. A cache is used only when it is
// square, a power of two up to 256, matches an existing texture's size and has exactly the bytes
// that size needs; otherwise the picture is read and the cache written again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx3d/texture.h"

class GHLibClass;

// Modes of load_texture.
enum : int32_t {
  kTexturePlain = -1,
  kTextureKeyFirstPixel = -2,  // the converted bottom-left pixel becomes the colour key (picture path only)
  kTextureAlphaThird = -5,     // alpha nibbles divided by 3
};

// The texture side for a picture: the smallest power of two >= max(w, h), at most 256.
int32_t texture_side(int32_t width, int32_t height);
// The cache file's name for a picture file.
std::string texture_cache_name(const char* name);
// The side of a cache file's texture, or 0 when the cache is not usable (see above); `surfaceSide`
// is the side of the texture it would fill (0: no texture yet).
int32_t check_texture_cache(const uint8_t* data, size_t size, int32_t surfaceSide);

// False when neither a usable cache nor the picture can be opened, or the picture is larger than
// 256 pixels a side; true otherwise (also when the texture could not be made or filled).
bool load_texture(CTexture& holder, const char* name, int32_t mode);
// Turns the texture's rows upside down.
void flip_texture_rows(CTexture& holder);
// Draws an archive graphic (id >= 0) or the raw entry -id, centred, into a texture that starts pure
// green (its key); false only when the graphic does not exist.
bool load_library_texture(CTexture& holder, GHLibClass* lib, int32_t id);

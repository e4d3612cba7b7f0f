// Texture inputs: a TGA picture decoded and placed into a texture-sized block, a ".4x4" cache
// checked and copied, and a "3DTEX4444" archive member checked and copied. The first byte picks
// the reader.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "gfx3d/texture_cache.h"
#include "gfx3d/texture_load.h"
#include "gfx3d/tga_reader.h"

namespace {

void picture(const uint8_t* data, size_t size) {
  TgaHeader h;
  if (!parse_tga_header(data, size, &h) || h.width > 256 || h.height > 256) return;
  const int s = texture_side(h.width, h.height);
  std::vector<uint16_t> texels(static_cast<size_t>(s) * s);
  TgaRowReader reader(h, data, size);
  std::vector<uint32_t> row;
  const int left = (s - h.width) / 2, bottom = s - 1 - (s - h.height) / 2;
  for (int i = 0; i < h.height; ++i) {
    const bool whole = reader.next_row(row);
    for (int x = 0; x < h.width; ++x)
      texels[static_cast<size_t>(bottom - i) * s + left + x] = texel_4444(row[x], i & 1);
    if (!whole) break;
  }
}

void cache(const uint8_t* data, size_t size) {
  const int32_t side = check_texture_cache(data, size, 0);
  if (side == 0) return;
  std::vector<uint8_t> texels(static_cast<size_t>(side) * side * 2);
  std::memcpy(texels.data(), data + 4, texels.size());
}

void member(const uint8_t* data, size_t size) {
  TextureSizes sizes{};
  if (!parse_texture_member(data, size, &sizes)) return;
  std::vector<uint8_t> texture(static_cast<size_t>(sizes.width) * sizes.width * 2);
  const size_t rowBytes = static_cast<size_t>(sizes.width) * 2;
  for (int y = 0; y < sizes.height; ++y)
    std::memcpy(texture.data() + y * rowBytes, data + kTexture4444HeadBytes + y * rowBytes, rowBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: picture(data + 1, size - 1); break;
    case 1: cache(data + 1, size - 1); break;
    default: member(data + 1, size - 1); break;
  }
  return 0;
}

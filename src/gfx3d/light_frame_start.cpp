// The light map's part of the battle frame's start.
#include "base/fill_memory.h"
#include "gfx3d/light_map.h"
#include "gfx3d/light_overlay.h"

namespace {

// The ambient colour's upper nibbles of bytes 3 and 1 as alpha over colour 0, each rounded up by
// its next bit unless it is already 0xF.
uint32_t overlay_pattern(uint32_t ambient) {
  uint32_t pattern = ambient & 0xF000F000u;
  if ((ambient & 0x08000000u) != 0 && (ambient & 0xF0000000u) != 0xF0000000u) pattern += 0x10000000u;
  if ((ambient & 0x00000800u) != 0 && (ambient & 0x0000F000u) != 0x0000F000u) pattern += 0x1000u;
  return pattern;
}

}  // namespace

void fill_light_texture(uint32_t ambient) {
  plat::d3d::TextureLock lock;
  if (!lightSurface || lightSurface->Lock(&lock) != plat::d3d::D3D_OK) return;
  fill_memory(lock.pixels, overlay_pattern(ambient),
              static_cast<size_t>(lock.pitch) * static_cast<size_t>(lock.height > 0 ? lock.height : 0));
  lightSurface->Unlock();
}

void fill_light_buffer(uint32_t ambient) {
  fill_memory(lightBuffer, ambient, sizeof lightBuffer);
  lightMap = lightBuffer;
}

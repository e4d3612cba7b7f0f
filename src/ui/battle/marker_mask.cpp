/*
 * Turns a colour-mapped TGA picture into a heap record whose non-zero bytes are the pixels to
 * draw. The loader finds the resource and passes its bytes to the converter, which checks the
 * sizes, turns the rows and settles which value is background. The caller owns the record and
 * returns it through free_marker_mask, as it comes from calloc.
 */
#include "ui/battle/marker_mask.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/resources.h"

namespace {

constexpr size_t kHeaderBytes = 18;
constexpr size_t kColourMapEntries = 256;
constexpr uint8_t kTopFirst = 0x20 | 0x10;

uint16_t word_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

MarkerMask* marker_mask_from_tga(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < kHeaderBytes) return nullptr;
  const size_t entryBytes = (bytes[7] + 7u) / 8u;
  if (entryBytes == 0) return nullptr;
  const uint16_t width = word_at(bytes + 12), height = word_at(bytes + 14);
  const size_t mapBytes = kColourMapEntries * entryBytes;
  const size_t pixelCount = size_t{width} * height;
  // Subtracting in steps keeps the unsigned sizes from wrapping: the second test runs only once
  // the map is known to fit.
  if (size - kHeaderBytes < mapBytes || size - kHeaderBytes - mapBytes < pixelCount) return nullptr;
  const uint8_t* map = bytes + kHeaderBytes;
  const uint8_t* stored = map + mapBytes;

  auto* mask = static_cast<MarkerMask*>(std::calloc(1, offsetof(MarkerMask, pixels) + pixelCount + 1));
  if (mask == nullptr) return nullptr;
  mask->width = width;
  mask->height = height;
  const bool topFirst = (bytes[17] & kTopFirst) != 0;
  for (size_t y = 0; y < height; ++y) {
    const size_t from = topFirst ? y : height - 1 - y;
    std::memcpy(mask->pixels + y * width, stored + from * width, width);
  }
  if (pixelCount == 0) return mask;
  // The picture's colour at its first stored pixel tells which byte value is the background.
  const uint8_t first = stored[0];
  // Uses the stored order, not the turned mask: in a bottom-up picture this pixel belongs to the
  // lowest row.
  const bool invert = first == 0 ? map[0] == 0 : map[first * entryBytes] != 0;
  if (invert)
    for (size_t i = 0; i < pixelCount; ++i) mask->pixels[i] = mask->pixels[i] == 0 ? 1 : 0;
  return mask;
}

MarkerMask* load_marker_mask(int resourceId) {
  plat::Resource r;
  if (!plat::find_resource("MY", std::to_string(resourceId), r)) return nullptr;
  return marker_mask_from_tga(r.data, r.size);
}

void free_marker_mask(MarkerMask* mask) { std::free(mask); }

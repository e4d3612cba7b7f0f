/*
 * Reduces a surface's channel masks to a format flag, kept both in pixelFormat565 and in
 * renderFlags, and to the doubled blend masks.
 */
#include "render/primitives/pixel_format.h"

std::atomic<uint32_t> renderFlags{0};
int32_t pixelFormat565 = 0;
uint32_t channelMasks[CM_COUNT] = {};

namespace {

uint32_t doubled(uint32_t v) {
  // In 5-5-5 the shifted lowest bits run past bit 15 (0x8421 << 1 is 0x10842), so the excess is
  // cut before the copy.
  v &= 0xFFFF;
  return v | (v << 16);
}

}  // namespace

void set_colour_format_words(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  const bool is565 = is_565_red_mask(redMask);
  pixelFormat565 = is565 ? 1 : 0;
  if (is565) {
    renderFlags.fetch_or(RF_565);
  } else {
    renderFlags.fetch_and(~RF_565);
  }

  // L holds the lowest bit of every channel (for 5-5-5 including the unused bit 15).
  const uint32_t low = is565 ? 0x0821 : 0x8421;
  channelMasks[CM_HALF] = doubled(low ^ 0xFFFF);
  // For 5-6-5, 0x0821 | 0x1042 is 0x1863, its complement is 0xE79C, and the stored word is
  // 0xE79CE79C.
  channelMasks[CM_QUARTER] = doubled((low | low << 1) ^ 0xFFFF);
  channelMasks[CM_EIGHTH] = doubled((low | low << 1 | low << 2) ^ 0xFFFF);
  channelMasks[CM_SIXTEENTH] = doubled((low | low << 1 | low << 2 | low << 3) ^ 0xFFFF);
  channelMasks[CM_RED] = doubled(redMask);
  channelMasks[CM_GREEN] = doubled(greenMask);
  channelMasks[CM_BLUE] = doubled(blueMask);
  channelMasks[CM_GREEN_BLUE] = doubled(greenMask | blueMask);
}

void reset_colour_format_words() {
  renderFlags.store(0);
  pixelFormat565 = 0;
  for (uint32_t& m : channelMasks) m = 0;
}

/*
 * Copies a 16-bit picture onto the render target, leaving out pixels of the key colour and mixing
 * the rest with the background when alpha is below 255.
 */
#include "ui/battle/keyed_copy.h"

#include <cstring>

#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int32_t kOpaque = 255;

// Mixes two pixels channel by channel: alpha/255 of `src` over `dst`.
uint16_t mix(uint16_t src, uint16_t dst, int32_t alpha) {
  // Green has 6 bits in 565 and 5 otherwise, which also moves red up by one.
  const bool is565 = pixelFormat565 != 0;
  const int greenBits = is565 ? 6 : 5;
  const int redShift = is565 ? 11 : 10;
  const uint32_t greenMask = (1u << greenBits) - 1;
  auto channel = [&](int shift, uint32_t mask) {
    const int32_t s = static_cast<int32_t>((src >> shift) & mask), d = static_cast<int32_t>((dst >> shift) & mask);
    // Division rounds towards dst: s 31 over d 0 at alpha 128 gives 15, s 0 over d 31 gives 16.
    return static_cast<uint32_t>(d + (s - d) * alpha / kOpaque) << shift;
  };
  return static_cast<uint16_t>(channel(redShift, 0x1f) | channel(5, greenMask) | channel(0, 0x1f));
}

}  // namespace

void blit_keyed_sprite16(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* pixels, int32_t pitch,
                         int32_t alpha) {
  const RenderTarget& rt = renderTarget;
  if (!rt.renderPixels || !pixels || width <= 0 || height <= 0 || alpha <= 0) return;
  if (y + height <= 0 || y >= rt.clipBottom || x + width <= 0 || x >= rt.clipRight) return;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (y + height > rt.clipBottom) height = rt.clipBottom - y;
  // Overhang on the right shifts the picture instead of cropping it: x 750, width 100, clip 800
  // gives x 700. Only the bottom is cropped.
  if (x + width > rt.clipRight) x = rt.clipRight - width;
  const int32_t firstCol = x < 0 ? -x : 0;  // a picture wider than the clip keeps its left edge out
  const uint16_t key = static_cast<uint16_t>(channelMasks[CM_GREEN]);
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* srcRow = pixels + static_cast<intptr_t>(r) * pitch;
    for (int32_t c = firstCol; c < width; ++c) {
      uint16_t p;
      // memcpy because the byte rows need not be aligned for 16-bit reads.
      std::memcpy(&p, srcRow + 2 * c, sizeof p);
      if (p == key) continue;
      uint16_t* dst = render_pixel(x + c, y + r);
      *dst = alpha >= kOpaque ? p : mix(p, *dst, alpha);
    }
  }
}

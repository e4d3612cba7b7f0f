/*
 * Converts one decoded video frame into the texels of a locked 16-bit texture.
 * copy_video_frame_to_texture reads size, depth and pixel offset from the frame's header into a
 * FrameShape, and the depth then chooses copy_rows_flipped for 24 bits or copy_rows for 16 and 32.
 * Both cut the frame to the locked size.
 */
#include "gfx3d/video_texture.h"

#include <algorithm>

#include "gfx3d/texture.h"
#include "platform/sys/byte_order.h"

using plat::d3d::TextureLock;

namespace {

// pixels points into the caller's frame and is not owned; stride is in bytes, padding included.
struct FrameShape {
  const uint8_t* pixels;
  int32_t width, height, bits, stride;
};

uint16_t* texel_row(const TextureLock& lock, int32_t row) {
  return reinterpret_cast<uint16_t*>(lock.pixels + static_cast<intptr_t>(row) * lock.pitch);
}

uint16_t texel_of_bgr(const uint8_t* p) {
  const uint8_t b = p[0], g = p[1], r = p[2];
  if (b < 8 && g < 8 && r < 8) return 0;
  uint32_t red = r >> 4;
  // Only red is rounded: 0x18 becomes 2, while 0xF8 stays 15 so that it cannot spill into the
  // alpha bits.
  if (red < 15 && (r & 8)) ++red;
  return static_cast<uint16_t>(0xF000u | red << 8 | (g >> 4) << 4 | b >> 4);
}

uint16_t texel_of_bgra(const uint8_t* p) {
  return static_cast<uint16_t>((p[3] >> 4) << 12 | (p[2] >> 4) << 8 | (p[1] >> 4) << 4 | p[0] >> 4);
}

void copy_rows(const FrameShape& f, const TextureLock& lock, bool widen565) {
  const int32_t width = std::min(f.width, lock.width);
  const int32_t height = std::min(f.height, lock.height);
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* src = f.pixels + static_cast<intptr_t>(r) * f.stride;
    uint16_t* dst = texel_row(lock, r);
    for (int32_t x = 0; x < width; ++x) {
      if (f.bits == 32) {
        dst[x] = texel_of_bgra(src + 4 * x);
      } else {
        const uint16_t p = read_le16(src + 2 * x);
        // Red and green move up one bit and blue stays, which leaves the lowest green bit 0:
        // 0x7FFF becomes 0xFFDF.
        dst[x] = widen565 ? static_cast<uint16_t>((p & 0xFFE0) << 1 | (p & 0x1F)) : p;
      }
    }
  }
}

// The bottom-up rows of a 24-bit frame, turned right side up.
void copy_rows_flipped(const FrameShape& f, const TextureLock& lock) {
  const int32_t width = std::min(f.width, lock.width);
  for (int32_t r = 0; r < f.height; ++r) {
    const int32_t row = f.height - 1 - r;
    // Rows come in descending order, so those beyond the texture are skipped and later ones may
    // still fit; ending the loop here would lose them.
    if (row >= lock.height) continue;
    const uint8_t* src = f.pixels + static_cast<intptr_t>(r) * f.stride;
    uint16_t* dst = texel_row(lock, row);
    for (int32_t x = 0; x < width; ++x) dst[x] = texel_of_bgr(src + 3 * x);
  }
}

}  // namespace

void copy_video_frame_to_texture(const uint8_t* frame, CTexture* texture) {
  if (!frame || !texture || !texture->surface) return;
  FrameShape f{};
  f.width = read_le32s(frame + 4);
  f.height = read_le32s(frame + 8);
  f.bits = read_le16(frame + 14);
  if (f.width <= 0 || f.height <= 0 || (f.bits != 16 && f.bits != 24 && f.bits != 32)) return;
  // The header's first field is its own size, which is also the offset of the pixels.
  f.pixels = frame + read_le32(frame);
  // Rounds the row up to 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored in 16.
  f.stride = static_cast<int32_t>((static_cast<int64_t>(f.width) * f.bits / 8 + 3) & ~int64_t{3});

  TextureLock lock;
  if (texture->surface->Lock(&lock) != plat::d3d::D3D_OK) return;
  if (lock.format.bitCount == 16) {
    if (f.bits == 24)
      copy_rows_flipped(f, lock);
    else
      copy_rows(f, lock, (lock.format.rMask & 0x8000) != 0);
  }
  texture->surface->Unlock();
}

/*
 * Distorts a square part of the screen by copying short runs of pixels from shifted places in the
 * source to the destination. apply_screen_warp brings the frame number into range, gets the
 * visible rectangle from warp_region, and looks up for each cell a shift in warpFrames and, with
 * warpShadingOn, a value in warpShading. draw_block then copies or mixes one pixel row of the
 * cell. Both pictures are addressed as screenWidth pixels a row.
 */
#include "gfx3d/warp_apply.h"

#include <algorithm>
#include <cstring>

#include "base/screen_mode.h"
#include "gfx3d/warp_frames.h"
#include "render/primitives/pixel_format.h"

namespace {

// The region of the picture a frame covers, cut to the picture, and the cells cut off it.
struct WarpRegion {
  int32_t x, y, width, height;
  int32_t skipCols, skipRows;
};

// scale is the side of a cell in pixels, and each size covers 50 cells a side. The corner is put
// on a multiple of scale so that only whole cells are cut off at the left and top.
bool warp_region(int32_t cx, int32_t cy, int32_t scale, WarpRegion& r) {
  int32_t size;
  switch (scale) {
    case 8:
      // Clearing the low bits rounds down for negative values too: cx = 195 gives -5, which
      // becomes -8.
      r.x = (cx - 200) & ~7;
      r.y = (cy - 200) & ~7;
      size = 400;
      break;
    case 6:
      r.x = (cx - 150) / 6 * 6;
      // 6 is no power of two, so this divides, which rounds towards 0: -5 becomes 0 and -10
      // becomes -6.
      r.y = (cy - 150) / 6 * 6;
      size = 300;
      break;
    case 4:
      r.x = (cx - 100) & ~3;
      r.y = (cy - 100) & ~3;
      size = 200;
      break;
    default: return false;
  }
  r.width = r.height = size;
  r.skipCols = r.skipRows = 0;
  if (r.x < 0) {
    // Must be worked out before x is set to 0. For cx = 100 and scale 8, x is -104, so 13 cells
    // are skipped and 296 pixels of width remain.
    r.skipCols = -r.x / scale;
    r.width += r.x;
    r.x = 0;
  }
  if (r.y < 0) {
    r.skipRows = -r.y / scale;
    r.height += r.y;
    r.y = 0;
  }
  r.width = std::min(r.width, screenWidth - r.x);
  r.height = std::min(r.height, screenHeight - r.y);
  return r.width > 0 && r.height > 0;
}

// A pixel's channels shifted right by `shift`: the mask first clears the bits that would cross
// into the next channel.
uint16_t channel_part(uint16_t p, int shift, ChannelMaskIndex mask) {
  return static_cast<uint16_t>((p & channelMasks[mask] & 0xFFFF) >> shift);
}
uint16_t half(uint16_t p) { return channel_part(p, 1, CM_HALF); }
uint16_t quarter(uint16_t p) { return channel_part(p, 2, CM_QUARTER); }
uint16_t sixteenth(uint16_t p) { return channel_part(p, 4, CM_SIXTEENTH); }

// The shaded mix of a source and a destination pixel for a shading value of 2..5.
uint16_t shaded(uint16_t s, uint16_t d, int value, int32_t scale) {
  if (scale == 8) {
    switch (value) {
      case 2:
      // A quarter source and three quarters destination; value 4 takes half of each, and 5 three
      // quarters source.
      case 3: return static_cast<uint16_t>(quarter(s) + half(d) + quarter(d));
      case 4: return static_cast<uint16_t>(half(s) + half(d));
      default: return static_cast<uint16_t>(half(s) + quarter(s) + quarter(d));
    }
  }
  // Reached with scale 4 only, as shading at scale 6 is turned away in apply_screen_warp. The
  // source weighs less here: 1/16, 1/4 and 1/2.
  switch (value) {
    case 2:
    case 3: return static_cast<uint16_t>(sixteenth(s) + half(d) + quarter(d) + sixteenth(d));
    case 4: return static_cast<uint16_t>(quarter(s) + half(d) + quarter(d));
    default: return static_cast<uint16_t>(half(s) + half(d));
  }
}

void draw_block(const uint16_t* src, uint16_t* dst, int32_t n, int shading, int32_t scale) {
  // Values up to 1 copy without mixing, and values above 5 leave the destination as it is. memmove
  // allows for runs that overlap when both pictures are the same buffer.
  if (shading <= 1) {
    std::memmove(dst, src, static_cast<size_t>(n) * sizeof(uint16_t));
  } else if (shading <= 5) {
    for (int32_t i = 0; i < n; ++i) dst[i] = shaded(src[i], dst[i], shading, scale);
  }
}

}  // namespace

void apply_screen_warp(const uint16_t* source, uint16_t* destination, int32_t cx, int32_t cy, int32_t scale,
                       int32_t frame) {
  if (!source || !destination || warpFrameCount <= 0) return;
  frame %= warpFrameCount;
  // The remainder of a negative number is negative: with 10 frames, -1 becomes 9.
  if (frame < 0) frame += warpFrameCount;
  if (frame >= kWarpMaxFrames) return;
  // A centre 50 or more pixels beyond the left or top edge draws nothing, though the region itself
  // reaches 100 to 200 pixels from the centre.
  if (cx >= screenWidth || cx + 50 <= 0 || cy >= screenHeight || cy + 50 <= 0) return;
  if (warpShadingOn && scale == 6) return;
  WarpRegion r;
  if (!warp_region(cx, cy, scale, r)) return;

  const int64_t pitch = screenWidth;
  for (int32_t row = 0; row < r.height; ++row) {
    const int cellRow = r.skipRows + row / scale;
    for (int32_t col = 0; col < r.width; col += scale) {
      const int cell = cellRow * kWarpGrid + r.skipCols + col / scale;
      const int8_t* shift = warpFrames[frame][cell];
      // An unmoved cell is left out altogether, its shading included.
      if (shift[kWarpX] == 0 && shift[kWarpY] == 0) continue;
      const int32_t n = std::min(scale, r.width - col);
      // Keeps the whole run of n pixels inside the source row; n is below scale only where the
      // right edge cuts a cell.
      const int32_t sx = std::clamp(r.x + col + shift[kWarpX], 0, screenWidth - n);
      const int32_t sy = std::clamp(r.y + row + shift[kWarpY], 0, screenHeight - 1);
      const int shading = warpShadingOn ? warpShading[frame][cell] : 0;
      draw_block(source + sy * pitch + sx, destination + (r.y + row) * pitch + r.x + col, n, shading, scale);
    }
  }
}

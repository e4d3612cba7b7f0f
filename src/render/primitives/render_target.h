// The one software render target that every drawer writes 16-bit pixels into.
#pragma once

#include <cstdint>

struct RenderTarget {
  uint8_t* renderPixels;  // pixel at column 0, row 0; null means there is no target
  int32_t pitch;          // bytes from one row to the next
  int32_t height;         // rows
  int32_t clipLeft;       // drawers write only where clipLeft <= x < clipRight
  int32_t clipTop;        //                  and clipTop <= y < clipBottom
  int32_t clipRight;
  int32_t clipBottom;
  uint32_t drawFlags;     // RT_SKIP_APPENDED: a sprite's appended second sprite is not drawn
  uint8_t* groundBuffer;  // second 16-bit image laid out like the target (row x pitch + 2 x column)
};

constexpr uint32_t RT_SKIP_APPENDED = 0x1;

extern RenderTarget renderTarget;

// The whole-target form: the clip is (0, 0, width, height).
void set_render_target(uint8_t* pixels, int32_t pitch, int32_t width, int32_t height);
// A target with a clip rectangle of its own (right and bottom exclusive).
void set_render_target_clip(uint8_t* pixels, int32_t pitch, int32_t height, int32_t left, int32_t top, int32_t right,
                            int32_t bottom);

// The target pixel at (x, y); the caller has checked the clip.
inline uint16_t* render_pixel(int32_t x, int32_t y) {
  return reinterpret_cast<uint16_t*>(renderTarget.renderPixels + static_cast<intptr_t>(y) * renderTarget.pitch +
                                     2 * static_cast<intptr_t>(x));
}

inline bool in_render_clip(int64_t x, int64_t y) {
  return x >= renderTarget.clipLeft && x < renderTarget.clipRight && y >= renderTarget.clipTop &&
         y < renderTarget.clipBottom;
}

// No target, empty clip, no ground buffer, for tests.
void reset_render_target();

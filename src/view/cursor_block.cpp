/*
 * Copies pixels between the cursor's saved block and renderTarget, and sets that target aside
 * while the cursor is drawn on another buffer. Moving the cursor takes a fixed order: save the
 * target, aim it at the new buffer, restore the old block, save the new one, draw, and bring the
 * target back. Saving the new block before restoring the old one would store the old cursor's
 * picture as background where the two overlap.
 */
#include "view/cursor_block.h"

#include <algorithm>
#include <cstring>

#include "display/cdisplay.h"
#include "render/primitives/render_target.h"

int32_t cursorBlockX, cursorBlockY;
int32_t lastCursorX, lastCursorY;

namespace {

struct SavedTarget {
  uint8_t* pixels;
  int32_t pitch, height;
  int32_t clipLeft, clipTop, clipRight, clipBottom;
};
// The single save slot: a second save before the restore overwrites the first state.
SavedTarget savedTarget;

// The rows and columns of the block at (x, y) that lie inside the target's clip, block-relative.
struct BlockClip {
  int32_t col0, col1, row0, row1;
};

// Leaves *c untouched when it returns false. The sums are 64-bit so that x + 64 cannot overflow.
// With x = -10 and clipLeft 0, left is 0 and right 54, giving columns 10 to 63 of the block.
bool clip_block(int32_t x, int32_t y, BlockClip* c) {
  if (renderTarget.renderPixels == nullptr) return false;
  const int64_t left = std::max<int64_t>(x, renderTarget.clipLeft);
  const int64_t right = std::min<int64_t>(int64_t{x} + kCursorBlockSize, renderTarget.clipRight);
  const int64_t top = std::max<int64_t>(y, renderTarget.clipTop);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + kCursorBlockSize, renderTarget.clipBottom);
  if (left >= right || top >= bottom) return false;
  *c = {static_cast<int32_t>(left - x), static_cast<int32_t>(right - x), static_cast<int32_t>(top - y),
        static_cast<int32_t>(bottom - y)};
  return true;
}

}  // namespace

uint16_t* cursor_block() {
  // The copies step 64 pixels per row, so any pitch other than 128 bytes would put rows in the
  // wrong place.
  if (cursorPixels[0] == nullptr || cursorPitch[0] != kCursorBlockSize * 2) return nullptr;
  return reinterpret_cast<uint16_t*>(cursorPixels[0]);
}

// Block pixels outside the clip keep what an earlier save left there, so a later restore should
// not use a clip that reaches further over the block.
void save_cursor_background(int32_t x, int32_t y, uint16_t* block) {
  BlockClip c;
  if (block == nullptr || !clip_block(x, y, &c)) return;
  const size_t bytes = static_cast<size_t>(c.col1 - c.col0) * 2;
  for (int32_t r = c.row0; r < c.row1; ++r)
    std::memcpy(block + r * kCursorBlockSize + c.col0, render_pixel(x + c.col0, y + r), bytes);
}

void restore_cursor_background(int32_t x, int32_t y, const uint16_t* block) {
  BlockClip c;
  if (block == nullptr || !clip_block(x, y, &c)) return;
  const size_t bytes = static_cast<size_t>(c.col1 - c.col0) * 2;
  for (int32_t r = c.row0; r < c.row1; ++r)
    std::memcpy(render_pixel(x + c.col0, y + r), block + r * kCursorBlockSize + c.col0, bytes);
}

// Reads rows and columns 16 to 47 of the block. At x = 40 the first 24 columns land in 40 to 63
// and the other 8 are dropped.
void copy_block_centre(int32_t x, int32_t y, const uint16_t* block, uint16_t* pixels) {
  constexpr int32_t kHalf = kCursorBlockSize / 2;
  constexpr int32_t kFrom = kCursorBlockSize / 4;
  if (block == nullptr || pixels == nullptr) return;
  for (int32_t r = 0; r < kHalf; ++r) {
    const int32_t ty = y + r;
    if (ty < 0 || ty >= kCursorBlockSize) continue;
    for (int32_t k = 0; k < kHalf; ++k) {
      const int32_t tx = x + k;
      if (tx < 0 || tx >= kCursorBlockSize) continue;
      pixels[ty * kCursorBlockSize + tx] = block[(kFrom + r) * kCursorBlockSize + kFrom + k];
    }
  }
}

void save_render_target() {
  const RenderTarget& t = renderTarget;
  savedTarget = {t.renderPixels, t.pitch, t.height, t.clipLeft, t.clipTop, t.clipRight, t.clipBottom};
}

void restore_render_target() {
  RenderTarget& t = renderTarget;
  const SavedTarget& s = savedTarget;
  t.renderPixels = s.pixels;
  t.pitch = s.pitch;
  t.height = s.height;
  t.clipLeft = s.clipLeft;
  t.clipTop = s.clipTop;
  t.clipRight = s.clipRight;
  t.clipBottom = s.clipBottom;
}

void reset_cursor_block() {
  cursorBlockX = cursorBlockY = 0;
  lastCursorX = lastCursorY = 0;
  // The empty area has a null pixel pointer, so after restoring from it block copies do nothing.
  savedTarget = {};
}

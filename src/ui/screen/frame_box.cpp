#include "ui/screen/frame_box.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/screen_mode.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/render_target.h"
#include "ui/screen/frame_sprites.h"

namespace {

constexpr int32_t kLevelStep = 1000;
constexpr int32_t kMaxLevel = 15;
constexpr int32_t kFillFallbackFrom = 7;  // fill style 7 draws style 6's centre
constexpr int32_t kFillFallbackTo = 6;

uint8_t* bank_bytes(uint32_t offset) { return reinterpret_cast<uint8_t*>(paletteBanks) + offset; }

// Puts the menu frame colours into paletteBanks and keeps what stood there.
class FrameColours {
 public:
  FrameColours() {
    std::memcpy(saved_, bank_bytes(kFrameColourSliceBankOffset), kFrameColourSliceBytes);
    std::memcpy(saved_ + kFrameColourSliceBytes, bank_bytes(kFrameColourPairBankOffset), kFrameColourPairBytes);
    std::memcpy(bank_bytes(kFrameColourSliceBankOffset), frameBoxColours, kFrameColourSliceBytes);
    std::memcpy(bank_bytes(kFrameColourPairBankOffset), frameBoxColours + kFrameColourSliceBytes,
                kFrameColourPairBytes);
  }
  ~FrameColours() {
    std::memcpy(bank_bytes(kFrameColourSliceBankOffset), saved_, kFrameColourSliceBytes);
    std::memcpy(bank_bytes(kFrameColourPairBankOffset), saved_ + kFrameColourSliceBytes, kFrameColourPairBytes);
  }
  FrameColours(const FrameColours&) = delete;
  FrameColours& operator=(const FrameColours&) = delete;

 private:
  uint8_t saved_[kFrameBoxColourBytes];
};

// Keeps the render target's clip rectangle and puts it back.
class ClipGuard {
 public:
  ClipGuard()
      : left_(renderTarget.clipLeft), top_(renderTarget.clipTop), right_(renderTarget.clipRight),
        bottom_(renderTarget.clipBottom) {}
  ~ClipGuard() {
    renderTarget.clipLeft = left_;
    renderTarget.clipTop = top_;
    renderTarget.clipRight = right_;
    renderTarget.clipBottom = bottom_;
  }
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

 private:
  int32_t left_, top_, right_, bottom_;
};

struct Band {
  int32_t from, to;  // from inclusive, to exclusive
  bool empty() const { return from >= to; }
};

// The part of [from, to) on the screen (and on the render target's rows).
Band screen_band(int32_t from, int32_t to, int32_t screenSize) { return {std::max(from, 0), std::min(to, screenSize)}; }

bool set_clip(Band xs, Band ys) {
  if (xs.empty() || ys.empty()) return false;
  renderTarget.clipLeft = xs.from;
  renderTarget.clipRight = xs.to;
  renderTarget.clipTop = ys.from;
  renderTarget.clipBottom = std::min(ys.to, renderTarget.height);
  return true;
}

int32_t width_of(const RleSprite* s) { return sprite_width(*s); }
int32_t height_of(const RleSprite* s) { return sprite_height(*s); }

// Draws a piece through row A with its top-left pixel at (x, y).
void draw_piece(const RleSprite* s, int64_t x, int64_t y) {
  spriteX = static_cast<int32_t>(x + sprite_hot_x(*s));
  spriteY = static_cast<int32_t>(y + sprite_hot_y(*s));
  spritePtr = s;
  sprite_drawer(SDT_ROW_DEFAULT, *s)(spriteX, spriteY, s, spriteParam);
}

// Tiles a piece along a row from x = from while its hot spot stays left of `to`.
void tile_row(const RleSprite* s, int32_t from, int32_t to, int64_t y) {
  const int32_t w = width_of(s);
  if (w <= 0) return;  // a piece without width would never reach the end
  for (int64_t x = from; x + sprite_hot_x(*s) < to; x += w) draw_piece(s, x, y);
}

// Tiles a piece down a column from y = from while its hot spot stays above `to`.
void tile_column(const RleSprite* s, int64_t x, int32_t from, int32_t to) {
  const int32_t h = height_of(s);
  if (h <= 0) return;
  for (int64_t y = from; y + sprite_hot_y(*s) < to; y += h) draw_piece(s, x, y);
}

void draw_frame(const RleSprite* const (&p)[kFramePieces], int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Corners under the caller's clip rectangle.
  if (const RleSprite* s = p[FP_TOP_LEFT]) draw_piece(s, int64_t{left} - width_of(s), int64_t{top} - height_of(s));
  if (const RleSprite* s = p[FP_TOP_RIGHT]) draw_piece(s, right, int64_t{top} - height_of(s));
  if (const RleSprite* s = p[FP_BOTTOM_RIGHT]) draw_piece(s, right, bottom);
  if (const RleSprite* s = p[FP_BOTTOM_LEFT]) draw_piece(s, int64_t{left} - width_of(s), bottom);
  // Edges, each clipped to the box's own band across the screen.
  const Band across{0, screenWidth}, down{0, screenHeight};
  const Band xBand = screen_band(left, right, screenWidth), yBand = screen_band(top, bottom, screenHeight);
  if (const RleSprite* s = p[FP_TOP]; s && set_clip(xBand, down)) tile_row(s, left, right, int64_t{top} - height_of(s));
  if (const RleSprite* s = p[FP_RIGHT]; s && set_clip(across, yBand)) tile_column(s, right, top, bottom);
  if (const RleSprite* s = p[FP_BOTTOM]; s && set_clip(xBand, down)) tile_row(s, left, right, bottom);
  if (const RleSprite* s = p[FP_LEFT]; s && set_clip(across, yBand))
    tile_column(s, int64_t{left} - width_of(s), top, bottom);
}

// The centre tile of a fill style: style 7 takes 6's, a style without one the next lower style's.
const RleSprite* fill_tile(int32_t style) {
  if (style == kFillFallbackFrom) style = kFillFallbackTo;
  while (!frameBoxPieces[style][FP_CENTRE] && style > 0) --style;
  return frameBoxPieces[style][FP_CENTRE];
}

void draw_fill(const RleSprite* s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!set_clip(screen_band(left, right, screenWidth), screen_band(top, bottom, screenHeight))) return;
  const int32_t h = height_of(s);
  if (h <= 0) return;
  for (int64_t y = top; y + sprite_hot_y(*s) < bottom; y += h) tile_row(s, left, right, y);
}

bool valid_style(int32_t style) { return style >= 0 && style < kFrameStyles; }

}  // namespace

void draw_frame_box(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t frameStyle, int32_t fillStyle) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (fillStyle >= kLevelStep) {
    const int32_t level = std::clamp(fillStyle / kLevelStep, 1, kMaxLevel);
    spriteParam = static_cast<uint32_t>(level);
    spriteParam2 = static_cast<uint32_t>(level);
    fillStyle %= kLevelStep;
  }
  load_frame_box_pieces();
  const FrameColours colours;
  const ClipGuard clip;
  if (valid_style(frameStyle)) draw_frame(frameBoxPieces[frameStyle], left, top, right, bottom);
  if (valid_style(fillStyle)) {
    if (const RleSprite* tile = fill_tile(fillStyle)) draw_fill(tile, left, top, right, bottom);
  }
}

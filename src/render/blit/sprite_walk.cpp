/*
 * Places one sprite of a chain and clips it before any run is decoded. The results go into the one
 * global spriteWalk, which the row loops then count down and the run handlers read, so one draw
 * must end before the next begins. On a null return the clip fields keep their previous values.
 */
#include "render/blit/sprite_walk.h"

#include "render/blit/sprite_palette.h"

SpriteWalk spriteWalk{};

void reset_sprite_walk() { spriteWalk = SpriteWalk{}; }

const uint8_t* begin_sprite_walk(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  SpriteWalk& w = spriteWalk;
  const RenderTarget& t = renderTarget;
  const RleSprite& h = *sprite;
  w.sprite = sprite;
  w.givenX = x;
  w.givenY = y;
  w.param = param;
  w.bank = palette_bank_bytes(sprite_bank(h));
  const uint16_t appendedOffset = sprite_appended_offset(h);
  // Set before any null return, because walk_sprite follows this link even when the sprite itself
  // is clipped away.
  w.appended = (appendedOffset != 0 && (t.drawFlags & RT_SKIP_APPENDED) == 0)
                   ? as_sprite(sprite_bytes(sprite) + appendedOffset)
                   : nullptr;

  // 64-bit arithmetic: the call's position minus the hot spot may leave the 32-bit range.
  const int64_t width = sprite_width(h);
  const int64_t height = sprite_height(h);
  int64_t left = static_cast<int64_t>(x) - sprite_hot_x(h);
  int64_t top = static_cast<int64_t>(y) - sprite_hot_y(h);
  if (width == 0 || height == 0) return nullptr;

  int64_t leftCut = 0;
  int64_t visibleWidth = width;
  if (left < t.clipLeft) {
    if (left + width <= t.clipLeft) return nullptr;
    leftCut = t.clipLeft - left;
    visibleWidth = width - leftCut;
    left = t.clipLeft;
  }
  if (left >= t.clipRight) return nullptr;
  int64_t rightCut = 0;
  if (left + visibleWidth > t.clipRight) {
    rightCut = left + visibleWidth - t.clipRight;
    visibleWidth -= rightCut;
  }

  int64_t topCut = 0;
  int64_t rows = height;
  if (top < t.clipTop) {
    if (top + height <= t.clipTop) return nullptr;
    topCut = t.clipTop - top;
    rows = height - topCut;
    top = t.clipTop;
  }
  if (top >= t.clipBottom) return nullptr;
  if (top + rows > t.clipBottom) rows = t.clipBottom - top;

  w.leftCut = static_cast<int32_t>(leftCut);
  w.rightCut = static_cast<int32_t>(rightCut);
  // With width 20, left 4 and a clip range of 10 to 20, leftCut is 6, rightCut 4 and rightLimit
  // 16: columns 6 to 15 are drawn.
  w.rightLimit = static_cast<int32_t>(width - rightCut);
  w.topCut = static_cast<int32_t>(topCut);
  w.visibleWidth = static_cast<int32_t>(visibleWidth);
  w.rowsLeft = static_cast<int32_t>(rows);
  w.targetX = static_cast<int32_t>(left);
  w.targetY = static_cast<int32_t>(top);
  w.rowAdvance = t.pitch - 2 * w.visibleWidth;

  const uint8_t* row = sprite_rows(sprite);
  // Rows vary in length, so hidden ones are stepped over singly; the length word leaves out its
  // own two bytes.
  for (int64_t i = 0; i < topCut; ++i) row += 2 + read_le16(row);
  return row;
}

// The walk that every sprite drawer runs around its own run handling: hot spot, appended sprites,
// clipping against the render target's clip rectangle, skipping hidden top rows by their byte
// lengths, and the row walk (unclipped rows, or the clipped-row path when a side edge cuts the
// sprite). A drawer is a class of static run handlers handed to walk_sprite:
//
//   struct MyDrawer {
//     static constexpr bool kBlockRuns = ...;  // a literal run of selector 63 is a 10-byte block run
//     static void prepare();                   // optional: once per sprite of a chain, after set-up
//     template <RunPath P> static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector);
//     template <RunPath P> static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector);
//     template <RunPath P> static void block(uint8_t* dst, int32_t n, const uint8_t* levels);  // colours at levels + 4
//   };
//
// Each handler gets the visible piece of one run: n pixels (1..127) from dst on, and for a literal or
// block run its first visible pixel or level byte. It writes at most those n pixels. Handlers read
// the rest of the draw (bank, parameter, current row, rows left) from spriteWalk.
//
// Sprites come from archive files that a download can replace, so the walk trusts none of their
// bytes: every run is checked against the columns left in its row and the bytes left in the row's
// byte length before it is handed on, a run that fails ends its row, every row ends at its own byte
// length, and a chain of appended sprites ends after kMaxSpriteChain sprites. Whatever the bytes, no
// pixel outside the clip rectangle is written, no sprite byte beyond the rows' byte lengths is
// read, and every draw ends.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"
#include "render/primitives/render_target.h"

// Which path a run is drawn in: some drawers treat long runs differently in unclipped rows.
enum class RunPath { unclipped, clipped };

// Off only to measure what the checks cost; every drawer of the game walks with them on.
enum class RunChecks { on, off };

// The most sprites drawn by one call: the sprite and its chain of appended sprites.
constexpr int kMaxSpriteChain = 64;

// The drawer working record: the state of the sprite being drawn. Drawers are not re-entrant.
struct SpriteWalk {
  const RleSprite* sprite;    // header of the sprite being drawn
  const RleSprite* appended;  // the next sprite of the chain, null for none
  int32_t givenX, givenY;     // position of the call, where every sprite of the chain is placed
  int32_t leftCut;            // columns hidden left of the clip rectangle
  int32_t rightCut;           // columns hidden right of it
  int32_t rightLimit;         // first sprite column hidden at the right (width when none is)
  int32_t topCut;             // rows hidden above the clip rectangle
  int32_t visibleWidth;       // columns drawn in a row
  int32_t rowsLeft;           // rows still to draw, the current row included
  int32_t rowAdvance;         // bytes from the end of a drawn row of the target to the next row
  int32_t targetX;            // target column of the first visible pixel of a row
  int32_t targetY;            // target row being drawn
  const uint8_t* bank;        // the sprite's bank in paletteBanks
  uint32_t param;             // the call's parameter
};

extern SpriteWalk spriteWalk;

void reset_sprite_walk();

// Set-up of one sprite of a chain (x, y the call's position): fills spriteWalk, including the
// appended sprite, and returns the length word of the first visible row, or null when nothing of
// the sprite lies inside the clip rectangle.
const uint8_t* begin_sprite_walk(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);

// Address of target pixel (x, y).
inline uint8_t* walk_target(int32_t x, int32_t y) {
  return renderTarget.renderPixels + static_cast<intptr_t>(y) * renderTarget.pitch + 2 * static_cast<intptr_t>(x);
}

namespace sprite_walk_detail {

template <RunChecks C>
constexpr bool kChecked = C == RunChecks::on;

// The rows of a sprite cut at neither side edge.
template <class Drawer, RunChecks C>
void walk_unclipped_rows(const uint8_t* row) {
  SpriteWalk& w = spriteWalk;
  const int32_t width = w.rightLimit;
  for (; w.rowsLeft > 0; --w.rowsLeft, ++w.targetY) {
    const uint8_t* p = row + 2;
    const uint8_t* const end = p + read_le16(row);
    row = end;
    uint8_t* dst = walk_target(w.targetX, w.targetY);
    for (int32_t column = width; column > 0;) {
      if constexpr (kChecked<C>) {
        if (end - p < kShortRunBytes) break;
      }
      const uint32_t b0 = p[0];
      const int32_t count = static_cast<int32_t>(b0 & kRunCountMask);
      if constexpr (kChecked<C>) {
        if (count > column) break;
      }
      if ((b0 & kLiteralRunBit) != 0) {
        const uint8_t selector = p[1];
        if (Drawer::kBlockRuns && selector == kBlockRunSelector) {
          if constexpr (kChecked<C>) {
            if (count != kBlockRunPixels || end - p < kBlockRunBytes) break;
          }
          Drawer::template block<RunPath::unclipped>(dst, count, p + kLiteralRunHeadBytes);
          p += kBlockRunBytes;
        } else {
          if constexpr (kChecked<C>) {
            if (end - p < kLiteralRunHeadBytes + count) break;
          }
          if (count > 0) Drawer::template literal<RunPath::unclipped>(dst, count, p + kLiteralRunHeadBytes, selector);
          p += kLiteralRunHeadBytes + count;
        }
      } else {
        if (p[2] != 0 && count > 0) Drawer::template fill<RunPath::unclipped>(dst, count, p[1], p[2]);
        p += kShortRunBytes;
      }
      dst += 2 * count;
      column -= count;
    }
  }
}

// The rows of a sprite cut at the left or right edge: only sprite columns [leftCut, rightLimit)
// are drawn.
template <class Drawer, RunChecks C>
void walk_clipped_rows(const uint8_t* row) {
  SpriteWalk& w = spriteWalk;
  const int32_t leftCut = w.leftCut;
  const int32_t rightLimit = w.rightLimit;
  for (; w.rowsLeft > 0; --w.rowsLeft, ++w.targetY) {
    const uint8_t* p = row + 2;
    const uint8_t* const end = p + read_le16(row);
    row = end;
    uint8_t* dst = walk_target(w.targetX, w.targetY);
    for (int32_t column = 0; column < rightLimit;) {
      if constexpr (kChecked<C>) {
        if (end - p < kShortRunBytes) break;
      }
      const uint32_t b0 = p[0];
      const int32_t start = column;
      const int32_t count = static_cast<int32_t>(b0 & kRunCountMask);
      column += count;
      const int32_t from = start > leftCut ? start : leftCut;
      const int32_t to = column < rightLimit ? column : rightLimit;
      const int32_t n = to - from;  // visible pixels; <= 0 when the run lies left of the cut
      if ((b0 & kLiteralRunBit) != 0) {
        const uint8_t selector = p[1];
        const bool isBlock = Drawer::kBlockRuns && selector == kBlockRunSelector;
        if constexpr (kChecked<C>) {
          if (isBlock ? (count != kBlockRunPixels || end - p < kBlockRunBytes)
                      : end - p < kLiteralRunHeadBytes + count) {
            break;
          }
        }
        if (n > 0) {
          const uint8_t* first = p + kLiteralRunHeadBytes + (from - start);
          if (isBlock) {
            Drawer::template block<RunPath::clipped>(dst, n, first);
          } else {
            Drawer::template literal<RunPath::clipped>(dst, n, first, selector);
          }
        }
        p += isBlock ? kBlockRunBytes : kLiteralRunHeadBytes + count;
      } else {
        if (n > 0 && p[2] != 0) Drawer::template fill<RunPath::clipped>(dst, n, p[1], p[2]);
        p += kShortRunBytes;
      }
      if (n > 0) dst += 2 * n;
    }
  }
}

}  // namespace sprite_walk_detail

// Draws the sprite with its hot spot at (x, y) through the drawer's run handlers, then its chain of
// appended sprites at the same (x, y) (unless the target's draw flags leave them out).
template <class Drawer, RunChecks C = RunChecks::on>
void walk_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  if (sprite == nullptr || renderTarget.renderPixels == nullptr) return;
  for (int link = 0; sprite != nullptr && link < kMaxSpriteChain; ++link) {
    if (const uint8_t* row = begin_sprite_walk(x, y, sprite, param)) {
      if constexpr (requires { Drawer::prepare(); }) Drawer::prepare();
      if (spriteWalk.leftCut == 0 && spriteWalk.rightCut == 0) {
        sprite_walk_detail::walk_unclipped_rows<Drawer, C>(row);
      } else {
        sprite_walk_detail::walk_clipped_rows<Drawer, C>(row);
      }
    }
    sprite = spriteWalk.appended;
  }
}

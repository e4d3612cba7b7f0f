// spriteDrawTable: the entry points of all sprite drawers, by row (the kind of drawing) and slot
// (encoding type, pixel format, raster half), and the words through which callers hand a draw over.
#pragma once

#include <array>
#include <cstdint>

#include "render/blit/rle_sprite.h"

// Every entry point: the sprite's hot spot lands on target pixel (x, y); the parameter belongs to
// the drawer (row D's level threshold).
using SpriteDrawer = void (*)(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);

// First entries of the rows.
enum SpriteDrawRow : int {
  SDT_ROW_DEFAULT = 0,        // A: default drawing
  SDT_ROW_SHADOWLESS = 16,    // B: without the shadow layer
  SDT_ROW_SHADOW_LAYER = 32,  // C: the shadow layer alone, over the ground picture
  SDT_ROW_LEVEL = 48,         // D: fainter by a level threshold
};
constexpr int kSpriteDrawSlots = 16;
constexpr int kSpriteDrawRows = 4;
// Behind row D: the ground-buffer drawers of type 0 and type 2, which no slot reaches.
constexpr int kSpriteDrawGroundType0 = kSpriteDrawRows * kSpriteDrawSlots;
constexpr int kSpriteDrawGroundType2 = kSpriteDrawGroundType0 + 1;
constexpr int kSpriteDrawEntries = kSpriteDrawGroundType2 + 1;

// Constant data: slots of encoding type 3 (6, 7, 14, 15) hold draw_no_sprite, so that any type byte
// is safe to draw; entries whose drawers do not exist yet hold it as well.
extern const std::array<SpriteDrawer, kSpriteDrawEntries> spriteDrawTable;

// The slot: 2 x encoding type, + 1 for RF_565, + 8 for RF_SECOND_HALF.
constexpr int sprite_draw_slot(uint32_t flags, uint8_t typeByte) {
  return static_cast<int>((flags & 1u) + (flags & 8u)) + 2 * (typeByte >> 6);
}

// The entry of `row` (an SDT_ROW_ value) for this sprite under the current renderFlags.
SpriteDrawer sprite_drawer(int row, const RleSprite& sprite);

// Draws nothing: the entry of slots without a drawer.
void draw_no_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);

// The callers' words of a draw: position, sprite, the parameter of rows A to C and of row D.
extern int32_t spriteX;
extern int32_t spriteY;
extern const RleSprite* spritePtr;
extern uint32_t spriteParam;   // 31 until a caller changes it
extern uint32_t spriteParam2;  // 8 until a caller changes it

void reset_sprite_call_words();

// The light map: 128 x 128 brightness bytes over a 1024 x 768 area of the battle view, one cell
// for 8 x 6 screen pixels (0 dark, 255 fully lit). A view position (x, y) maps to the cell
// (x / 8, y / 6), truncated toward zero. Every write goes through `lightMap` and saturates at 0
// and 255; with a null `lightMap` or a null light bitmap a write does nothing. The map and
// `currentLightSprite` are frame scratch of the timer thread, without locks.
//
// Light bitmaps are 8-bit brightness bytes, read row by row with the row length equal to the width
// passed to the operation (add_light_block: rows of 64 bytes).
#pragma once

#include <cstdint>

constexpr int32_t kLightMapSide = 128;
constexpr int32_t kLightMapBytes = kLightMapSide * kLightMapSide;
constexpr int32_t kLightSprites = 24;
// Light bitmaps by index: 0..11 directional lights, 12 the round light, 13 the 16 x 16 shade,
// 14 the 32 x 32 splat of lightning and flicker light.
constexpr int32_t kRoundLightSprite = 12;
constexpr int32_t kShadeSprite = 13;
constexpr int32_t kSplatSprite = 14;
// uiFlags: the overlay texture has 16-bit texels.
constexpr uint32_t kLightTexels16 = 0x80;

extern uint8_t lightBuffer[kLightMapBytes];
extern uint8_t* lightMap;  // the map every operation writes; null: nothing is written
extern uint8_t* lightSprites[kLightSprites];
extern uint8_t* lightBitmap;               // lightSprites[12], the 64 x 64 round light
extern const uint8_t* currentLightSprite;  // the bitmap add_light_block copies from

// Adds light bitmap `index` (0..23) of width x height centred near screen (x, y). An index outside
// 0..23 or an empty entry adds nothing. The third and fourth arguments carry nothing.
void add_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index);
// The same for a bitmap given by address, preceded by its hot spot (two little-endian int16 x, y
// directly in front of the data); a null bitmap adds nothing.
void add_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, const uint8_t* sprite);
// Subtracts light bitmap `index` at screen (x, y), saturating at 0.
void subtract_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index);
// Makes light bitmap `index` the one add_light_block copies from (null outside 0..23).
void select_light_sprite(int32_t index);
// Adds `rows` rows of `width` bytes of currentLightSprite, from (srcCol, srcRow) in rows of 64
// bytes, at map cell (col, row). No bounds test: the caller has clipped the block.
void add_light_block(int32_t col, int32_t row, int32_t srcCol, int32_t srcRow, int32_t width, int32_t rows);
// Adds a bitmap scaled by scale / 256 (nearest neighbour), centred on screen (x, y); cells off the
// map are skipped.
void add_light_bitmap(int32_t width, int32_t height, const uint8_t* bitmap, int32_t scale, int32_t x, int32_t y);
// Writes light bitmap `index` into one channel of 16-bit texels (rows `pitch` bytes apart) of a
// 128 x 128 area, placed like subtract_light_sprite: each texel becomes (t & keepMask) | v with
// v = (s / 16) << 4 for channel 1, << 8 for channel 2, else s >> 4.
void write_light_sprite_texels(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index,
                               uint8_t* texels, int32_t pitch, uint16_t keepMask, int32_t channel);

// Light splats (bitmap 14, 32 x 32, jittered with rand()) every 16 pixels along a screen line and
// three around its end.
void add_light_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Light splats on the unseen cells (visibility byte 0) along a line of map cells between two
// map-pixel points, stopping at the map's edge; the splat lands at the cell's screen position for
// the scroll. Seen cells get none.
void add_light_hex_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t scrollX, int32_t scrollY,
                        const uint8_t* visibility);

// The frame start: the overlay texture filled with colour 0 and the ambient alpha, and the light
// buffer filled with the ambient colour's bytes with lightMap pointed at it.
void fill_light_texture(uint32_t ambient);
void fill_light_buffer(uint32_t ambient);

// Every table and pointer of the light map back to empty (the buffer cleared).
void reset_light_map();

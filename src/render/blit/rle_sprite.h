// The run-length sprite of the graphics archives: a 16-byte header, then the rows of run codes, top
// row first; an appended second sprite may follow at an offset named in the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/sys/byte_order.h"

// Header of an RleSprite. All multi-byte fields are little-endian and may lie at any address, so
// they are kept as bytes and read through the accessors below.
struct RleSprite {
  uint8_t width[2];           // u16 pixels in every row
  uint8_t height[2];          // u16 rows
  uint8_t hotX[2];            // s16, subtracted from the x of a draw
  uint8_t hotY[2];            // s16, subtracted from the y of a draw
  uint8_t bank;               // bits 0-6: bank of paletteBanks
  uint8_t type;               // bits 6-7: encoding type; bits 0-4: sprite slice (type 2)
  uint8_t appendedOffset[2];  // u16 byte offset of an appended sprite from this header; 0 = none
  uint8_t reserved[4];
};
static_assert(sizeof(RleSprite) == 16);
static_assert(alignof(RleSprite) == 1);
static_assert(offsetof(RleSprite, height) == 2);
static_assert(offsetof(RleSprite, hotX) == 4);
static_assert(offsetof(RleSprite, hotY) == 6);
static_assert(offsetof(RleSprite, bank) == 8);
static_assert(offsetof(RleSprite, type) == 9);
static_assert(offsetof(RleSprite, appendedOffset) == 10);
static_assert(offsetof(RleSprite, reserved) == 12);

constexpr int kRleSpriteHeaderBytes = 16;

// Run codes. A first byte with bit 7 set opens a literal run (selector, then one pixel byte per
// pixel); otherwise a 3-byte code: a fill run (count, colour byte, selector) or, when the third byte
// is 0, a skip run.
constexpr uint8_t kLiteralRunBit = 0x80;
constexpr uint8_t kRunCountMask = 0x7f;
constexpr int kShortRunBytes = 3;        // fill and skip runs
constexpr int kLiteralRunHeadBytes = 2;  // before the pixel bytes
// Encoding type 0: a literal run of selector 63 is a block run of 4 pixels: 4 level bytes, then the
// 4 colour bytes.
constexpr uint8_t kBlockRunSelector = 63;
constexpr int kBlockRunPixels = 4;
constexpr int kBlockRunBytes = kLiteralRunHeadBytes + 2 * kBlockRunPixels;

inline const uint8_t* sprite_bytes(const RleSprite* s) { return reinterpret_cast<const uint8_t*>(s); }
inline const RleSprite* as_sprite(const uint8_t* p) { return reinterpret_cast<const RleSprite*>(p); }

inline uint16_t sprite_width(const RleSprite& s) { return read_le16(s.width); }
inline uint16_t sprite_height(const RleSprite& s) { return read_le16(s.height); }
inline int16_t sprite_hot_x(const RleSprite& s) { return read_le16s(s.hotX); }
inline int16_t sprite_hot_y(const RleSprite& s) { return read_le16s(s.hotY); }
inline uint32_t sprite_bank(const RleSprite& s) { return s.bank & 0x7fu; }
inline uint32_t sprite_encoding_type(const RleSprite& s) { return s.type >> 6; }
inline uint32_t sprite_slice(const RleSprite& s) { return s.type & 0x1fu; }
inline uint16_t sprite_appended_offset(const RleSprite& s) { return read_le16(s.appendedOffset); }
// The first row's length word.
inline const uint8_t* sprite_rows(const RleSprite* s) { return sprite_bytes(s) + kRleSpriteHeaderBytes; }

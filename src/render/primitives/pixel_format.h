// The colour-format words: which 16-bit pixel format the display runs (5-6-5 or 5-5-5) and the
// channel masks that the drawers blend with. Written by each display mode set, read by every drawer.
#pragma once

#include <atomic>
#include <cstdint>

// Bits of renderFlags.
constexpr uint32_t RF_565 = 0x1;          // pixels are 5-6-5 (clear: 5-5-5)
constexpr uint32_t RF_MMX = 0x2;          // MMX code paths may be used
constexpr uint32_t RF_3DNOW = 0x4;        // the processor has 3DNow! (no drawer depends on it)
constexpr uint32_t RF_SECOND_HALF = 0x8;  // drawers come from the second half of a draw-table row

extern std::atomic<uint32_t> renderFlags;

// 1 while the display runs 5-6-5 pixels, else 0 (0 until the first mode set). Colour builders test it.
extern int32_t pixelFormat565;

// Indices into channelMasks. Each word holds its 16-bit mask in both halves, so that two pixels can
// be handled in one 32-bit operation.
enum ChannelMaskIndex : int {
  CM_HALF = 0,       // clears the lowest bit of each channel
  CM_QUARTER = 1,    // clears the two lowest bits
  CM_EIGHTH = 2,     // clears the three lowest bits
  CM_SIXTEENTH = 3,  // clears the four lowest bits
  CM_RED = 4,
  CM_GREEN = 5,  // also the colour key of keyed pictures and work surfaces
  CM_BLUE = 6,
  CM_GREEN_BLUE = 7,
  CM_COUNT = 8
};
extern uint32_t channelMasks[CM_COUNT];

// A red mask of 0xF800 means 5-6-5; any other value means 5-5-5.
constexpr bool is_565_red_mask(uint32_t redMask) { return redMask == 0xF800; }

// Derives pixelFormat565, RF_565 and channelMasks from a surface's channel masks.
void set_colour_format_words(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// Back to the state before the first mode set (all words zero), for tests.
void reset_colour_format_words();

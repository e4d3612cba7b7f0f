// Literal runs of palette colours, 32 pixels at a time, for processors with 64-byte byte permutes
// (AVX-512 VBMI): the 256-byte colour slice lies in registers, so a colour costs no load of its own.
//
// A wide run gives exactly the pixels of the one-pixel maths of type0_runs.h: pixel i becomes
// L/16 of the target pixel, truncated (the sum of its halves, quarters, eighths and sixteenths),
// plus the colour at byte offset pixels[i] of the slice, wrapping at 16 bits. It reads the slice's
// 257 bytes (the colour at offset 255 takes byte 256), as the one-pixel form does for that offset.
#pragma once

#include <cstdint>

namespace type0 {

using WideLiteralRun = void (*)(uint8_t* dst, int32_t n, const uint8_t* pixels, const uint8_t* slice);

constexpr int kWideLevels = 15;  // levels 0 .. 14 of the target pixel

// The wide runs by format (0 5-5-5, 1 5-6-5) and level; all null when the processor lacks the
// instructions (and until static initialisation has set the table).
struct WideLiteralRuns {
  WideLiteralRun run[2][kWideLevels];
};
extern const WideLiteralRuns wideLiteralRuns;

// Runs shorter than this go pixel by pixel.
constexpr int32_t kWideRunMinPixels = 8;

}  // namespace type0

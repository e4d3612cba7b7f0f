// Per-pixel colour maths of the sprite drawers on packed 16-bit pixels, for 5-6-5 (Is565) and 5-5-5:
// channel divisions by masking and shifting, and the level scalings through the colour level tables.
// All sums wrap at 16 bits with no per-channel saturation.
#pragma once

#include <cstdint>
#include <cstring>

#include "render/primitives/colour_tables.h"

namespace px {

// The values of channelMasks, built in per format.
template <bool Is565>
struct PixelMasks {
  static constexpr uint32_t half = Is565 ? 0xf7de : 0x7bde;
  static constexpr uint32_t quarter = Is565 ? 0xe79c : 0x739c;
  static constexpr uint32_t eighth = Is565 ? 0xc718 : 0x6318;
  static constexpr uint32_t sixteenth = Is565 ? 0x8610 : 0x4210;
  static constexpr uint32_t red = Is565 ? 0xf800 : 0x7c00;
  static constexpr uint32_t greenBlue = Is565 ? 0x07ff : 0x03ff;
};

// Target pixels are 16-bit words at any even or odd byte address of the target.
inline uint32_t load_pixel(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void store_pixel(uint8_t* p, uint32_t v) {
  const uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}

// Every channel divided by 2, 4, 8 or 16, rounded down.
template <bool Is565>
inline uint32_t half(uint32_t p) {
  return (p & PixelMasks<Is565>::half) >> 1;
}
template <bool Is565>
inline uint32_t quarter(uint32_t p) {
  return (p & PixelMasks<Is565>::quarter) >> 2;
}
template <bool Is565>
inline uint32_t eighth(uint32_t p) {
  return (p & PixelMasks<Is565>::eighth) >> 3;
}
template <bool Is565>
inline uint32_t sixteenth(uint32_t p) {
  return (p & PixelMasks<Is565>::sixteenth) >> 4;
}

// p at L sixteenths (1..15), truncated: the sum of half, quarter, eighth and sixteenth for the set
// bits 3, 2, 1 and 0 of L.
template <bool Is565, int L>
inline uint32_t truncated_level(uint32_t p) {
  static_assert(L >= 0 && L <= 15);
  uint32_t v = 0;
  if constexpr ((L & 8) != 0) v += half<Is565>(p);
  if constexpr ((L & 4) != 0) v += quarter<Is565>(p);
  if constexpr ((L & 2) != 0) v += eighth<Is565>(p);
  if constexpr ((L & 1) != 0) v += sixteenth<Is565>(p);
  return v;
}

// p at L sixteenths, each channel rounded half up (the fade tables).
template <bool Is565>
inline uint32_t rounded_level(uint32_t p, int level) {
  return fadeRed[level][(p & PixelMasks<Is565>::red) >> 10] | fadeGreenBlue[level][p & PixelMasks<Is565>::greenBlue];
}

// p brightened by the glow factor of level k, clamped per channel (the glow tables).
template <bool Is565>
inline uint32_t bright_level(uint32_t p, int level) {
  return glowRed[level][(p & PixelMasks<Is565>::red) >> 10] | glowGreenBlue[level][p & PixelMasks<Is565>::greenBlue];
}

// Four pixels at once in a 64-bit word (pixel i in bits 16 i to 16 i + 15): the same results as the
// one-pixel forms, lane by lane.
inline uint64_t load_pixels4(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store_pixels4(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
constexpr uint64_t four_lanes(uint32_t v) { return static_cast<uint64_t>(v & 0xffff) * 0x0001000100010001ull; }

// p4 at L sixteenths, truncated, in every lane: the masks keep every shifted bit inside its lane.
template <bool Is565, int L>
inline uint64_t truncated_level4(uint64_t p4) {
  using M = PixelMasks<Is565>;
  uint64_t v = 0;
  if constexpr ((L & 8) != 0) v += (p4 & four_lanes(M::half)) >> 1;
  if constexpr ((L & 4) != 0) v += (p4 & four_lanes(M::quarter)) >> 2;
  if constexpr ((L & 2) != 0) v += (p4 & four_lanes(M::eighth)) >> 3;
  if constexpr ((L & 1) != 0) v += (p4 & four_lanes(M::sixteenth)) >> 4;
  return v;
}

// Lane-wise 16-bit sum that wraps in each lane, as the one-pixel sum does.
inline uint64_t add_lanes(uint64_t a, uint64_t b) {
  constexpr uint64_t top = 0x8000800080008000ull;
  return ((a & ~top) + (b & ~top)) ^ ((a ^ b) & top);
}

}  // namespace px

// The 17 blend levels shared by the span fills and the line loops. Level k keeps k/16 of the
// destination pixel, per channel and without carries between channels, using shifts with masks
// (or, for 7, 11, 13, 14 and 15, a multiply of red and blue together and the green level table).
#pragma once

#include <cstdint>

// Row k (0..15): entry g = (g k / 16) << 5, the scaled green already in place. 5-5-5 uses entries 0..31.
extern uint16_t greenLevels[16][64];

template <bool Is565>
struct BlendMasks {
  static constexpr uint32_t shr1 = Is565 ? 0x7BEF : 0x3DEF;
  static constexpr uint32_t shr2 = Is565 ? 0x39E7 : 0x1CE7;
  static constexpr uint32_t shr3 = Is565 ? 0x18E3 : 0x0C63;
  static constexpr uint32_t shr4 = Is565 ? 0x0861 : 0x0421;
  static constexpr uint32_t redBlue = Is565 ? 0xF81F : 0xFC1F;
  static constexpr uint32_t greenMax = Is565 ? 63 : 31;
};

constexpr bool blend_level_multiplies(int k) { return k == 7 || k == 11 || k == 13 || k == 14 || k == 15; }

// Shift terms of level k on one pixel (twice = 1) or on two pixels in one word (twice = 0x10001).
template <int K, bool Is565>
inline uint32_t blend_shift_terms(uint32_t p, uint32_t twice) {
  using M = BlendMasks<Is565>;
  const auto t = [p, twice](int s, uint32_t mask) { return (p >> s) & (mask * twice); };
  if constexpr (K == 1) return t(4, M::shr4);
  if constexpr (K == 2) return t(3, M::shr3);
  if constexpr (K == 3) return t(3, M::shr3) + t(4, M::shr4);
  if constexpr (K == 4) return t(2, M::shr2);
  if constexpr (K == 5) return t(2, M::shr2) + t(4, M::shr4);
  if constexpr (K == 6) return t(2, M::shr2) + t(3, M::shr3);
  if constexpr (K == 8) return t(1, M::shr1);
  if constexpr (K == 9) return t(1, M::shr1) + t(4, M::shr4);
  if constexpr (K == 10) return t(1, M::shr1) + t(3, M::shr3);
  if constexpr (K == 12) return t(1, M::shr1) + t(2, M::shr2);
  return 0;
}

// Destination part of level k (1..15) of one 16-bit pixel.
template <int K, bool Is565>
inline uint32_t blend_part(uint32_t p) {
  using M = BlendMasks<Is565>;
  if constexpr (blend_level_multiplies(K)) {
    const uint32_t rb = p & M::redBlue;
    const uint32_t scaled = (K == 14 ? (rb * 7) >> 3 : (rb * K) >> 4) & M::redBlue;
    return scaled | greenLevels[K][(p >> 5) & M::greenMax];
  } else {
    return blend_shift_terms<K, Is565>(p, 1);
  }
}

// Destination part of level k (1..15) of two pixels held in one 32-bit word.
template <int K, bool Is565>
inline uint32_t blend_part_pair(uint32_t pp) {
  if constexpr (blend_level_multiplies(K)) {
    return blend_part<K, Is565>(pp & 0xFFFF) | (blend_part<K, Is565>(pp >> 16) << 16);
  } else {
    return blend_shift_terms<K, Is565>(pp, 0x10001);
  }
}

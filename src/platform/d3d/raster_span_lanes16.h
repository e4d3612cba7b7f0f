// Sixteen pixels with each channel in a 16-bit lane: the blend of source channels onto 16-bit
// target pixels, as blend_pixel does it. Shared by the long-row shader and the eight-lane shader's
// one-step glyph rows. Compiled for AVX2 whatever the file that includes it.
#pragma once

#include "platform/d3d/raster_span_isa.h"

#if D3D_HAVE_AVX2_PATH
#pragma GCC push_options
#pragma GCC target("avx2")

namespace plat::d3d::lanes16 {

#define LANES16_INLINE inline __attribute__((always_inline))

LANES16_INLINE __m256i splat16(uint32_t x) { return _mm256_set1_epi16(static_cast<int16_t>(x)); }

// Sixteen pixels, each channel 0..255 in a 16-bit lane. Any order of the pixels will do, as long
// as the target pixels come in the same order.
struct Planes {
  __m256i b, g, r, a;
};

template <bool k565>
LANES16_INLINE __m256i pack_pixels(__m256i r, __m256i g, __m256i b) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, k565 ? 11 : 10), _mm256_slli_epi16(g, 5)), b);
}

template <bool k565, BlendMode B>
LANES16_INLINE __m256i blend16(const Planes& s, __m256i d) {
  const __m256i sb = _mm256_srli_epi16(s.b, 3), sg = _mm256_srli_epi16(s.g, k565 ? 2 : 3);
  const __m256i sr = _mm256_srli_epi16(s.r, 3);
  if constexpr (B == BlendMode::Opaque) {
    (void)d;
    return pack_pixels<k565>(sr, sg, sb);
  } else {
    const __m256i m5 = splat16(31), mg = splat16(k565 ? 63 : 31);
    const __m256i db = _mm256_and_si256(d, m5), dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), mg);
    const __m256i dr = k565 ? _mm256_srli_epi16(d, 11) : _mm256_and_si256(_mm256_srli_epi16(d, 10), m5);
    if constexpr (B == BlendMode::Add) {
      return pack_pixels<k565>(_mm256_min_epu16(_mm256_add_epi16(sr, dr), m5),
                               _mm256_min_epu16(_mm256_add_epi16(sg, dg), mg),
                               _mm256_min_epu16(_mm256_add_epi16(sb, db), m5));
    } else {
      // (s × a + d × (256 − a)) >> 8 = d + ((s − d) × a >> 8), where |s − d| × a < 2^15.
      const __m256i a = _mm256_add_epi16(s.a, _mm256_srli_epi16(s.a, 7));
      auto mix = [&](__m256i sc, __m256i dc) {
        return _mm256_add_epi16(dc, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sc, dc), a), 8));
      };
      return pack_pixels<k565>(mix(sr, dr), mix(sg, dg), mix(sb, db));
    }
  }
}

#undef LANES16_INLINE

}  // namespace plat::d3d::lanes16

#pragma GCC pop_options
#endif

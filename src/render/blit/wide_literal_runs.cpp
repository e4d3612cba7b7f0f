#include "render/blit/wide_literal_runs.h"

#include <utility>

#include "render/blit/pixel_maths.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GH2_WIDE_LITERAL_RUNS 1
#else
#define GH2_WIDE_LITERAL_RUNS 0
#endif

namespace type0 {

#if GH2_WIDE_LITERAL_RUNS
namespace {

#define GH2_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

constexpr int kLanes = 32;  // pixels of one step

// Byte i of the offsets into both bytes of 16-bit lane i.
alignas(64) constexpr uint8_t kSpread[64] = {0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,
                                             8,  8,  9,  9,  10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15,
                                             16, 16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 23,
                                             24, 24, 25, 25, 26, 26, 27, 27, 28, 28, 29, 29, 30, 30, 31, 31};

// The 256 bytes of a table in four registers, and the look-up of one byte index in each byte lane.
struct ByteTable {
  __m512i q0, q1, q2, q3;

  GH2_WIDE_TARGET explicit ByteTable(const uint8_t* bytes)
      : q0(_mm512_loadu_si512(bytes)), q1(_mm512_loadu_si512(bytes + 64)), q2(_mm512_loadu_si512(bytes + 128)),
        q3(_mm512_loadu_si512(bytes + 192)) {}

  // Bits 0-6 pick a byte in one half; bit 7 (the mask `upper`) picks the half.
  GH2_WIDE_TARGET __m512i look_up(__m512i index, __mmask64 upper) const {
    const __m512i low = _mm512_permutex2var_epi8(q0, index, q1);
    const __m512i high = _mm512_permutex2var_epi8(q2, index, q3);
    return _mm512_mask_blend_epi8(upper, low, high);
  }
};

template <int Shift>
GH2_WIDE_TARGET inline __m512i part(__m512i p, uint32_t mask) {
  return _mm512_srli_epi16(_mm512_and_si512(p, _mm512_set1_epi16(static_cast<short>(mask))), Shift);
}

// The target pixels at level L, as px::truncated_level does it pixel by pixel.
template <bool Is565, int L>
GH2_WIDE_TARGET inline __m512i kept(__m512i p) {
  using M = px::PixelMasks<Is565>;
  __m512i v = _mm512_setzero_si512();
  if constexpr ((L & 8) != 0) v = _mm512_add_epi16(v, part<1>(p, M::half));
  if constexpr ((L & 4) != 0) v = _mm512_add_epi16(v, part<2>(p, M::quarter));
  if constexpr ((L & 2) != 0) v = _mm512_add_epi16(v, part<3>(p, M::eighth));
  if constexpr ((L & 1) != 0) v = _mm512_add_epi16(v, part<4>(p, M::sixteenth));
  return v;
}

template <bool Is565, int L>
GH2_WIDE_TARGET void wide_run(uint8_t* dst, int32_t n, const uint8_t* pixels, const uint8_t* slice) {
  // Each colour is the byte at its offset and the byte after it: both halves of every 16-bit lane
  // take the offset, the low byte is looked up in the slice and the high byte in the slice moved on
  // by one.
  const ByteTable lowBytes(slice), highBytes(slice + 1);
  const __m512i spread = _mm512_loadu_si512(kSpread);
  constexpr __mmask64 kHighBytes = 0xAAAAAAAAAAAAAAAAull;
  for (int32_t i = 0; i < n; i += kLanes) {
    const int32_t count = n - i < kLanes ? n - i : kLanes;
    const __mmask32 lanes = count == kLanes ? ~__mmask32{0} : (__mmask32{1} << count) - 1;
    const __m512i index =
        _mm512_maskz_permutexvar_epi8(~__mmask64{0}, spread, _mm512_maskz_loadu_epi8(lanes, pixels + i));
    const __mmask64 upper = _mm512_movepi8_mask(index);
    const __m512i colours =
        _mm512_mask_blend_epi8(kHighBytes, lowBytes.look_up(index, upper), highBytes.look_up(index, upper));
    uint8_t* q = dst + 2 * i;
    if constexpr (L == 0) {
      _mm512_mask_storeu_epi16(q, lanes, colours);
    } else {
      const __m512i p = _mm512_maskz_loadu_epi16(lanes, q);
      _mm512_mask_storeu_epi16(q, lanes, _mm512_add_epi16(kept<Is565, L>(p), colours));
    }
  }
}

template <bool Is565, int... L>
void fill_format(WideLiteralRun* runs, std::integer_sequence<int, L...>) {
  ((runs[L] = &wide_run<Is565, L>), ...);
}

}  // namespace
#endif

namespace {

WideLiteralRuns pick_wide_runs() {
  WideLiteralRuns runs{};
#if GH2_WIDE_LITERAL_RUNS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")) {
    fill_format<false>(runs.run[0], std::make_integer_sequence<int, kWideLevels>{});
    fill_format<true>(runs.run[1], std::make_integer_sequence<int, kWideLevels>{});
  }
#endif
  return runs;
}

}  // namespace

const WideLiteralRuns wideLiteralRuns = pick_wide_runs();

}  // namespace type0

// The software overlay: darken_by_light_map (light_overlay.h).
//
// Every step is one sum of masked and shifted pixels, (p & keep) + ((p & half) >> 1) +
// ((p & quarter) >> 2), with the masks of the step (zero for the parts it leaves out), taken on
// 64-bit words of four pixels. So no group of pixels takes a branch, a row is one run of words, and
// the run goes through vectors as wide as the processor has.
#include <algorithm>
#include <array>
#include <cstring>

#include "gfx3d/light_map.h"
#include "gfx3d/light_overlay.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define GH2_LIGHT_AVX2 1
#else
#define GH2_LIGHT_AVX2 0
#endif

namespace {

constexpr int32_t kGroupPixels = 8;    // the pixels under one cell of a row
constexpr int32_t kCellRows = 6;       // pixel rows under one row of cells
constexpr int32_t kWordsPerGroup = 2;  // 64-bit words of a group
constexpr int32_t kRowWords = kLightMapSide * kWordsPerGroup;

// The masks of one row of cells, word by word.
struct RowMasks {
  uint64_t keep[kRowWords];
  uint64_t half[kRowWords];
  uint64_t quarter[kRowWords];
};

uint64_t doubled(uint32_t mask) { return mask | (static_cast<uint64_t>(mask) << 32); }

// 0 black (<= 52), 1 a quarter (<= 104), 2 a half (<= 156), 3 three quarters (<= 206), 4 unchanged;
// a table, so that a map of mixed brightness costs no mispredicted branches.
constexpr std::array<uint8_t, 256> kDarkenStep = [] {
  std::array<uint8_t, 256> steps{};
  for (int b = 0; b < 256; ++b) steps[b] = b <= 52 ? 0 : b <= 104 ? 1 : b <= 156 ? 2 : b <= 206 ? 3 : 4;
  return steps;
}();

void fill_row_masks(const uint8_t* cells, int32_t groups, RowMasks& m) {
  const uint64_t half = doubled(channelMasks[CM_HALF]), quarter = doubled(channelMasks[CM_QUARTER]);
  const uint64_t keeps[5] = {0, 0, 0, 0, ~uint64_t{0}};
  const uint64_t halves[5] = {0, 0, half, half, 0};
  const uint64_t quarters[5] = {0, quarter, 0, quarter, 0};
  for (int32_t g = 0; g < groups; ++g) {
    const int step = kDarkenStep[cells[g]];
    for (int32_t w = g * kWordsPerGroup; w < (g + 1) * kWordsPerGroup; ++w) {
      m.keep[w] = keeps[step];
      m.half[w] = halves[step];
      m.quarter[w] = quarters[step];
    }
  }
}

// `words` words of a pixel row, N at a time (the rest one by one).
template <int N>
[[gnu::always_inline]] inline void darken_words(uint8_t* line, int32_t words, const RowMasks& m) {
  typedef uint64_t Words __attribute__((vector_size(8 * N)));
  int32_t i = 0;
  for (; i + N <= words; i += N) {
    Words v, keep, half, quarter;
    std::memcpy(&v, line + 8 * i, sizeof v);
    std::memcpy(&keep, m.keep + i, sizeof v);
    std::memcpy(&half, m.half + i, sizeof v);
    std::memcpy(&quarter, m.quarter + i, sizeof v);
    v = (v & keep) + ((v & half) >> 1) + ((v & quarter) >> 2);
    std::memcpy(line + 8 * i, &v, sizeof v);
  }
  for (; i < words; ++i) {
    uint64_t v;
    std::memcpy(&v, line + 8 * i, 8);
    v = (v & m.keep[i]) + ((v & m.half[i]) >> 1) + ((v & m.quarter[i]) >> 2);
    std::memcpy(line + 8 * i, &v, 8);
  }
}

void darken_words_base(uint8_t* line, int32_t words, const RowMasks& m) { darken_words<2>(line, words, m); }

#if GH2_LIGHT_AVX2
__attribute__((target("avx2"))) void darken_words_avx2(uint8_t* line, int32_t words, const RowMasks& m) {
  darken_words<4>(line, words, m);
}
#endif

using DarkenWords = void (*)(uint8_t* line, int32_t words, const RowMasks& m);

DarkenWords pick_darken_words() {
#if GH2_LIGHT_AVX2
  if (__builtin_cpu_supports("avx2")) return &darken_words_avx2;
#endif
  return &darken_words_base;
}

}  // namespace

void darken_by_light_map(const uint8_t* map) {
  if (!map || !renderTarget.renderPixels) return;
  static const DarkenWords darken = pick_darken_words();
  const int32_t groups = std::min(renderTarget.clipRight / kGroupPixels, kLightMapSide);
  const int32_t rows = std::min(renderTarget.clipBottom, kLightMapSide * kCellRows);
  if (groups <= 0) return;
  RowMasks masks;
  for (int32_t y = 0; y < rows; ++y) {
    if (y % kCellRows == 0) fill_row_masks(map + (y / kCellRows) * kLightMapSide, groups, masks);
    darken(renderTarget.renderPixels + static_cast<intptr_t>(y) * renderTarget.pitch, groups * kWordsPerGroup, masks);
  }
}

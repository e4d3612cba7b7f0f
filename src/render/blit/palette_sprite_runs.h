// The run handlers of the palette sprite drawer. A run's selector s (0..15) chooses both palette s
// of the sprite's bank (256 colours, indexed by the whole pixel byte) and its opacity: the target
// keeps (15 - s) / 16 and the colour is added, with the colour maths of type 0's translucent
// selectors. Long fill runs of the middle levels keep half the target and take palette 8's colour.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "render/blit/sprite_palette.h"
#include "render/blit/sprite_walk.h"
#include "render/blit/type0_runs.h"
#include "render/blit/type0_selectors.h"

namespace palette_sprite_detail {

using type0::RunKind;

constexpr int kSelectors = 16;  // selectors above 15 lie outside the format and draw nothing
constexpr uint32_t kPaletteBytes = 512;
constexpr int kHalfFillPalette = 8;  // the colours of the half-kept fills
// Fill runs of these selectors keep half the target when long (unclipped rows) or when cut: with
// their own colour when fewer than kClippedHalfFillPixels pixels are visible, palette 8's otherwise.
constexpr int kFirstHalfFillSelector = 4;
constexpr int kLastHalfFillSelector = 10;
constexpr int kClippedHalfFillPixels = 5;

constexpr bool is_half_fill_selector(int s) { return s >= kFirstHalfFillSelector && s <= kLastHalfFillSelector; }

// Colour `index` of palette p of the sprite's bank.
inline uint32_t palette_entry(uint32_t p, uint32_t index) {
  return palette_colour(spriteWalk.bank + p * kPaletteBytes, 2 * index);
}

using FillHandler = void (*)(uint8_t* dst, int32_t n, uint32_t colour);
using LiteralHandler = void (*)(uint8_t* dst, int32_t n, const uint8_t* pixels);

// n pixels of half the target plus c.
template <bool Is565>
void half_fill(uint8_t* dst, int32_t n, uint32_t c) {
  int32_t i = 0;
  const uint64_t c4 = px::four_lanes(c);
  for (; i + 4 <= n; i += 4) {
    uint8_t* q = dst + 2 * i;
    px::store_pixels4(q, px::add_lanes(px::truncated_level4<Is565, 8>(px::load_pixels4(q)), c4));
  }
  for (; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    px::store_pixel(q, px::half<Is565>(px::load_pixel(q)) + c);
  }
}

template <bool Is565, int S>
void literal_run(uint8_t* dst, int32_t n, const uint8_t* pixels) {
  type0::palette_literal_run<Is565, S, 2>(dst, n, pixels, spriteWalk.bank + S * kPaletteBytes);
}

template <bool Is565, std::size_t... S>
constexpr std::array<FillHandler, kSelectors> make_fill_table(std::index_sequence<S...>) {
  return {&type0::colour_run<Is565, static_cast<int>(S), RunKind::fill>...};
}

template <bool Is565, std::size_t... S>
constexpr std::array<LiteralHandler, kSelectors> make_literal_table(std::index_sequence<S...>) {
  return {&literal_run<Is565, static_cast<int>(S)>...};
}

}  // namespace palette_sprite_detail

// Run handlers of encoding type 1, for walk_sprite.
template <bool Is565>
struct PaletteSpriteRuns {
  static constexpr bool kBlockRuns = false;

  using Selectors = std::make_index_sequence<palette_sprite_detail::kSelectors>;
  static constexpr auto kFill = palette_sprite_detail::make_fill_table<Is565>(Selectors{});
  static constexpr auto kLiteral = palette_sprite_detail::make_literal_table<Is565>(Selectors{});

  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    namespace d = palette_sprite_detail;
    if (selector >= d::kSelectors) return;
    if (d::is_half_fill_selector(selector)) {
      const bool longFill = P == RunPath::unclipped && n >= type0::kLongFillPixels;
      const bool cut = P == RunPath::clipped;
      if (longFill || cut) {
        const bool ownColour = cut && n < d::kClippedHalfFillPixels;
        const uint32_t palette = ownColour ? selector : d::kHalfFillPalette;
        d::half_fill<Is565>(dst, n, d::palette_entry(palette, colourByte));
        return;
      }
    }
    kFill[selector](dst, n, d::palette_entry(selector, colourByte));
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (selector >= palette_sprite_detail::kSelectors) return;
    kLiteral[selector](dst, n, pixels);
  }

  template <RunPath P>
  static void block(uint8_t*, int32_t, const uint8_t*) {}
};

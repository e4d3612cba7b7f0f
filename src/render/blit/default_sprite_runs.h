// The run handlers of the default drawer of encoding type 0 sprites: one handler per selector and
// run kind, in tables indexed by the selector (fill runs, long fills of unclipped rows, literal
// runs), and the block run.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "render/blit/sprite_palette.h"
#include "render/blit/sprite_walk.h"
#include "render/blit/type0_runs.h"
#include "render/blit/type0_selectors.h"

namespace default_sprite_detail {

using type0::RunKind;

// Run handlers, one per selector and kind, as tables indexed by the selector.
using FillHandler = void (*)(uint8_t* dst, int32_t n, uint8_t colourByte);
using LiteralHandler = void (*)(uint8_t* dst, int32_t n, const uint8_t* pixels);

template <bool Is565, int S, RunKind K>
void fill_run(uint8_t* dst, int32_t n, uint8_t colourByte) {
  uint32_t c = 0;
  if constexpr (type0::uses_colour<S, K>()) {
    c = palette_colour(palette_slice(spriteWalk.bank, type0::colour_slice<S, K>()), colourByte);
  }
  type0::colour_run<Is565, S, K>(dst, n, c);
}

// Runs that pass their colour bytes over blend with colour 0, as fill runs do.
template <bool Is565, int S>
void literal_run(uint8_t* dst, int32_t n, const uint8_t* pixels) {
  constexpr RunKind K = RunKind::literal;
  if constexpr (type0::uses_colour<S, K>()) {
    type0::palette_literal_run<Is565, S>(dst, n, pixels, palette_slice(spriteWalk.bank, S & 31));
  } else {
    type0::colour_run<Is565, S, K>(dst, n, 0);
  }
}

template <bool Is565, RunKind K, std::size_t... S>
constexpr std::array<FillHandler, type0::kSelectors> make_fill_table(std::index_sequence<S...>) {
  return {&fill_run<Is565, static_cast<int>(S), K>...};
}

template <bool Is565, std::size_t... S>
constexpr std::array<LiteralHandler, type0::kSelectors> make_literal_table(std::index_sequence<S...>) {
  return {&literal_run<Is565, static_cast<int>(S)>...};
}

}  // namespace default_sprite_detail

// Run handlers of row A for encoding type 0, for walk_sprite.
template <bool Is565>
struct DefaultSpriteRuns {
  static constexpr bool kBlockRuns = true;

  using FillTable = std::array<default_sprite_detail::FillHandler, type0::kSelectors>;
  using LiteralTable = std::array<default_sprite_detail::LiteralHandler, type0::kSelectors>;
  using Selectors = std::make_index_sequence<type0::kSelectors>;
  static constexpr FillTable kFill = default_sprite_detail::make_fill_table<Is565, type0::RunKind::fill>(Selectors{});
  static constexpr FillTable kLongFill =
      default_sprite_detail::make_fill_table<Is565, type0::RunKind::longFill>(Selectors{});
  static constexpr LiteralTable kLiteral = default_sprite_detail::make_literal_table<Is565>(Selectors{});

  // Selectors above 63 lie outside the format: such runs draw nothing.
  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    if (selector >= type0::kSelectors) return;
    const bool isLong = P == RunPath::unclipped && n >= type0::kLongFillPixels;
    (isLong ? kLongFill : kFill)[selector](dst, n, colourByte);
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (selector >= type0::kSelectors) return;
    kLiteral[selector](dst, n, pixels);
  }

  template <RunPath P>
  static void block(uint8_t* dst, int32_t n, const uint8_t* levels) {
    const uint8_t* slice = palette_slice(spriteWalk.bank, type0::kBlockRunSlice);
    for (int32_t i = 0; i < n; ++i) {
      uint8_t* q = dst + 2 * i;
      const uint32_t c = palette_colour(slice, levels[i + kBlockRunPixels]);
      px::store_pixel(q, type0::block_pixel<Is565>(px::load_pixel(q), levels[i], c));
    }
  }
};

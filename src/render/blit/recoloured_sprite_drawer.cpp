#include "render/blit/recoloured_sprite_drawer.h"

#include <array>
#include <utility>

#include "render/blit/channel_mask_format.h"
#include "render/blit/default_sprite_runs.h"
#include "render/blit/type0_runs.h"

namespace {

using type0::RunKind;
using FillHandler = default_sprite_detail::FillHandler;
using LiteralHandler = default_sprite_detail::LiteralHandler;

constexpr int kShades = 15;

// Runs that take a shade of the caller's colour in place of their palette colour.
constexpr bool shaded_fill(int s) { return s >= 1 && s <= 13; }
constexpr bool shaded_literal(int s) { return s >= 0 && s <= 14; }
// Runs drawn with their own palette colours, as the default drawer draws them (selector 15 only
// without Overlay).
constexpr bool own_colour_run(int s, bool overlay) {
  return (s == 14 || (s == 15 && !overlay) || type0::is_brighten(s) || type0::is_glow(s));
}

// Each instantiation is one drawer with its own colour and shades.
template <bool Is565, bool Overlay>
struct RecolouredRuns {
  static constexpr bool kBlockRuns = true;

  // Shade k: the caller's colour with every channel at (k + 1)/16, rounded.
  static inline std::array<uint32_t, kShades> shades{};

  static void prepare() {
    const uint32_t colour = spriteWalk.param & 0xffffu;
    for (int k = 0; k < kShades; ++k) shades[static_cast<size_t>(k)] = px::rounded_level<Is565>(colour, k + 1);
  }

  template <int S>
  static void shaded_fill_run(uint8_t* dst, int32_t n, uint8_t) {
    type0::colour_run<Is565, S, RunKind::fill>(dst, n, shades[S]);
  }

  template <int S>
  static void shaded_literal_run(uint8_t* dst, int32_t n, const uint8_t*) {
    type0::colour_run<Is565, S, RunKind::literal>(dst, n, shades[S]);
  }

  template <int S>
  static constexpr FillHandler fill_handler() {
    if constexpr (shaded_fill(S)) {
      return &shaded_fill_run<S>;
    } else if constexpr (own_colour_run(S, Overlay)) {
      return &default_sprite_detail::fill_run<Is565, S, RunKind::fill>;
    } else {
      return nullptr;
    }
  }

  template <int S>
  static constexpr LiteralHandler literal_handler() {
    if constexpr (shaded_literal(S)) {
      return &shaded_literal_run<S>;
    } else if constexpr (own_colour_run(S, Overlay)) {
      return &default_sprite_detail::literal_run<Is565, S>;
    } else {
      return nullptr;
    }
  }

  template <std::size_t... S>
  static constexpr std::array<FillHandler, type0::kSelectors> make_fill_table(std::index_sequence<S...>) {
    return {fill_handler<static_cast<int>(S)>()...};
  }

  template <std::size_t... S>
  static constexpr std::array<LiteralHandler, type0::kSelectors> make_literal_table(std::index_sequence<S...>) {
    return {literal_handler<static_cast<int>(S)>()...};
  }

  // Selectors above 63 lie outside the format: such runs draw nothing.
  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    static constexpr std::array<FillHandler, type0::kSelectors> kFill =
        make_fill_table(std::make_index_sequence<type0::kSelectors>{});
    if (selector >= type0::kSelectors) return;
    if (const FillHandler h = kFill[selector]) h(dst, n, colourByte);
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    static constexpr std::array<LiteralHandler, type0::kSelectors> kLiteral =
        make_literal_table(std::make_index_sequence<type0::kSelectors>{});
    if (selector >= type0::kSelectors) return;
    if (const LiteralHandler h = kLiteral[selector]) h(dst, n, pixels);
  }

  // Block runs blend their own colours (slice 15), never a shade: the default drawer's blocks.
  template <RunPath P>
  static void block(uint8_t* dst, int32_t n, const uint8_t* levels) {
    DefaultSpriteRuns<Is565>::template block<P>(dst, n, levels);
  }
};

template <bool Overlay>
void draw_recoloured(int32_t x, int32_t y, const RleSprite* sprite, uint32_t colour) {
  if (channel_masks_565()) {
    walk_sprite<RecolouredRuns<true, Overlay>>(x, y, sprite, colour);
  } else {
    walk_sprite<RecolouredRuns<false, Overlay>>(x, y, sprite, colour);
  }
}

}  // namespace

void draw_sprite_recoloured(int32_t x, int32_t y, const RleSprite* sprite, uint32_t colour) {
  draw_recoloured<false>(x, y, sprite, colour);
}

void draw_sprite_recoloured2(int32_t x, int32_t y, const RleSprite* sprite, uint32_t colour) {
  draw_recoloured<true>(x, y, sprite, colour);
}

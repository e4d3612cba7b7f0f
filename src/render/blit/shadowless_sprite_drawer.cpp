#include "render/blit/shadowless_sprite_drawer.h"

#include <array>
#include <utility>

#include "render/blit/default_sprite_runs.h"

namespace {

using type0::RunKind;
using FillHandler = default_sprite_detail::FillHandler;
using LiteralHandler = default_sprite_detail::LiteralHandler;

// Kept runs are drawn with the default drawer's maths; left-out runs keep the target's pixels.
// Fill runs of selector 7 are left out (the half-transparent fills), and so are all shadow runs;
// fills of selectors 6 and 8 keep the maths of their own selector at every length.
constexpr bool keeps_fill(int s) { return (s <= 15 && s != 7) || type0::is_brighten(s) || type0::is_glow(s); }
// Literal runs of selector 7 are kept only in unclipped rows (see literal() below).
constexpr bool keeps_literal(int s) { return s <= 15 || type0::is_brighten(s) || type0::is_glow(s); }

template <bool Is565, int S>
constexpr FillHandler fill_handler() {
  if constexpr (keeps_fill(S)) {
    return &default_sprite_detail::fill_run<Is565, S, RunKind::fill>;
  } else {
    return nullptr;
  }
}

template <bool Is565, int S>
constexpr LiteralHandler literal_handler() {
  if constexpr (keeps_literal(S)) {
    return &default_sprite_detail::literal_run<Is565, S>;
  } else {
    return nullptr;
  }
}

template <bool Is565, std::size_t... S>
constexpr std::array<FillHandler, type0::kSelectors> make_fill_table(std::index_sequence<S...>) {
  return {fill_handler<Is565, static_cast<int>(S)>()...};
}

template <bool Is565, std::size_t... S>
constexpr std::array<LiteralHandler, type0::kSelectors> make_literal_table(std::index_sequence<S...>) {
  return {literal_handler<Is565, static_cast<int>(S)>()...};
}

// Level-byte marks of a block run pixel that leave it out.
constexpr uint8_t kBlockSkipAlways = 0x20;
constexpr uint8_t kBlockSkipUnclipped = 0x10;  // not tested in the clipped-row path
constexpr uint8_t kBlockOpaqueFrom = 14;       // levels 14 and 15 draw the colour; lower levels are left out

template <bool Is565>
struct ShadowlessSpriteRuns {
  static constexpr bool kBlockRuns = true;

  using Selectors = std::make_index_sequence<type0::kSelectors>;
  static constexpr std::array<FillHandler, type0::kSelectors> kFill = make_fill_table<Is565>(Selectors{});
  static constexpr std::array<LiteralHandler, type0::kSelectors> kLiteral = make_literal_table<Is565>(Selectors{});

  // Selectors above 63 lie outside the format: such runs draw nothing.
  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t colourByte, uint8_t selector) {
    if (selector >= type0::kSelectors) return;
    if (const FillHandler h = kFill[selector]) h(dst, n, colourByte);
  }

  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t* pixels, uint8_t selector) {
    if (selector >= type0::kSelectors) return;
    // A sprite cut at a side edge loses every literal run of selector 7, not only the cut ones.
    if (P == RunPath::clipped && selector == 7) return;
    if (const LiteralHandler h = kLiteral[selector]) h(dst, n, pixels);
  }

  template <RunPath P>
  static void block(uint8_t* dst, int32_t n, const uint8_t* levels) {
    constexpr uint8_t skip = P == RunPath::unclipped ? kBlockSkipAlways | kBlockSkipUnclipped : kBlockSkipAlways;
    const uint8_t* slice = palette_slice(spriteWalk.bank, type0::kBlockRunSlice);
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t level = levels[i];
      if ((level & skip) != 0 || (level & 0x0f) < kBlockOpaqueFrom) continue;
      px::store_pixel(dst + 2 * i, palette_colour(slice, levels[i + kBlockRunPixels]));
    }
  }
};

}  // namespace

void draw_shadowless_sprite_565(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<ShadowlessSpriteRuns<true>>(x, y, sprite, param);
}

void draw_shadowless_sprite_555(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param) {
  walk_sprite<ShadowlessSpriteRuns<false>>(x, y, sprite, param);
}

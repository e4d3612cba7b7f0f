// Run handlers of the shadow layer of encoding type 0 sprites shaded from the ground picture
// (renderTarget.groundBuffer): the fill runs of selectors 48 to 63, the literal runs of selectors 48
// to 62 and the block pixels whose level byte has bit 5 set. Every other run leaves the target as
// it is.
//
// In unclipped rows a shadow pixel is the shaded ground pixel under it, so a later shadow replaces
// an earlier one instead of darkening it twice. In the clipped-row path a shadow shades the target
// pixel itself. Block pixels blend their colour with the ground pixel in both paths.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "render/blit/pixel_maths.h"
#include "render/blit/sprite_palette.h"
#include "render/blit/sprite_walk.h"
#include "render/blit/type0_selectors.h"
#include "render/primitives/render_target.h"

// The ground pixel under a target pixel: the ground picture is laid out like the target, so it lies
// at the same byte offset. The caller has checked that the ground picture exists.
inline const uint8_t* ground_under(const uint8_t* dst) {
  return renderTarget.groundBuffer + (dst - renderTarget.renderPixels);
}

namespace ground_shadow_detail {

constexpr int kFirstShadowSelector = 48;
constexpr int kShadowSelectors = type0::kSelectors - kFirstShadowSelector;  // 48..63
constexpr uint8_t kShadowLayerLevelBit = 0x20;

using ShadeHandler = void (*)(uint8_t* dst, int32_t n, bool fromGround);

// A shadow run of selector S and kind K: each pixel the shade of the ground pixel under it, or of
// the target pixel itself. The shades are those of the default drawer for these selectors.
template <bool Is565, int S, type0::RunKind K>
void shade_run(uint8_t* dst, int32_t n, bool fromGround) {
  for (int32_t i = 0; i < n; ++i) {
    uint8_t* q = dst + 2 * i;
    const uint32_t under = px::load_pixel(fromGround ? ground_under(q) : q);
    px::store_pixel(q, type0::run_pixel<Is565, S, K>(under, 0));
  }
}

template <bool Is565, type0::RunKind K, std::size_t... I>
constexpr std::array<ShadeHandler, kShadowSelectors> make_shade_table(std::index_sequence<I...>) {
  return {&shade_run<Is565, kFirstShadowSelector + static_cast<int>(I), K>...};
}

}  // namespace ground_shadow_detail

// Run handlers for walk_sprite. The ground picture must exist while they run.
template <bool Is565>
struct GroundShadowRuns {
  static constexpr bool kBlockRuns = true;

  using ShadeTable = std::array<ground_shadow_detail::ShadeHandler, ground_shadow_detail::kShadowSelectors>;
  using Shades = std::make_index_sequence<ground_shadow_detail::kShadowSelectors>;
  static constexpr ShadeTable kFillShades =
      ground_shadow_detail::make_shade_table<Is565, type0::RunKind::fill>(Shades{});
  static constexpr ShadeTable kLiteralShades =
      ground_shadow_detail::make_shade_table<Is565, type0::RunKind::literal>(Shades{});

  // Selectors below 48 are not part of the shadow layer; those above 63 lie outside the format.
  template <RunPath P>
  static void fill(uint8_t* dst, int32_t n, uint8_t, uint8_t selector) {
    if (selector < ground_shadow_detail::kFirstShadowSelector || selector >= type0::kSelectors) return;
    kFillShades[selector - ground_shadow_detail::kFirstShadowSelector](dst, n, P == RunPath::unclipped);
  }

  // Selector 63 never comes here: the walk hands it over as a block run.
  template <RunPath P>
  static void literal(uint8_t* dst, int32_t n, const uint8_t*, uint8_t selector) {
    if (selector < ground_shadow_detail::kFirstShadowSelector || selector >= type0::kSelectors) return;
    kLiteralShades[selector - ground_shadow_detail::kFirstShadowSelector](dst, n, P == RunPath::unclipped);
  }

  template <RunPath P>
  static void block(uint8_t* dst, int32_t n, const uint8_t* levels) {
    const uint8_t* slice = palette_slice(spriteWalk.bank, type0::kBlockRunSlice);
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t level = levels[i];
      if ((level & ground_shadow_detail::kShadowLayerLevelBit) == 0 || (level & 0x0f) <= 1) continue;
      uint8_t* q = dst + 2 * i;
      const uint32_t c = palette_colour(slice, levels[i + kBlockRunPixels]);
      px::store_pixel(q, type0::block_pixel<Is565>(px::load_pixel(ground_under(q)), level, c));
    }
  }
};

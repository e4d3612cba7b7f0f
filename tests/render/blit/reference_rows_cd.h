// Plain per-pixel drawers of the shadow-layer, level and ground-buffer drawers, written channel by
// channel from the run tables, to check the real drawers against; and random encoding type 2
// sprites.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "reference_drawer.h"

namespace blittest {

// The shadow layer of a type 0 sprite and its chain, shaded from `ground` (pixel (0, 0) of a
// picture with the target's stride): fills 48..63, literals 48..62, block pixels with level bit 5.
void reference_draw_shadow_layer(const ReferenceTarget& t, const uint16_t* ground, bool is565, int x, int y,
                                 const uint8_t* sprite);

// A type 0 sprite and its chain lowered by level threshold n.
void reference_draw_level(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite, int n);

// A type 2 sprite and its chain: each fill and literal run is blended with the blend code that
// codeOf gives for its selector (-1: the run is left out), over the pixel of `partner` under it
// (null: the target pixel itself).
using BlendCodeOf = std::function<int(uint8_t selector)>;
void reference_draw_quarter_blend(const ReferenceTarget& t, const uint16_t* partner, bool is565, int x, int y,
                                  const uint8_t* sprite, const BlendCodeOf& codeOf);

// A well-formed type 2 sprite with random selectors (bit 5 set or clear, every blend code), literal
// runs of count 4 and selector 0x3f among them, random slice, bank and hot spot, and up to
// maxChain - 1 appended sprites.
std::vector<uint8_t> random_type2_sprite(std::mt19937& rng, int maxWidth, int maxHeight, int maxChain);

}  // namespace blittest

// Plain per-pixel drawers of the shadow-layer, level and ground-buffer drawers, written channel by
// channel from the run tables, to check the real drawers against.
#pragma once

#include <cstdint>
#include <functional>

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

}  // namespace blittest

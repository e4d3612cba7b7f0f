// Plain per-pixel drawers of row A's palette, quarter-blend and raster-half drawers, written from
// the run tables channel by channel, to check the drawers against.
#pragma once

#include <cstdint>

#include "reference_drawer.h"

namespace blittest {

// Encoding type 1: palette s of the bank, opacity by selector s.
void reference_draw_palette(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite);

// Encoding type 2: the sprite slice at the strength of each run's blend code.
void reference_draw_quarter_blend(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite);

// The raster drawers take the raster from the addresses of the target that they draw on; `drawn`
// is that target's pixel (0, 0), with the same stride as t.
void reference_draw_raster(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite,
                           const uint16_t* drawn);
void reference_draw_raster_quarter_blend(const ReferenceTarget& t, int x, int y, const uint8_t* sprite,
                                         const uint16_t* drawn);

}  // namespace blittest

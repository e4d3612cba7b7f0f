// Plain per-pixel drawers, written channel by channel from the run tables, to check against: row B
// (shadowless type 0 and type 2), the raster-half solid drawer of rows B to D, and the recoloured and
// tinted colour drawers. Each draws the sprite at `sprite` and its chain with the hot spot at (x, y).
#pragma once

#include <cstdint>

#include "reference_drawer.h"

namespace blittest {

void reference_draw_shadowless(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite);
void reference_draw_shadowless_quarter_blend(const ReferenceTarget& t, int x, int y, const uint8_t* sprite);
void reference_draw_raster_solid(const ReferenceTarget& t, int x, int y, const uint8_t* sprite);
void reference_draw_recoloured(const ReferenceTarget& t, bool is565, bool overlay, int x, int y, const uint8_t* sprite,
                               uint32_t colour);
void reference_draw_tinted(const ReferenceTarget& t, bool is565, int x, int y, const uint8_t* sprite, uint32_t tint);

}  // namespace blittest

// What the area spells share: their start on a line from the caster, their victim lists and the
// hits they deal.
#pragma once

#include <cstdint>

#include "battle/control/effect_geometry.h"
#include "battle/control/narrow_fields.h"

namespace area_spell {

// The raised-frame centre of the caster's first figure's cell; false when it has none.
bool caster_centre(int caster, int* x, int* y);
// Claims a slot and starts a line walk from (x0, y0) toward (x1, y1) with error 0; -1 for no slot.
int claim_line_slot(int caster, int n, int x0, int y0, int x1, int y1);
// A victim list of n 16-bit entries from the level heap (at least one entry), each `fill`.
bool take_level_list(EffectSlot& s, int n, int fill);
// The slot's victim list.
uint16_t victim(const EffectSlot& s, int i);
// `damage` to a figure for `actor`; a figure left below 1 hit point dies.
void hurt(int actor, int figure, int damage);

}  // namespace area_spell

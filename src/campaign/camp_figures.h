// The figures of a unit on the camp screens' card, drawn in the unit graphics' own colours: the
// colour table of "grf.dat" stands in paletteBanks while they are drawn, and the menu colours are
// put back on every path. A regiment shows every figure of its full strength in two rows (the
// fallen ones as red-edged shadows); a single figure is shown large, a very large one scaled down.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"

// Bytes of the unit graphics' colour table that the figures use.
constexpr uint32_t kUnitColourBytes = 0x94000;

// Draws the troop's figures into the render target, which stands on the card's surface.
void draw_card_figures(int troop, plat::dd::Surface* card);

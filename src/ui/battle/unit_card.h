// A troop's card: portrait, its first two items, its values (changed values in red) and its name,
// as the popup's card row, the troop tool tip and the duel challenge box show it.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"

// Draws the card of troop `troop` (0..809) seen through figure `figure` (1..4099) into the top left
// width x height pixels of the surface. Nothing unless both slots are in use; no texts when the
// surface has no device context.
void draw_unit_card(int32_t troop, int32_t figure, plat::dd::Surface* surface, int32_t width, int32_t height);

// The 8-bit palette of the display mode.
#pragma once

#include "platform/ddraw/ddraw.h"

// The palette attached to every 8-bit surface that create_surface makes.
extern plat::dd::Palette* palette8;
// Entries 0-15 greys, 16-231 a 6 x 6 x 6 colour cube, 232-255 black.
void build_palette8_entries(plat::dd::PaletteEntry out[256]);

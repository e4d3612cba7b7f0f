// The picture of a tile in the palettes: one frame of the tile's sprite with its chain of appended
// sprites, in a black picture just big enough for them (each side raised to the next multiple of 4,
// a multiple of 4 gaining 4). The sprite is drawn through row A with its hot spot at the largest
// hot spot of the chain, so every appended sprite, drawn at the same point, lands inside.
#pragma once

#include <cstdint>

#include "editor/palette_strip.h"

// Tile element `element` into `picture`. With `animate`, a tile of several frames shows the frame
// that tileFrameCounters holds for its library number after advancing it (wrapping at the frame
// count) and sets tileAnimating; without, frame 0 and no counter changes. An element or frame
// without sprite gives a 0 x 0 picture.
void compose_tile_picture(PalettePicture& picture, int32_t element, bool animate);

// The picture of a unit type in the unit palette: its figures as they stand on the hex grid, each
// at its cell offset (columns 42 pixels apart, rows 34, even rows 21 pixels further right when the
// type has more than one figure), drawn through row A with its hot spot there, in the picture of
// its first animation for the figure's facing. The picture just holds the figures (each side raised
// to the next multiple of 4, a multiple of 4 gaining 4). Figures marked unused, and figures without
// a sprite for their facing (no unit graphics, or a facing beyond their view's sprites), are left
// out; a type with no figure left, or whose figures would span more than 2000 pixels, gives a 0 x 0
// picture.
#pragma once

#include <cstdint>

#include "editor/palette_strip.h"

void compose_unit_picture(PalettePicture& picture, int32_t unitType);

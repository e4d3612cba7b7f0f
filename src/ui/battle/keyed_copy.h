// The keyed 16-bit copy that puts the command bar's composed text rows and unit cards, and the
// troop tool tip, into the current render target.
#pragma once

#include <cstdint>

// Copies a width x height 16-bit picture (rows `pitch` bytes apart) to (x, y) of the render target,
// skipping pixels of the colour key (the green channel mask). Nothing when the picture lies wholly
// outside the clip. A negative x or y moves the picture inside (the source is not skipped); a
// picture past the clip's right edge moves left to end there, one past the bottom loses its lower
// rows. `alpha` 255 stores the pixels, 0 draws nothing, values between mix them with the target.
void blit_keyed_sprite16(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* pixels, int32_t pitch,
                         int32_t alpha);

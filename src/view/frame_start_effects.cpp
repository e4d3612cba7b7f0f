// clear_frame_effects alone lives here (the view's frame tests put a recording form in its place):
// the frame start forgets the lens-flare sources and the lightning glow strips that the last frame
// registered, so that each frame draws only its own.
#include "gfx3d/lens_flares.h"
#include "gfx3d/lightning.h"
#include "view/frame_passes.h"

void clear_frame_effects() {
  flareSources.count = 0;
  glowStripCount = 0;
}

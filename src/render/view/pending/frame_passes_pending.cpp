// The frame's steps whose own work is not built yet: each does nothing (nothing drawn, no
// light), so the frame draws its ground, its flat pass and its first pass alone.
#include "render/view/frame_passes.h"
#include "render/view/level_inputs.h"

void clear_frame_effects() {}
int32_t cell_animation_frame(int32_t, int32_t, int32_t) { return -1; }

// The frame's steps whose own work is not built yet: each does nothing (no offered order,
// nothing drawn), so the frame draws its ground and collects its lists alone.
#include "render/view/frame_passes.h"
#include "render/view/level_inputs.h"

void clear_frame_effects() {}
int32_t choose_hover_order() { return 0; }
int32_t cell_animation_frame(int32_t, int32_t, int32_t) { return -1; }
void draw_flat_pass() {}
void draw_first_pass() {}
void draw_main_pass() {}
void draw_debug_labels() {}
void draw_late_passes() {}
void draw_effect_slots() {}
void draw_frame_end() {}

// The frame's steps whose own work is not built yet: each does nothing (no light, no offered
// order, nothing collected or drawn), so the frame draws its ground alone.
#include "render/view/frame_passes.h"

void fill_light_texture(uint32_t) {}
void fill_light_buffer(uint32_t) {}
void clear_frame_effects() {}
int32_t choose_hover_order() { return 0; }
void find_troop_under_mouse() {}
void collect_cell(int32_t, int32_t, int32_t, int32_t, bool, bool) {}
int32_t cell_animation_frame(int32_t, int32_t, int32_t) { return -1; }
void bake_ground_decals() {}
void draw_flat_pass() {}
void draw_cursor(int32_t) {}
void draw_first_pass() {}
void draw_sprite_queue() {}
void draw_main_pass() {}
void draw_debug_labels() {}
void draw_late_passes() {}
void draw_effect_slots() {}
void draw_frame_end() {}

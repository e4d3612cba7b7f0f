/*
 * Stands in for the steps of a frame with functions that append a label to one shared log. The
 * functions sit outside the namespace under the names the frame code calls, so linking this file
 * is enough to use them. Tests set up passes, run a frame and read the log, calling
 * reset_pass_recorder in between.
 */
#include "pass_recorder.h"

#include "render/view/frame_passes.h"
#include "render/view/frame_state.h"

namespace viewtest {

PassRecorder passes;

// Also drops both callbacks and the preset values, so tests set those after the reset.
void reset_pass_recorder() { passes = PassRecorder{}; }

}  // namespace viewtest

using viewtest::passes;

void fill_light_texture(uint32_t) { passes.steps.push_back("light texture"); }
void fill_light_buffer(uint32_t) { passes.steps.push_back("light buffer"); }
void clear_frame_effects() { passes.steps.push_back("clear effects"); }
int32_t choose_hover_order() {
  passes.steps.push_back("hover order");
  return passes.offeredOrder;
}
void find_troop_under_mouse() { passes.steps.push_back("troop under mouse"); }
// Only the first call since the last reset is logged and runs atFirstCell; later ones just raise
// the count.
void collect_cell(int32_t, int32_t, int32_t, int32_t, bool, bool) {
  if (passes.cellsCollected++ == 0) {
    passes.steps.push_back("cell pass");
    if (passes.atFirstCell) passes.atFirstCell();
  }
}
int32_t cell_animation_frame(int32_t, int32_t, int32_t) { return -1; }
void bake_ground_decals() { passes.steps.push_back("decals"); }
void draw_flat_pass() { passes.steps.push_back("flat"); }
void draw_cursor(int32_t) { passes.steps.push_back("cursor"); }
void draw_first_pass() {
  passes.steps.push_back("first");
  for (int i = 0; i < passes.queuedSprites; ++i) flatSpriteQueue.count++;
}
void draw_sprite_queue() { passes.steps.push_back("sprite queue"); }
void draw_main_pass() { passes.steps.push_back("main"); }
void draw_debug_labels() { passes.steps.push_back("labels"); }
void draw_late_passes() { passes.steps.push_back("late"); }
void draw_effect_slots() { passes.steps.push_back("effects"); }
void draw_frame_end() {
  passes.steps.push_back("frame end");
  if (passes.atFrameEnd) passes.atFrameEnd();
}

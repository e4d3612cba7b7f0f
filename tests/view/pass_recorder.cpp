/*
 * Stands in for the drawing and lighting steps of a frame by defining the functions the view
 * calls, so the linker binds those calls here. Each one appends to the shared passes object,
 * either a step name or a light call, and draws nothing. Tests set the answers and callbacks
 * before a frame and read the lists afterwards.
 */
#include "pass_recorder.h"

#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/light_calls.h"

namespace viewtest {

PassRecorder passes;

// Also drops the callbacks and canned answers, so none reaches a later test.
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
void draw_flat_pass() {
  passes.steps.push_back("flat");
  // Calling an empty std::function throws, so a test may leave the callback unset.
  if (passes.atFlatPass) passes.atFlatPass();
}
void draw_cursor(int32_t) { passes.steps.push_back("cursor"); }
void draw_first_pass() {
  passes.steps.push_back("first");
  // Only the count grows; the queue's entries are not filled in.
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

void add_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index) {
  passes.lights.push_back({"add", x, y, width, height, index});
}
void add_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, const uint8_t*) {
  // A mask comes as a pointer and has no bitmap number, so -1 is recorded.
  passes.lights.push_back({"add mask", x, y, width, height, -1});
}
void subtract_light_sprite(int32_t x, int32_t y, int32_t, int32_t, int32_t width, int32_t height, int32_t index) {
  passes.lights.push_back({"subtract", x, y, width, height, index});
}
void select_light_sprite(int32_t index) { passes.selectedLight = index; }
void add_light_block(int32_t col, int32_t row, int32_t srcCol, int32_t srcRow, int32_t width, int32_t rows) {
  // Position and size are in cells here, and the bitmap is the one selected last, or -1 before any
  // selection.
  passes.lights.push_back({"block", col, row, width, rows, passes.selectedLight, srcCol, srcRow});
}

// Recording fakes of the frame's steps that other parts of the battle view fill: each records its
// call, so tests see the order of the passes and the state each pass met.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace viewtest {

// A call to the light map: what, where, which bitmap and the block's clip.
struct LightCall {
  std::string what;  // "add", "subtract", "block"
  int32_t x, y, width, height, index;
  int32_t srcX = 0, srcY = 0;
};

struct PassRecorder {
  std::vector<std::string> steps;    // every step, in call order
  int32_t offeredOrder = 0;          // what choose_hover_order returns
  int queuedSprites = 0;             // screen sprites draw_first_pass queues
  std::function<void()> atFlatPass;  // runs inside draw_flat_pass, after the cell pass
  std::function<void()> atFrameEnd;  // runs inside draw_frame_end
  std::vector<LightCall> lights;     // light-map calls in order
  int32_t selectedLight = -1;        // the bitmap select_light_sprite chose last
};
extern PassRecorder passes;

void reset_pass_recorder();

}  // namespace viewtest

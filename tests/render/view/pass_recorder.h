// Recording fakes of the frame's steps that other parts of the battle view fill: each records its
// call, so tests see the order of the passes and the state each pass met.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace viewtest {

struct PassRecorder {
  std::vector<std::string> steps;  // every step but the per-cell one, in call order
  int cellsCollected = 0;
  int32_t offeredOrder = 0;           // what choose_hover_order returns
  int queuedSprites = 0;              // screen sprites draw_first_pass queues
  std::function<void()> atFirstCell;  // runs at the first collected cell of a frame
  std::function<void()> atFrameEnd;   // runs inside draw_frame_end
};
extern PassRecorder passes;

void reset_pass_recorder();

}  // namespace viewtest

// The frame end's set-up on top of the late passes': a 1024 x 768 screen with its effect sprites,
// the frame end's own calls recorded (frame_end_recorder.h) besides the passes' drawing calls, and
// topList entries made from drawList entries.
#pragma once

#include <vector>

#include "../main_pass/late_pass_fixture.h"
#include "frame_end_recorder.h"
#include "testdata/sprite_encoder.h"
#include "view/frame_passes.h"

namespace frameendtest {

class FrameEndTest : public mainpasstest::LatePassTest {
 protected:
  // A figure sprite of the size, hot spot at half its height.
  const RleSprite* figure_sprite(int width, int height) {
    testdata::SpriteShape shape;
    shape.width = width, shape.height = height, shape.hotX = width / 2, shape.hotY = height / 2;
    sprites.push_back(testdata::solid_sprite(shape, 2));
    return reinterpret_cast<const RleSprite*>(sprites.back().data());
  }
  // An entry of drawList deferred to topList, at (x, y) on cell (4, 4).
  int top_entry(int16_t kind, int16_t graphic, int16_t object, int x, int y, const RleSprite* sprite = nullptr) {
    const int e = entry(kind, graphic, object, 4, 4, x, y);
    drawListSprite[e] = sprite;
    topList.entry[topList.count++] = static_cast<int16_t>(e);
    return e;
  }
  void clear_lists() {
    drawList.count = 0;
    topList.count = 0;
    flatSpriteQueue.count = 0;
  }
  // One frame end with fresh recorders.
  void run() {
    mainpasstest::rec = mainpasstest::DrawRecorder{};
    mainpasstest::late = mainpasstest::LateRecorder{};
    ends.calls.clear();
    ends.locks = 0;
    draw_frame_end();
  }

  std::vector<std::vector<uint8_t>> sprites;
  gh2test::ResetState endState{reset_end_recorder};
};

}  // namespace frameendtest

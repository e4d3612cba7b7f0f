// The frame end's words that live from one frame to the next.
#include "view/frame_end.h"

int32_t debugExplosionFrame = 0;
int32_t shownExplosionFrame = -1;

void reset_frame_end() {
  debugExplosionFrame = 0;
  shownExplosionFrame = -1;
}

int32_t first_goal_icon_x(int32_t screenWidth) { return screenWidth - 224; }

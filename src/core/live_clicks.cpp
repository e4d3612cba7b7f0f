/*
 * Keeps a queue of at most two transitions, oldest first, against which later reports are matched.
 */
#include "core/live_clicks.h"

namespace {

int8_t liveTaken[2] = {};
int liveTakenCount = 0;

}  // namespace

void remember_live_click(int8_t state) {
  if (liveTakenCount == 2) {
    // When full, the oldest entry gives way to the new one.
    liveTaken[0] = liveTaken[1];
    liveTakenCount = 1;
  }
  liveTaken[liveTakenCount++] = state;
}

bool click_reported_again(int8_t state) {
  if (liveTakenCount == 0) return false;
  if (liveTaken[0] != state) {
    liveTakenCount = 0;
    return false;
  }
  liveTaken[0] = liveTaken[1];
  --liveTakenCount;
  return true;
}

void reset_menu_input() { liveTakenCount = 0; }

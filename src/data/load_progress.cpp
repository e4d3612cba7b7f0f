/*
 * Keeps a text cursor that steps down the screen and then across columns, handing each text to the
 * drawing hook at the current position.
 */
#include "data/load_progress.h"

#include <atomic>

#include "base/globals.h"
#include "base/screen_mode.h"
#include "data/hooks.h"

namespace {

std::atomic<int> lineX{0};
std::atomic<int> lineY{0};

}  // namespace

void show_load_progress(const char* text, int mode) {
  if (fullScreen) return;
  if (mode == -2) lineY = 0;
  dataHooks.drawProgressText(lineX, lineY, text ? text : "");
  if (mode != 0 && mode != -2) return;
  lineY += kProgressLineHeight;
  // At screenHeight 480 the limit is 463, so 459 is the last row used and 476 wraps.
  if (lineY >= screenHeight - kProgressLineHeight) {
    lineY = 0;
    lineX += kProgressColumnWidth;
    if (lineX > kProgressLastColumn) lineX = 0;
  }
}

int load_progress_x() { return lineX; }
int load_progress_y() { return lineY; }

void reset_load_progress_position() { lineX = lineY = 0; }

/*
 * Draws the loading screen outside the battle frame: the off-screen picture goes to the screen
 * through the back buffer, while the progress bar is written straight into the locked front
 * surface. A true result from lock_loading_bar must be followed by unlock_loading_bar once the bar
 * is drawn.
 */
#include "display/loading_screen.h"

#include <algorithm>

#include "base/globals.h"
#include "base/screen_mode.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"

namespace {

void copy_offscreen_to_back() {
  plat::dd::Surface* back = dxDispDev->getBackBuffer();
  plat::dd::Surface* offscreen = dxDispDev->getOffscreen();
  if (!back || !offscreen) return;
  // The smallest of the three sizes keeps the copy inside both surfaces when a mode change has
  // left them unequal.
  const int32_t width = std::min({screenWidth, back->width(), offscreen->width()});
  const int32_t height = std::min({screenHeight, back->height(), offscreen->height()});
  if (width <= 0 || height <= 0) return;
  const plat::dd::Rect source{0, 0, width, height};
  back->BltFast(0, 0, offscreen, &source, plat::dd::DDBLTFAST_WAIT);
}

}  // namespace

void show_loading_picture() {
  if (!dxDispDev) return;
  copy_offscreen_to_back();
  dxDispDev->flip();
  copy_offscreen_to_back();
}

bool lock_loading_bar(uint16_t** pixels, int* pitchBytes) {
  if (!dxDispDev) return false;
  plat::dd::LockInfo lock;
  if (dxDispDev->lockFront(&lock) != 0 || !lock.pixels) return false;
  const int32_t x = fullScreen ? 0 : clientOriginX;
  const int32_t y = fullScreen ? 0 : clientOriginY;
  if (x < 0 || y < 0 || screenWidth <= 0 || screenHeight <= 0 || x + screenWidth > lock.width ||
      y + screenHeight > lock.height) {
    // The lock has already succeeded here, so it must be given back before reporting failure,
    // because the caller unlocks only after true.
    dxDispDev->unlockFront();
    return false;
  }
  *pixels = reinterpret_cast<uint16_t*>(lock.pixels + static_cast<size_t>(y) * lock.pitch + static_cast<size_t>(x) * 2);
  *pitchBytes = lock.pitch;
  return true;
}

void unlock_loading_bar() {
  if (dxDispDev) dxDispDev->unlockFront();
}

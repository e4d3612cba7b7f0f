/*
 * Gives the dialogs two ways to draw on the same back buffer: locked memory as the render target
 * for boxes and pictures, and a device context for texts. Each is taken and given back in turn,
 * and the two release functions use dxDispDev unchecked, so they may follow only a successful lock
 * or a non-null context.
 */
#include "ui/screen/dialog_canvas.h"

#include <algorithm>

#include "base/screen_mode.h"
#include "display/dxdriver.h"
#include "render/primitives/render_target.h"
#include "ui/screen/frame_box.h"

namespace {

constexpr int32_t kButtonStyle = 5;
constexpr int32_t kHoveredButtonStyle = 6;
constexpr uint32_t kLabelFormat = plat::gdi::DT_CENTER | plat::gdi::DT_SINGLELINE | plat::gdi::DT_VCENTER;

}  // namespace

bool lock_dialog_canvas() {
  plat::dd::LockInfo lock;
  if (!dxDispDev || dxDispDev->lockBack(&lock) != 0) return false;
  // The smaller size wins, so drawing stays inside both: an 800-wide screen on a 1024-wide surface
  // is clipped at 800.
  set_render_target(lock.pixels, lock.pitch, std::min(screenWidth, lock.width), std::min(screenHeight, lock.height));
  return true;
}

void unlock_dialog_canvas() { dxDispDev->unlockBack(); }

void draw_dialog_button(const DialogButton& b, bool hovered) {
  const int32_t style = hovered ? kHoveredButtonStyle : kButtonStyle;
  draw_frame_box(b.left, b.top, b.right, b.bottom, style, style);
}

plat::gdi::HDC dialog_dc() {
  plat::gdi::HDC dc = nullptr;
  if (!dxDispDev || dxDispDev->getSurfaceDC(dxDispDev->getBackBuffer(), &dc) != 0) return nullptr;
  return dc;
}

void release_dialog_dc(plat::gdi::HDC dc) { dxDispDev->releaseSurfaceDC(dxDispDev->getBackBuffer(), dc); }

void draw_button_label(plat::gdi::HDC dc, const char* text, const plat::RECT& button, const plat::RECT& heavy) {
  plat::RECT r = button;
  plat::gdi::DrawText(dc, text, -1, &r, kLabelFormat);
  r = heavy;
  plat::gdi::DrawText(dc, text, -1, &r, kLabelFormat);
}

/*
 * Draws one frame and brings it to the screen. render_frame applies pending mode toggles and
 * options, moves the mouse, waits out a save or display change, and lets render_view draw into
 * either frameBuffer or the locked back buffer; the overlay and present_frame follow.
 * begin_3d_pass and end_3d_pass hand the back buffer from pixel drawing to the 3D device and back,
 * with RF_3D_PASS marking an open pass. The parts share the flag words, renderTarget and the words
 * reached through displayHooks.
 */
#include "display/frame_present.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/error_report.h"
#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "core/game_clock.h"
#include "display/cdisplay.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "display/hooks.h"
#include "display/screenshot.h"
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/device.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/thread.h"
#include "platform/window/input.h"
#include "render/primitives/render_target.h"

// Holds the requested choices as well as the bits in force. follow_render_choices copies the
// former to the latter once a frame, so a choice made while a frame is being drawn counts from the
// next one.
std::atomic<uint32_t> renderOptions{0};

namespace {

constexpr int kLockedWaitHundredths = 500;
constexpr uint32_t kBusyOrSaving = CF_DISPLAY_CREATE | CF_SAVE_LOAD;

void set_bit(std::atomic<uint32_t>& word, uint32_t bit, bool on) {
  if (on)
    plat::flags_set(word, bit);
  else
    plat::flags_clear(word, bit);
}

// With RO_FRAME_BUFFER the view goes to frameBuffer and not to the back buffer, so device passes
// are off as well.
bool d3d_passes_on() { return d3dMode == 4 && (renderOptions.load() & (RO_FRAME_BUFFER | RO_NO_3D)) == 0; }

void apply_mode_toggles() {
  const uint32_t run = runFlags.load();
  // A resolution request wins over a window request made at the same time, and both bits are
  // cleared below, so the window request is then dropped. Width 1024 goes to 800x600; other widths
  // go to 1024x768.
  if (run & RUN_TOGGLE_RESOLUTION) {
    if (screenWidth == 1024)
      display.ChangeMode(800, 600, fullScreen);
    else
      display.ChangeMode(1024, 768, fullScreen);
  } else if (run & RUN_TOGGLE_WINDOW) {
    display.ChangeMode(screenWidth, screenHeight, fullScreen ? 0 : 1);
  }
  plat::flags_clear(runFlags, RUN_TOGGLE_RESOLUTION | RUN_TOGGLE_WINDOW);
}

// Overwrites the three target bits on each call, so a lasting change has to be made in
// settingsFlags. A value of 0x5 sets RUN_OPTION_BIT0 and RO_OPTION_BIT2 and clears RO_OPTION_BIT3.
void mirror_settings() {
  const uint32_t s = settingsFlags.load();
  set_bit(runFlags, RUN_OPTION_BIT0, (s & 0x1) != 0);
  set_bit(renderOptions, RO_OPTION_BIT2, (s & 0x4) != 0);
  set_bit(renderOptions, RO_OPTION_BIT3, (s & 0x8) != 0);
}

void follow_render_choices() {
  const uint32_t o = renderOptions.load();
  set_bit(renderOptions, RO_FRAME_BUFFER, (o & RO_FRAME_BUFFER_CHOICE) != 0);
  set_bit(renderOptions, RO_NO_3D, (o & RO_NO_3D_CHOICE) != 0);
}

void relative_mouse() {
  RelaxedWord* mouse = displayHooks.gameMouse;
  read_game_mouse(mouse, displayHooks.viewScroll);
  // The anchor follows the mouse while no button is held and then stands still, so during a drag
  // it keeps the position where the drag began.
  if (*displayHooks.heldButtons == 0) {
    displayHooks.dragAnchor[0] = mouse[0];
    displayHooks.dragAnchor[1] = mouse[1];
  }
  set_view_pointer(mouse, displayHooks.viewScroll);
}

// The upper bound is applied last and wins when the bounds cross: clamp(5, 10, 3) gives 3. Small
// maps in clamp_zoomed_out_view do produce crossed bounds.
int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

// The zoomed-out view: 8 pixels a column, 7 a row; mouse and scroll stay on the map, a map smaller
// than the screen is centred.
void clamp_zoomed_out_view() {
  const int32_t* z = displayHooks.zoomExtent;
  RelaxedWord* mouse = displayHooks.gameMouse;
  RelaxedWord* scroll = displayHooks.viewScroll;
  // With z[0] = 0 and z[2] = 200 the mouse stays within 64 to 1656.
  mouse[0] = clamp(mouse[0], z[0] * 8 + 64, z[2] * 8 + 56);
  mouse[1] = clamp(mouse[1], (z[1] + 8) * 7, (z[3] + 7) * 7);
  // Keeps the mouse on the screen: at mouse x 1000 and width 800, scroll may run from 201 to 1000,
  // which puts the pointer at column 799 down to 0.
  scroll[0] = clamp(scroll[0], mouse[0] - screenWidth + 1, mouse[0]);
  scroll[1] = clamp(scroll[1], mouse[1] - screenHeight + 1, mouse[1]);
  // The map's edges come after the mouse rule and so take precedence over it.
  scroll[0] = clamp(scroll[0], z[0] * 8 + 64, z[2] * 8 + 60 - screenWidth);
  scroll[1] = clamp(scroll[1], (z[1] + 8) * 7, (z[3] + 7) * 7 + 4 - screenHeight);
  // Must come last, since the clamps above have crossed bounds for such a map. With z[2] = 80 the
  // map is 640 wide, and on an 800 wide screen scroll becomes 80.
  if (z[2] * 8 < screenWidth) scroll[0] = (screenWidth - z[2] * 8) / 2;
  if (z[3] * 7 < screenHeight) scroll[1] = (screenHeight - z[3] * 7) / 2;
}

void set_scene_light() {
  plat::d3d::D3DLIGHT light;
  light.type = plat::d3d::D3DLIGHT_POINT;
  light.color = plat::d3d::D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
  light.position = plat::d3d::D3DVECTOR{-3.0f, 3.0f, -12.0f};
  light.direction = plat::d3d::D3DVECTOR{0.0f, 0.0f, 0.0f};
  light.attenuation0 = 1.0f;
  light.attenuation1 = 0.7f;
  light.attenuation2 = 0.3f;
  if (plat::d3d::Light* scene = displayHooks.sceneLight()) scene->SetLight(&light);
}

// The timing bars of the profiler and the network chat, drawn with GDI into the back buffer.
void draw_overlay(bool profiling, bool network) {
  plat::gdi::HDC hdc = plat::gdi::get_surface_dc(dxDispDev ? dxDispDev->getBackBuffer() : nullptr);
  // Past this check the DC has to reach release_dc at the end, so an early return further down
  // would leave it held.
  if (!hdc) return;
  if (network) displayHooks.drawBattleChat(hdc);
  if (profiling) {
    plat::gdi::SelectObject(hdc, fonts[0]);
    plat::gdi::SetTextColor(hdc, plat::gdi::RGB(0, 0, 0));
    plat::gdi::SetBkColor(hdc, plat::gdi::RGB(255, 255, 255));
    plat::gdi::SetBkMode(hdc, plat::gdi::OPAQUE);
    // Ends the timing that render_frame started with ProfileStart(1), before the two times are
    // read.
    gameClock.ProfileStop(1);
    const int32_t t1 = displayHooks.profileTime(1);
    const int32_t t0 = displayHooks.profileTime(0);
    // The times serve directly as bar heights in pixels: t1 = 40 draws a bar 50 wide and 40 high.
    plat::gdi::Rectangle(hdc, 800, 0, 850, t1);
    plat::gdi::Rectangle(hdc, 850, 0, 900, t0);
    char text[32];
    // The longest result, "G:-2147483648", has 13 characters, so the text is never cut and the
    // returned count is its true length for TextOut.
    const int n1 = std::snprintf(text, sizeof text, "G:%d", t1);
    plat::gdi::TextOut(hdc, 810, 0, text, n1);
    const int n0 = std::snprintf(text, sizeof text, "I:%d", t0);
    plat::gdi::TextOut(hdc, 860, 0, text, n0);
  }
  plat::gdi::release_dc(hdc);
}

}  // namespace

void render_view(int32_t pitch, int32_t width, int32_t height, uint8_t* pixels) {
  set_render_target(pixels, pitch, width, height);
  {
    // The view reads troops, figures, cells and sight maps that the control thread changes. Taken
    // here, after render_frame's wait for a save or a display change (a save takes the lock while
    // the frame waits for it), and given back before the flip.
    WorldLockGuard world(worldLock);
    // Copies are taken once, so the whole view is drawn with the same scroll and mouse values.
    const int32_t scroll[2] = {displayHooks.viewScroll[0], displayHooks.viewScroll[1]};
    const int32_t mouse[2] = {displayHooks.gameMouse[0], displayHooks.gameMouse[1]};
    if (*displayHooks.viewModeWord & VIEW_ZOOMED_OUT)
      displayHooks.drawBattleViewStub(scroll[0], scroll[1], mouse[0], mouse[1]);
    else
      displayHooks.drawBattleView(scroll[0], scroll[1], mouse[0], mouse[1]);
  }
  // Runs after the world lock is released but while pixels is still valid, because render_frame
  // unlocks the back buffer only after this function returns.
  capture_requested_frame(pixels, pitch);
}

void read_game_mouse(RelaxedWord* mouse, const RelaxedWord* scroll) {
  plat::POINT p{0, 0};
  plat::GetCursorPos(&p);
  // In a window the position is absolute: scroll 300, cursor 500 and client origin 100 give 700.
  // The top offset added here is taken off again by set_view_pointer.
  if (fullScreen == 0) {
    mouse[0] = scroll[0] + p.x - clientOriginX;
    mouse[1] = scroll[1] + p.y - clientOriginY + kViewMouseTopOffset;
    return;
  }
  // In full screen the cursor's distance from the centre is added as movement: at width 800, a
  // cursor at 410 adds 10. Putting the cursor back in the centre keeps the same distance from
  // being added again next frame.
  mouse[0] += static_cast<int16_t>(p.x) - screenWidth / 2;
  mouse[1] += static_cast<int16_t>(p.y) - screenHeight / 2;
  plat::SetCursorPos(screenWidth / 2, screenHeight / 2);
}

void set_view_pointer(const RelaxedWord* mouse, const RelaxedWord* scroll) {
  displayHooks.viewMouse[0] = mouse[0] - scroll[0];
  displayHooks.viewMouse[1] = mouse[1] - scroll[1] - kViewMouseTopOffset;
  // The view pointer is updated in all modes, mouseX and mouseY only in battle.
  if (gameMode.load() != GM_BATTLE) return;
  mouseX = displayHooks.viewMouse[0];
  mouseY = displayHooks.viewMouse[1];
}

void render_frame() {
  // Leaves before the toggles are read, so a pending mode change stays pending until the display
  // exists.
  if (plat::flags_test(controlFlags, CF_DISPLAY_CREATE)) return;
  apply_mode_toggles();
  mirror_settings();
  // Read once, so a change of the flag during the frame cannot separate the timer's start from the
  // overlay that stops it.
  const bool profiling = plat::flags_test(runFlags, RUN_PROFILING);
  if (profiling) gameClock.ProfileStart(1);
  follow_render_choices();
  if (dxDispDev) dxDispDev->clearZBuffer();

  relative_mouse();
  // Tested a second time because either state may begin after the check at the top. After the wait
  // the frame goes on without looking at the flags again.
  if (plat::flags_test(controlFlags, kBusyOrSaving)) {
    displayHooks.showLoadProgress("Next frame locked", -1);
    wait_for_flags(controlFlags, kBusyOrSaving, kLockedWaitHundredths, 1);
  }
  if (*displayHooks.viewModeWord & VIEW_ZOOMED_OUT) clamp_zoomed_out_view();
  set_scene_light();

  bool drawn = true;
  if (renderOptions.load() & RO_FRAME_BUFFER) {
    render_view(offscreenPitch, screenWidth, screenHeight, frameBuffer);
  } else {
    plat::dd::LockInfo lock;
    drawn = dxDispDev && dxDispDev->lockBack(&lock) == 0;
    if (drawn) {
      render_view(lock.pitch, screenWidth, screenHeight, lock.pixels);
      // The lock is given back before draw_overlay asks for a DC on this surface and before it is
      // flipped. After a failed lock there is nothing to release, and the frame is not presented.
      dxDispDev->unlockBack();
    }
  }

  const bool network = displayHooks.networkGame();
  if (profiling || network) draw_overlay(profiling, network);
  if (drawn) present_frame();
}

void present_frame() {
  // An open front window is shown in place of the new frame; in full screen the display is first
  // switched to the GDI surface, where ordinary windows appear.
  if (plat::HWND front = display.GetFrontWindow()) {
    if (fullScreen && dxDispDev && dxDispDev->GetDirectDraw()) dxDispDev->GetDirectDraw()->FlipToGDISurface();
    plat::ShowWindow(front, plat::SW_SHOW);
    return;
  }
  if (dxDispDev) dxDispDev->flip();
}

// True means the 3D device may draw. False means pixel drawing, with renderTarget pointing at the
// freshly locked back buffer, or unchanged if there is no driver or the lock failed.
bool begin_3d_pass() {
  if (plat::flags_test(runFlags, RF_3D_PASS)) return true;
  if (!dxDispDev) return false;
  plat::d3d::Device* device = dxDispDev->getD3DDevice();
  if (d3d_passes_on() && device) {
    // The device draws into the same surface, so the lock taken for pixel drawing is released
    // before the scene begins.
    dxDispDev->unlockBack();
    device->BeginScene();
    device->SetLightState(plat::d3d::D3DLIGHTSTATE_MATERIAL, 0);
    device->SetRenderState(plat::d3d::D3DRENDERSTATE_ZENABLE, 0);
    device->SetRenderState(plat::d3d::D3DRENDERSTATE_CULLMODE, plat::d3d::D3DCULL_NONE);
    device->SetLightState(plat::d3d::D3DLIGHTSTATE_COLORMODEL, plat::d3d::D3DCOLOR_MONO);
    device->SetRenderState(plat::d3d::D3DRENDERSTATE_TEXTUREMAG, plat::d3d::D3DFILTER_LINEAR);
    device->SetRenderState(plat::d3d::D3DRENDERSTATE_TEXTUREMIN, plat::d3d::D3DFILTER_LINEAR);
    device->SetRenderState(plat::d3d::D3DRENDERSTATE_SHADEMODE, plat::d3d::D3DSHADE_GOURAUD);
    device->SetRenderState(plat::d3d::D3DRENDERSTATE_ZENABLE, 0);
    // Marks the pass as open, so further calls return true at once without beginning a second
    // scene.
    plat::flags_set(runFlags, RF_3D_PASS);
    return true;
  }
  plat::dd::LockInfo lock;
  if (dxDispDev->lockBack(&lock) != 0) return false;
  renderTarget.renderPixels = lock.pixels;
  renderTarget.pitch = lock.pitch;
  plat::flags_clear(runFlags, RF_3D_PASS);
  return false;
}

bool end_3d_pass() {
  if (!plat::flags_test(runFlags, RF_3D_PASS)) return true;
  if (!dxDispDev || !d3d_passes_on() || !dxDispDev->getD3DDevice()) return false;
  // The scene has to end before the back buffer is locked for pixel drawing again.
  dxDispDev->getD3DDevice()->EndScene();
  plat::dd::LockInfo lock;
  if (dxDispDev->lockBack(&lock) != 0) return false;
  // A new lock may give another address or pitch, so both are refreshed; the size set by
  // set_render_target stays. The lock is left in place for the drawing that follows, and
  // render_frame releases it.
  renderTarget.renderPixels = lock.pixels;
  renderTarget.pitch = lock.pitch;
  plat::flags_clear(runFlags, RF_3D_PASS);
  return true;
}

int32_t set_viewport_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
  constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);
  if (!dxDispDev || !dxDispDev->getD3DDevice() || !dxDispDev->getViewport()) return kFail;
  plat::d3d::D3DVIEWPORT2 vp;
  vp.x = static_cast<uint32_t>(x);
  vp.y = static_cast<uint32_t>(y);
  vp.width = static_cast<uint32_t>(width);
  vp.height = static_cast<uint32_t>(height);
  // The clip rectangle repeats the pixel rectangle, so clip units equal pixels: x 100 and width
  // 640 span 100 to 740.
  vp.clipX = static_cast<float>(x);
  vp.clipY = static_cast<float>(y);
  vp.clipWidth = static_cast<float>(width);
  vp.clipHeight = static_cast<float>(height);
  vp.minZ = 0.0f;
  vp.maxZ = 1.0f;
  dxsys::DxSystem& sys = dxsys::dx_system();
  // The viewport gets its data before it is made current; a nonzero result stops here and leaves
  // the device's current viewport as it was.
  if (int32_t r = sys.SetViewportData(dxDispDev->getViewport(), &vp)) return r;
  return sys.SetCurrentViewport(dxDispDev->getD3DDevice(), dxDispDev->getViewport());
}

// Clears the choice bits too, so the next frame draws into the back buffer; the bits that mirror
// settingsFlags come back with that frame.
void reset_frame_present() { renderOptions.store(0); }

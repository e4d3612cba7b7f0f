// draw_menu: the frame set-up and background, the three passes and the frame end.
#include "ui/menu/menu_draw.h"

#include <algorithm>
#include <cstring>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "display/screenshot.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_player.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/thread.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/menu/menu_input.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_stack.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "view/cursor.h"

namespace {

// A frame that enters a follow-up menu starts over for it; a chain of menus whose scripts end at
// once stops after as many starts as the stack has entries.
constexpr int kFrameStarts = kMenuStackSize;

void fill_screen(uint16_t colour) {
  // Fills only up to the clip edges that pixel_pass set from the locked surface, so
  // set_render_target must have run first.
  for (int32_t y = 0; y < renderTarget.clipBottom; ++y) {
    uint16_t* row = render_pixel(0, y);
    for (int32_t x = 0; x < renderTarget.clipRight; ++x) row[x] = colour;
  }
}

uint16_t mid_grey() {
  // White has all 16 bits set in the 5-6-5 format and 15 in 5-5-5. The mask is applied before the
  // shift so that no channel's low bit moves into the one below.
  const uint16_t white = pixelFormat565 ? 0xFFFF : 0x7FFF;
  return static_cast<uint16_t>((white & channelMasks[CM_HALF]) >> 1);
}

void draw_background(const Menu* menu) {
  if (menu->backgroundCount <= 0) return;
  // A single background numbered 0 stands for no picture: a grey ground with the menu mesh, if one
  // is loaded, and a menu that counts as animated.
  if (menu->backgroundCount == 1 && menu->backgrounds[0] == 0) {
    fill_screen(mid_grey());
    if (menuMesh) draw_menu_mesh();
    plat::flags_set(runFlags, RF_MENU_ANIMATED);
    return;
  }
  const int32_t count = std::min(menu->backgroundCount, kMenuBackgrounds);
  // With several backgrounds a new one is drawn by lot on every call: of 3, a random 7 gives
  // number 1. A single background uses up no random number.
  const int32_t n = count == 1 ? 0 : plat::rand() % count;
  const RleSprite* picture = menu_picture(static_cast<int32_t>(menu->backgrounds[n]));
  if (!picture) return;
  // A picture smaller than the screen in either direction would leave old pixels beside it, so the
  // screen is blackened first.
  if (sprite_width(*picture) < screenWidth || sprite_height(*picture) < screenHeight) fill_screen(0);
  draw_menu_picture(picture, 0, 0);
}

// The pixel pass; false when the frame is to start over for a new current menu.
bool pixel_pass(const Menu* menu) {
  plat::dd::LockInfo lock;
  // Without a lock the pixel work is skipped, yet true is returned: false is reserved for a change
  // of menu and would start the frame over.
  if (!dxDispDev || dxDispDev->lockBack(&lock) != 0) return true;
  set_render_target(lock.pixels, lock.pitch, std::min(screenWidth, lock.width), std::min(screenHeight, lock.height));
  draw_background(menu);
  const bool whole = draw_menu_pictures(menu);
  // The surface is unlocked on both outcomes, and before text_pass, because DirectDraw gives out
  // no device context for a locked surface.
  dxDispDev->unlockBack();
  return whole;
}

void text_pass(const Menu* menu) {
  plat::gdi::HDC dc = nullptr;
  if (!dxDispDev || dxDispDev->getSurfaceDC(dxDispDev->getBackBuffer(), &dc) != 0 || !dc) return;
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  draw_menu_texts(menu, dc);
  dxDispDev->releaseSurfaceDC(dxDispDev->getBackBuffer(), dc);
}

void glass_pass(const Menu* menu) {
  using namespace plat::d3d;
  bool any = false;
  MenuWalk walk(menu);
  // A first walk looks for a glass element, so a menu without one opens no 3D scene and leaves the
  // device states untouched.
  for (MenuElement* e = walk.next(); e && !any; e = walk.next()) any = menu_record<MenuGlass>(e, MENU_GLASS) != nullptr;
  Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  if (!any || !device || device->BeginScene() != 0) return;
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  // With the depth test off the panes cover what is already drawn, in the order of the walk.
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetLightState(D3DLIGHTSTATE_COLORMODEL, D3DCOLOR_MONO);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
  // The flag is raised only after BeginScene succeeded and cleared after EndScene, so it brackets
  // the scene.
  plat::flags_set(runFlags, RF_3D_PASS);
  MenuWalk glasses(menu);
  for (MenuElement* e = glasses.next(); e; e = glasses.next())
    if (const MenuGlass* g = menu_record<MenuGlass>(e, MENU_GLASS)) draw_glass_quad(device, g);
  device->EndScene();
  plat::flags_clear(runFlags, RF_3D_PASS);
}

void frame_end() {
  // The cursor goes into the back buffer last and before presenting, so it lies over all three
  // passes; while animation items exist it is not drawn here.
  if (animItemCount == 0) draw_cursor(CURSOR_INTO_BACK);
  present_frame();
  capture_requested_front();
  // The animated flag decides whether timer events go on; draw_menu clears it at each start, so it
  // must be set again during the frame to keep them coming.
  if (plat::flags_test(runFlags, RF_MENU_ANIMATED))
    plat::flags_set(runFlags, RF_TIMER_EVENTS);
  else
    plat::flags_clear(runFlags, RF_TIMER_EVENTS);
  ++menuFrameCount;
}

}  // namespace

bool step_anim_script() {
  if (animItemCount <= 0) return false;
  const bool ended = run_anim_script();
  // When the script ends during a campaign, the turn is marked pending before the event is stored,
  // so whoever handles the event finds it set.
  if (ended && campaign.IsActive()) {
    campaignTurnPending = 1;
    inputEvent.store(IE_MOUSE);
  }
  if (!ended) plat::flags_set(runFlags, RF_MENU_ANIMATED);
  return ended;
}

void draw_menu(int index) {
  for (int start = 0; start < kFrameStarts; ++start) {
    // Checked at every start, since a menu entered during the pixel pass can change the mode or
    // leave menu_top with no valid index.
    if (gameMode.load() != GM_MENUS || index < 0 || index >= menuCount) return;
    const Menu* menu = &menus[index];
    if (menu->elementCount <= 0 || !menu->elements.value()) return;
    if (animItemCount != 0 && dxDispDev) dxDispDev->clearZBuffer();
    plat::flags_clear(runFlags, RF_MENU_ANIMATED);
    if (!pixel_pass(menu)) {
      // The unfinished picture is not presented; the loop begins again with the menu now on top.
      // If all starts are used up, the function returns without showing a frame.
      index = menu_top();
      continue;
    }
    text_pass(menu);
    glass_pass(menu);
    frame_end();
    return;
  }
}

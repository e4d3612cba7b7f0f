// draw_cursor alone lives here: the view's tests put a recording form of it in its place, so
// nothing else may be defined in this file.
#include "view/cursor.h"

#include <algorithm>

#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "platform/window/input.h"
#include "render/blit/sprite_draw_table.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "render/primitives/render_target.h"
#include "view/battle_frame.h"
#include "view/cursor_block.h"
#include "view/cursor_choice.h"
#include "view/level_inputs.h"
#include "view/regiment_preview.h"
#include "view/view_inputs.h"

namespace {

constexpr int32_t kMenuFallbackCursor = 1;
constexpr uint32_t kOutlineLevel = 15;

struct Origin {
  int32_t x, y;
};

// The client area's screen position; (0, 0) in full screen.
Origin client_origin() { return fullScreen != 0 ? Origin{0, 0} : Origin{clientOriginX, clientOriginY}; }

// The game mouse from the system cursor, as the frame reads it.
void read_battle_mouse() {
  RelaxedWord* mouse = displayHooks.gameMouse;
  read_game_mouse(mouse, displayHooks.viewScroll);
  if (leftButtonHeld.load() == 0) {
    displayHooks.dragAnchor[0] = mouse[0];
    displayHooks.dragAnchor[1] = mouse[1];
  }
  set_view_pointer(mouse, displayHooks.viewScroll);
}

// The cursor of the menus, side screens and dialogs, and its member number.
const RleSprite* menu_cursor(int32_t* graphic) {
  const int32_t gm = gameMode.load();
  if (menuLib != nullptr && (gm == GM_MENUS || gm == GM_SIDE_SCREENS || gm == 4)) {
    *graphic = menuCursorGraphic.load();
    return lib_sprite(menuLib, *graphic);
  }
  *graphic = CUR_ARROW;
  if (gm == GM_DEPLOYMENT) return lib_sprite(artLib, CUR_ARROW);
  if (menuLib != nullptr) {
    *graphic = kMenuFallbackCursor;
    return lib_sprite(menuLib, kMenuFallbackCursor);
  }
  return lib_sprite(artLib, CUR_ARROW);
}

void draw_outline(int32_t x, int32_t y, const RleSprite* s) {
  const uint32_t tint = preview_red() | (kOutlineLevel << 16);
  draw_sprite_tinted(x + 1, y, s, tint);
  draw_sprite_tinted(x - 1, y, s, tint);
  draw_sprite_tinted(x, y + 1, s, tint);
  draw_sprite_tinted(x, y - 1, s, tint);
}

void draw_sprite_at(int32_t x, int32_t y, const RleSprite* s, bool valid) {
  if (!valid) draw_outline(x, y, s);
  sprite_drawer(SDT_ROW_DEFAULT, *s)(x, y, s, spriteParam);
}

// The locked front buffer as the target. The front buffer is the whole visible screen: in a window
// the game's rectangle on it starts at the client area's screen position, so the clip moves there
// and the positions drawn at are screen positions.
void aim_at_front(const plat::dd::LockInfo& lock) {
  save_render_target();
  const Origin o = client_origin();
  const int32_t right = lock.width > 0 ? std::min(o.x + screenWidth, lock.width) : o.x + screenWidth;
  const int32_t bottom = lock.height > 0 ? std::min(o.y + screenHeight, lock.height) : o.y + screenHeight;
  set_render_target_clip(lock.pixels, lock.pitch, bottom, o.x, o.y, right, bottom);
}

bool lock_front(plat::dd::LockInfo* lock) { return dxDispDev != nullptr && dxDispDev->lockFront(lock) == 0; }

// Mode 10: the saved block back onto the visible screen.
void remove_cursor() {
  plat::dd::LockInfo lock;
  if (!lock_front(&lock)) return;
  aim_at_front(lock);
  restore_cursor_background(cursorBlockX, cursorBlockY, cursor_block());
  dxDispDev->unlockFront();
  restore_render_target();
}

// What one draw works with: the sprite, where it goes and where its block lies.
struct Placement {
  const RleSprite* sprite;
  bool valid;
  int32_t px, py;  // the point handed to the drawer
  int32_t bx, by;  // the block's top-left pixel
};

// Modes 0 and 3: the old block back, the new one saved, the cursor drawn, on the visible screen.
void move_on_front(const Placement& p) {
  plat::dd::LockInfo lock;
  if (!lock_front(&lock)) return;
  aim_at_front(lock);
  uint16_t* block = cursor_block();
  restore_cursor_background(cursorBlockX, cursorBlockY, block);
  save_cursor_background(p.bx, p.by, block);
  cursorBlockX = p.bx;
  cursorBlockY = p.by;
  draw_sprite_at(p.px, p.py, p.sprite, p.valid);
  restore_render_target();
  dxDispDev->unlockFront();
}

// Mode 0's end: the frame's target as the frame set it up.
void reset_frame_target(uint8_t* pixels, int32_t pitch) {
  if (renderOptions.load() & RO_FRAME_BUFFER) {
    pixels = frameBuffer;
    pitch = offscreenPitch;
  }
  const int32_t bottom =
      plat::flags_test(runFlags, RF_COMMAND_BAR_BAND) ? screenHeight - kCommandBarRows : screenHeight;
  set_render_target_clip(pixels, pitch, screenHeight, 0, 0, screenWidth, bottom);
}

// Mode 1: into the frame, down to the screen's bottom row.
void draw_into_frame(const Placement& p) {
  end_3d_pass();
  const int32_t bottom = renderTarget.clipBottom;
  renderTarget.clipBottom = screenHeight;
  save_cursor_background(p.bx, p.by, cursor_block());
  const Origin o = client_origin();
  cursorBlockX = p.bx + o.x;
  cursorBlockY = p.by + o.y;
  draw_sprite_at(p.px, p.py, p.sprite, p.valid);
  renderTarget.clipBottom = bottom;
}

// Mode 2: into the back buffer, no outline.
void draw_into_back(const Placement& p) {
  plat::dd::LockInfo lock;
  if (dxDispDev == nullptr || dxDispDev->lockBack(&lock) != 0) return;
  save_render_target();
  set_render_target_clip(lock.pixels, lock.pitch, lock.height, 0, 0, lock.width, lock.height);
  save_cursor_background(p.bx, p.by, cursor_block());
  const Origin o = client_origin();
  cursorBlockX = p.bx + o.x;
  cursorBlockY = p.by + o.y;
  draw_sprite_at(p.px, p.py, p.sprite, true);
  restore_render_target();
  dxDispDev->unlockBack();
}

}  // namespace

void draw_cursor(int32_t mode) {
  if (mode == CURSOR_REMOVE) {
    remove_cursor();
    return;
  }
  const bool battle = mode == CURSOR_MOVE_BATTLE || mode == CURSOR_INTO_FRAME;
  const bool inBattle = gameMode.load() == GM_BATTLE;
  if (battle && !inBattle) return;
  const int32_t keptX = spriteX, keptY = spriteY;

  Placement p{nullptr, true, 0, 0, 0, 0};
  int32_t graphic = CUR_ARROW;
  if (battle) {
    const int32_t aim = cursor_aim_figure();
    read_battle_mouse();
    const BattleCursor c = choose_battle_cursor(displayHooks.viewMouse[0], displayHooks.viewMouse[1], aim);
    graphic = c.graphic;
    p.valid = c.valid;
    p.sprite = lib_sprite(artLib, graphic);
  } else {
    displayHooks.viewMouse[0] = menuCursorX.load();
    displayHooks.viewMouse[1] = menuCursorY.load();
    p.sprite = menu_cursor(&graphic);
  }
  const int32_t cursorX = displayHooks.viewMouse[0];
  const int32_t cursorY = displayHooks.viewMouse[1];

  const bool onFront = mode == CURSOR_MOVE_BATTLE || mode == CURSOR_MOVE_MENU;
  if (onFront && cursorX == lastCursorX && cursorY == lastCursorY) {
    plat::flags_clear(uiFlags, UF_CURSOR_REDRAW);
    spriteX = keptX, spriteY = keptY;
    return;
  }
  if (p.sprite == nullptr) return;

  const RleSprite& s = *p.sprite;
  const int32_t w = sprite_width(s), h = sprite_height(s);
  p.px = cursorX + sprite_hot_x(s);
  p.py = cursorY + sprite_hot_y(s);
  if (inBattle && graphic != CUR_ARROW) {
    p.px -= w / 2;
    p.py -= h / 2;
  }
  if (onFront) {
    const Origin o = client_origin();
    p.px += o.x;
    p.py += o.y;
  }
  p.bx = p.px + w / 2 - kCursorBlockSize / 2;
  p.by = p.py + h / 2 - kCursorBlockSize / 2;

  switch (mode) {
    case CURSOR_INTO_FRAME: draw_into_frame(p); break;
    case CURSOR_INTO_BACK: draw_into_back(p); break;
    case CURSOR_MOVE_BATTLE: {
      uint8_t* framePixels = renderTarget.renderPixels;
      const int32_t framePitch = renderTarget.pitch;
      move_on_front(p);
      reset_frame_target(framePixels, framePitch);
      break;
    }
    case CURSOR_MOVE_MENU: move_on_front(p); break;
    default: break;
  }
  lastCursorX = cursorX;
  lastCursorY = cursorY;
  plat::flags_clear(uiFlags, UF_CURSOR_REDRAW);
  spriteX = keptX, spriteY = keptY;
}

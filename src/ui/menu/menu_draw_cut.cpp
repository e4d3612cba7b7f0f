// The map cut-out of the menus: the campaign map picture (or the element's tiled picture with its
// animated layers) seen through the element's rectangle, the campaign's map marks, the running
// animation script and the overlay picture.
#include <algorithm>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "core/game_clock.h"
#include "platform/sys/thread.h"
#include "render/primitives/render_target.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_input.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_state.h"

namespace {

// Narrows the shared render target's clip to the element and paints from back to front: map,
// marks, then one step of the animation script. Afterwards it sets the target up again so that the
// overlay picture is not confined to the element. The scroll offset is settled and clamped before
// anything is drawn, and map and marks subtract the same offset, which keeps them aligned.
constexpr int32_t kScrollTargetLeft = 200, kScrollTargetTop = 150;
// Indexes into MenuCut::pictureHead.
enum : int { HEAD_WIDTH, HEAD_HEIGHT, HEAD_COLUMNS, HEAD_ROWS, HEAD_TILE_WIDTH, HEAD_TILE_HEIGHT };

// Goes backwards from screen pixels to picture pixels: with rect.x = 100 and scrollX = 50, screen
// column 120 shows picture column 70. Pixels that fall outside the picture keep what was there.
void copy_map_picture(const MenuCut* c, const uint16_t* picture, int32_t w, int32_t h) {
  for (int32_t y = renderTarget.clipTop; y < renderTarget.clipBottom; ++y) {
    const int32_t row = y - c->rect.y + c->scrollY;
    if (row < 0 || row >= h) continue;
    for (int32_t x = renderTarget.clipLeft; x < renderTarget.clipRight; ++x) {
      const int32_t col = x - c->rect.x + c->scrollX;
      if (col >= 0 && col < w) *render_pixel(x, y) = picture[static_cast<int64_t>(row) * w + col];
    }
  }
}

void draw_tiles(const MenuCut* c) {
  const int32_t tw = c->pictureHead[HEAD_TILE_WIDTH], th = c->pictureHead[HEAD_TILE_HEIGHT];
  const int32_t columns = c->pictureHead[HEAD_COLUMNS];
  const int32_t* base = c->tiles[0].get<const int32_t>();
  if (tw <= 0 || th <= 0 || columns <= 0 || !base) return;
  // The three animated layers take turns, one a game step; a zero in a layer leaves just the base
  // tile showing.
  const int32_t* animated = c->tiles[1 + gameClock.GetStepCount() % 3].get<const int32_t>();
  const int32_t firstCol = c->scrollX / tw, firstRow = c->scrollY / th;
  int32_t row = firstRow;
  // Starts at the partly hidden tile: with tiles 64 wide and scrollX = 150, the first column is 2
  // and begins 22 pixels left of the rectangle, where the clip cuts it off.
  for (int32_t y = c->rect.y - c->scrollY % th; y < c->rect.y + c->rect.h; y += th, ++row) {
    int32_t col = firstCol;
    for (int32_t x = c->rect.x - c->scrollX % tw; x < c->rect.x + c->rect.w && col < columns; x += tw, ++col) {
      const int64_t i = static_cast<int64_t>(row) * columns + col;
      // Rows have no bound of their own in the loop, so this test stops those below the last tile
      // row.
      if (i < 0 || i >= c->tileCount) continue;
      draw_menu_picture(menu_entry(base[i]), x, y);
      if (animated && animated[i]) draw_menu_picture(menu_entry(animated[i]), x, y);
    }
  }
}

void draw_map_marks(const MenuCut* c) {
  const RleSprite* picture = nullptr;
  int32_t entry = -1;
  for (const MapMark& m : campaign.mapPath) {
    if (m.entry != entry) {
      entry = m.entry;
      picture = menu_entry(entry);
    }
    draw_menu_picture(picture, c->rect.x - c->scrollX + m.x, c->rect.y - c->scrollY + m.y, true);
  }
}

}  // namespace

void draw_cut(MenuCut* c) {
  // Puts the target point 200 right of and 150 below the rectangle's corner: target x = 500 gives
  // scrollX = 300, before clamping. Resetting X uses the request up, so later scrolling is not
  // overridden.
  if (mapScrollTargetX > 0) {
    c->scrollX = mapScrollTargetX - kScrollTargetLeft;
    c->scrollY = mapScrollTargetY - kScrollTargetTop;
    mapScrollTargetX = -1;
  }
  plat::flags_set(runFlags, RF_MENU_ANIMATED);
  // Taken before the clip is narrowed, because clipRight is overwritten below and the target is
  // set up again from this value.
  const int32_t screenRight = std::min(screenWidth, renderTarget.clipRight);
  const int32_t screenBottom = std::min(screenHeight, renderTarget.height);
  renderTarget.clipLeft = std::clamp(c->rect.x, 0, screenRight);
  renderTarget.clipTop = std::clamp(c->rect.y, 0, screenBottom);
  // Using the left edge as lower bound makes a rectangle beyond the screen an empty clip instead
  // of a reversed one.
  renderTarget.clipRight = std::clamp(c->rect.x + c->rect.w, renderTarget.clipLeft, screenRight);
  renderTarget.clipBottom = std::clamp(c->rect.y + c->rect.h, renderTarget.clipTop, screenBottom);
  int32_t w = 0, h = 0;
  if (const uint16_t* picture = campaign.GetMapPicture(&w, &h)) {
    clamp_cut_scroll(c, w, h);
    copy_map_picture(c, picture, w, h);
  } else {
    clamp_cut_scroll(c, c->pictureHead[HEAD_WIDTH], c->pictureHead[HEAD_HEIGHT]);
    draw_tiles(c);
  }
  draw_map_marks(c);
  // The result is dropped: a script ending here enters no follow-up menu, unlike in draw_script.
  step_anim_script();
  set_render_target(renderTarget.renderPixels, renderTarget.pitch, std::min(screenWidth, screenRight), screenBottom);
  if (c->overlay[0]) draw_menu_picture(menu_entry(c->overlay[0]), c->overlay[1], c->overlay[2]);
}

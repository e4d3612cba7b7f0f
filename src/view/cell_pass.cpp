/*
 * Visits the map cells around the view in drawing order, puts the ground tile of each one on the
 * screen into the current target and hands the cell on to collect_cell. run_cell_pass steps screen
 * position and cell number together, draw_ground_tile picks the frame, and draw_ground_sprite
 * chooses between the whole screen and the redraw strips. Either way the sprite ends in
 * draw_clipped, which borrows the clip rectangle of the shared renderTarget for one call.
 * redrawBands is only read here, so it must be set before the walk starts.
 */
#include "view/cell_pass.h"

#include "base/screen_mode.h"
#include "battle/troops/map_tables.h"
#include "data/map_graphics.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/ground_redraw.h"

namespace {

constexpr int32_t kColPitch = 42, kRowPitch = 34, kOddShift = 21;
constexpr int32_t kTileRise = 42;  // a tile's top-left corner lies this far above its anchor

struct Clip {
  int32_t left, top, right, bottom;
};

// The clip travels through renderTarget, as the drawer's call has no argument for it, and is put
// back so that the caller's clip survives. The new rectangle replaces the old one without being
// intersected with it, so callers must keep it inside the target.
void draw_clipped(int drawRow, const RleSprite* sprite, int32_t x, int32_t y, const Clip& clip) {
  RenderTarget& t = renderTarget;
  const Clip saved{t.clipLeft, t.clipTop, t.clipRight, t.clipBottom};
  t.clipLeft = clip.left, t.clipTop = clip.top, t.clipRight = clip.right, t.clipBottom = clip.bottom;
  sprite_drawer(drawRow, *sprite)(x, y, sprite, spriteParam);
  t.clipLeft = saved.left, t.clipTop = saved.top, t.clipRight = saved.right, t.clipBottom = saved.bottom;
}

// A tile element's start phase read as a signed word: not negative, the animation's phase offset;
// negative, either kStillPhase in bits 0..11 (frame 0) or the complement of the effect slot that
// animates the tile.
constexpr int32_t kStillPhase = 0xFFF;

// Phase 5 with frameStep 9 and 4 frames gives frame 14 % 4 = 2. Phase 0xFFFB is -5, whose low 12
// bits are not all set, so slot ~(-5) = 4 supplies the counter. The remainder needs a frameCount
// above 0; draw_ground_tile calls this for 2 or more.
int animated_frame(const TileElement& g, int32_t col, int32_t row) {
  const int32_t phase = static_cast<int16_t>(g.startPhase.get());
  if (phase >= 0) return (phase + frameStep) % g.frameCount;
  if ((phase & kStillPhase) == kStillPhase) return 0;
  const int32_t slot = ~phase;
  const int32_t counter = slot != 0 ? cell_animation_frame(slot, col, row) : -1;
  return counter >= 0 ? counter % g.frameCount : 0;
}

// Draws the cell's ground tile; true when the tile is animated.
bool draw_ground_tile(const MapCell& cell, int32_t col, int32_t row, int32_t x, int32_t y, bool inBand) {
  const TileElement* g = tile_element(cell.graphic & 0x7FFF);
  if (g == nullptr) return false;
  if (g->frameCount >= 2) {
    if (const RleSprite* s = tile_element_frame(*g, animated_frame(*g, col, row)))
      draw_ground_sprite(s, x, y - kTileRise, true);
    // True even when the frame's sprite is missing: the result describes the tile, not whether
    // something was drawn.
    return true;
  }
  if (g->frameCount == 1 && inBand) {
    if (const RleSprite* s = tile_element_frame(*g, 0)) draw_ground_sprite(s, x, y - kTileRise, false);
  }
  return false;
}

}  // namespace

void draw_in_strips(int drawRow, const RleSprite* sprite, int32_t x, int32_t y) {
  if (sprite == nullptr) return;
  const RedrawBands& b = redrawBands;
  const int32_t left = x - sprite_hot_x(*sprite), top = y - sprite_hot_y(*sprite);
  const int32_t right = left + sprite_width(*sprite), bottom = top + sprite_height(*sprite);
  // The two strips cross, so a sprite over the crossing is drawn by both calls. Edges are
  // half-open: with b.left at 100, a sprite whose right is 100 ends in column 99 and is left out.
  if (b.left != b.right && left < b.right && right > b.left)
    draw_clipped(drawRow, sprite, x, y, {b.left, 0, b.right, screenHeight});
  if (b.top != b.bottom && top < b.bottom && bottom > b.top)
    draw_clipped(drawRow, sprite, x, y, {0, b.top, screenWidth, b.bottom});
}

void draw_ground_sprite(const RleSprite* sprite, int32_t left, int32_t top, bool everywhere) {
  if (sprite == nullptr) return;
  // The drawer subtracts the hot spot; adding it puts the top-left corner at (left, top).
  const int32_t x = left + sprite_hot_x(*sprite), y = top + sprite_hot_y(*sprite);
  if (everywhere)
    draw_clipped(SDT_ROW_DEFAULT, sprite, x, y, {0, 0, screenWidth, screenHeight});
  else
    draw_in_strips(SDT_ROW_DEFAULT, sprite, x, y);
}

// Must agree with the x that run_cell_pass reaches by stepping, so 306 here and 236 below change
// together with the walk's margins.
int32_t cell_anchor_x(int32_t col, int32_t row, int32_t scrollX) {
  return kColPitch * col - kOddShift * (row % 2 != 0 ? 1 : 0) + 306 - scrollX;
}

int32_t cell_anchor_y(int32_t row, int32_t scrollY) { return kRowPitch * row + 236 - scrollY; }

void run_cell_pass(int32_t scrollX, int32_t scrollY, int32_t viewWidth, int32_t viewHeight) {
  frameViewWidth = viewWidth;
  frameViewHeight = viewHeight;
  const int32_t x0 = -(scrollX % kColPitch) - 2;
  int32_t row = scrollY / kRowPitch - 10;
  for (int32_t y = -(scrollY % kRowPitch) - 104; y < viewHeight + 350; y += kRowPitch, ++row) {
    if (row < 0 || row >= mapHeight) continue;
    const int32_t shift = row % 2 != 0 ? kOddShift : 0;
    // n counts the pitches from the row's left start to its rightmost cell, and col uses the same
    // n to stay in step with x. For scrollX 100, viewWidth 800 and an even row, x0 is -18, n is
    // 972 / 42 + 4 = 27, col is 2 + 27 - 10 = 19 and x is -130 + 1134 = 1004, which is also
    // cell_anchor_x(19, row, 100).
    const int32_t n = (viewWidth + kColPitch - (x0 - shift - 112)) / kColPitch + 4;
    int32_t col = scrollX / kColPitch + n - 10;
    for (int32_t x = x0 - shift - 112 + kColPitch * n; x >= -420; x -= kColPitch, --col) {
      if (col < 0 || col >= mapWidth) continue;
      const bool inBand = redrawBands.in_band(x, y);
      const bool onScreen = y > -34 && y < viewHeight + 42 && x > -42 && x < viewWidth + 42;
      bool animated = false;
      // The tile comes before collect_cell, which may draw flat ground pictures over it. Cells off
      // the screen are still collected, with animated false.
      if (onScreen) animated = draw_ground_tile(mapCells[row * mapWidth + col], col, row, x, y, inBand);
      collect_cell(col, row, x, y, inBand, animated);
    }
  }
}

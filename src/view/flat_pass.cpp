// draw_flat_pass: the rows of flatSpriteQueue that the ground cache does not hold, in the order the
// cell pass collected them, drawn into the frame after the ground copy; then the queue is emptied.
//  - 2, animated flat objects and building parts (rows of 2 or more frames; the frame rule of
//    object_frame, gates showing frame p1);
//  - 10, dead bodies, while settingsFlags bit 1 is set: a body with p1 up to 15 fades through row D
//    at level 15 - p1 (1..15) unless runFlags RF_VIEW_OPTION is set; a body with p1 up to 5 is
//    taken off the map;
//  - 20 and 22 arrows and bolts in the ground, twice through row B; 23 spears once;
//  - 21 craters (the art archive graphic of the object's graphic id); 33 tracks: a yellow 2 x 2
//    dot (graphic 1, p1 above 7), or the art graphic 18137 + min(p1, 8); 200 an object's first
//    sprite.
// Alone in its file: the view's frame tests record it.
#include <algorithm>

#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/map_objects.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "view/battle_art.h"
#include "view/figure_sprite.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/pass_sprites.h"

namespace {

constexpr uint32_t SF_BODIES_SHOWN = 0x2;  // settingsFlags: dead bodies stay on the ground
constexpr int32_t kFadeStart = 15;         // p1 from which a body fades
constexpr int32_t kBodyGone = 5;           // p1 at which it is taken away
constexpr int32_t kTrackFirst = 18137;
constexpr int32_t kTrackDot = 1;

void draw_animated_flat(int i) {
  const FlatSpriteQueue& q = flatSpriteQueue;
  const LevelObject* row = obj_row(q.image[i]);
  if (row == nullptr || row->frameCount < 2) return;
  draw_pass_sprite(SDT_ROW_DEFAULT, object_frame(q.image[i], pass_object(q.object[i]), frameStep, false), q.x[i],
                   q.y[i], spriteParam);
}

void draw_body(int i) {
  if ((settingsFlags.load() & SF_BODIES_SHOWN) == 0) return;
  const FlatSpriteQueue& q = flatSpriteQueue;
  const MapObject* o = pass_object(q.object[i]);
  if (o == nullptr) return;
  const int32_t p1 = o->params[0];
  if (p1 <= kFadeStart && !plat::flags_test(runFlags, RF_VIEW_OPTION)) {
    const uint32_t level = static_cast<uint32_t>(std::clamp(kFadeStart - p1, 1, 15));
    draw_pass_sprite(SDT_ROW_LEVEL, get_figure_sprite(q.image[i]), q.x[i] + 21, q.y[i] - 35, level);
  }
  if (p1 <= kBodyGone) remove_map_object(kColIsCellIndex, q.cell[i], q.object[i], kRemoveByIndex);
}

void yellow_dot(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x > screenWidth - 3 || y > screenHeight - 3) return;
  const uint16_t yellow = static_cast<uint16_t>(channelMasks[CM_RED] | channelMasks[CM_GREEN]);
  for (int32_t dy = 0; dy < 2; ++dy)
    for (int32_t dx = 0; dx < 2; ++dx)
      if (in_render_clip(x + dx, y + dy)) *render_pixel(x + dx, y + dy) = yellow;
}

void draw_track(int i) {
  const FlatSpriteQueue& q = flatSpriteQueue;
  const MapObject* o = pass_object(q.object[i]);
  if (o == nullptr) return;
  const int32_t p1 = o->params[0];
  if (q.image[i] == kTrackDot) {
    if (p1 > 7) yellow_dot(q.x[i] + 23, q.y[i] - 20);
  } else if (p1 != 0) {
    const int32_t x = q.x[i] + (q.row[i] % 2 != 0 ? 21 : 42);
    draw_pass_sprite(SDT_ROW_DEFAULT, art_sprite(kTrackFirst + std::min(p1, 8)), x, q.y[i] + 20, spriteParam);
  }
}

void draw_flat_entry(int i) {
  const FlatSpriteQueue& q = flatSpriteQueue;
  switch (q.kind[i]) {
    case 2: draw_animated_flat(i); break;
    case 10: draw_body(i); break;
    case 20:
    case 22:
      draw_pass_sprite(SDT_ROW_SHADOWLESS, effect_sprite(q.image[i]), q.x[i], q.y[i], spriteParam);
      draw_pass_sprite(SDT_ROW_SHADOWLESS, effect_sprite(q.image[i]), q.x[i], q.y[i], spriteParam);
      break;
    case 23: draw_pass_sprite(SDT_ROW_SHADOWLESS, effect_sprite(q.image[i]), q.x[i], q.y[i], spriteParam); break;
    case 21: draw_pass_sprite(SDT_ROW_DEFAULT, art_sprite(q.image[i]), q.x[i], q.y[i], spriteParam); break;
    case 33: draw_track(i); break;
    case 200: draw_pass_sprite(SDT_ROW_DEFAULT, obj_frame(q.image[i], 0), q.x[i], q.y[i], spriteParam); break;
    default: break;
  }
}

}  // namespace

void draw_flat_pass() {
  for (int i = 0; i < flatSpriteQueue.count; ++i) draw_flat_entry(i);
  flatSpriteQueue.count = 0;
}

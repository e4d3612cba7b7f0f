// draw_late_passes and the entries of both passes but the effect objects. Nothing else lives
// here: the view's frame tests put a recording form of draw_late_passes in its place.
#include "view/late_pass.h"

#include <algorithm>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "data/map_graphics.h"
#include "display/frame_present.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "view/battle_art.h"
#include "view/figure_sprite.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/late_pass_calls.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"
#include "view/object_phase.h"
#include "view/pass_sprites.h"

namespace {

constexpr int16_t kCountdownKind = 3, kDeadFigureKind = 11, kEffectKind = 12, kTintedGroundKind = 88;
constexpr int16_t kBattlementKind = 4, kBattlementPartKind = 29;
constexpr uint8_t kFaded = 0x40;
constexpr int32_t kFadedLevel = 12;
// The level sits above the 16 colour bits: 8 << 16.
constexpr uint32_t kHalfTint = 0x80000;  // draw_sprite_tinted level 8
constexpr uint8_t kLastCount = 127;      // a countdown at or past this after its step has run out

// Drawing also advances the countdown, so each visit to the entry costs one count. A count of 12
// shows sprite 0, 3 shows sprite 6 and 0 shows sprite 9.
void countdown_mark(int32_t entry) {
  MapObject* o = pass_object(drawList.object[entry]);
  if (o == nullptr) return;
  const uint8_t before = o->params[0];
  const int32_t k = std::min<int32_t>(before, 9);
  pass_sprite_now(SDT_ROW_DEFAULT, effect_sprite(9 - k), drawList.x[entry], drawList.y[entry] - 100, spriteParam);
  const uint8_t after = static_cast<uint8_t>(before - 1);
  o->params[0] = after;
  // A count of 0 wraps to 255 and is removed. The byte is unsigned, so a start value of 128 or
  // more is removed at its first step as well, while 127 steps to 126 and stays.
  if (before == 0 || after >= kLastCount)
    call_remove_map_object(drawListCol[entry], drawListRow[entry], drawList.object[entry]);
}

void health_bar(const Figure& f, const Troop& t, const RleSprite& s, int32_t x, int32_t y) {
  if (!plat::flags_test(renderOptions, RO_OPTION_BIT2) || t.troopClass == kOutsiderClass) return;
  const bool big = (t.fullStrength == 1 && sprite_width(s) > 100) || sprite_height(s) > 150;
  const int32_t bar = health_bar_index(f.hp.get(), t.hitPoints.get(), big);
  if (bar >= 0) pass_sprite_now(SDT_ROW_DEFAULT, effect_sprite(bar), x, y + 10, spriteParam);
}

// A missing figure leaves t null, so the one test of s and t covers all three lookups before they
// are dereferenced.
void first_figure(int32_t entry) {
  const RleSprite* s = drawListSprite[entry];
  const Figure* f = figure_at(drawList.graphic[entry]);
  const Troop* t = f != nullptr ? troop_at(f->troop.get()) : nullptr;
  if (s == nullptr || t == nullptr) return;
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  // Drawn before the body, so the figure's own pixels cover the bar where they overlap.
  health_bar(*f, *t, *s, x, y);
  if ((f->figureFlags & kFaded) != 0)
    pass_sprite_now(SDT_ROW_LEVEL, s, x, y, kFadedLevel);
  else
    pass_sprite_now(SDT_ROW_DEFAULT, s, x, y, spriteParam, true);
}

void tinted_ground(int32_t entry) {
  const int32_t graphic = drawList.graphic[entry];
  const TileElement* g = tile_element(graphic);
  if (g == nullptr) return;
  // The test for fewer than two frames also keeps a frame count of 0 out of the modulo.
  const RleSprite* s = tile_element_frame(*g, g->frameCount < 2 ? 0 : frameStep % g->frameCount);
  if (s == nullptr) return;
  // The tinted draw does not go through pass_sprite_now, so an open 3D pass is ended here first.
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
  // The low 16 bits carry the blue mask and the bits above them the level: a mask of 0x001F gives
  // 0x8001F.
  call_sprite_tinted(drawList.x[entry], drawList.y[entry], s, (channelMasks[CM_BLUE] & 0xFFFF) | kHalfTint);
}

void first_pass_entry(int32_t entry) {
  switch (drawList.kind[entry]) {
    case kCountdownKind: countdown_mark(entry); break;
    case kDeadFigureKind:
      // The offset (21, -35) must equal the one in second_pass_entry, or the body drawn there
      // would not lie over this layer.
      pass_sprite_now(SDT_ROW_SHADOW_LAYER, drawListSprite[entry], drawList.x[entry] + 21, drawList.y[entry] - 35,
                      spriteParam);
      break;
    case DL_FIGURE: first_figure(entry); break;
    case kTintedGroundKind: tinted_ground(entry); break;
    default: break;
  }
}

// An outsider's figure: its upper half again, clipped at its middle row.
void upper_half(const RleSprite& s, int32_t x, int32_t y) {
  // The screen row of the sprite's middle: y 300, hot y 80 and height 100 give 270, so only rows
  // above 270 are drawn. An edge outside 1..screenHeight draws nothing.
  const int32_t edge = y - sprite_hot_y(s) + sprite_height(s) / 2;
  if (edge < 1 || edge > screenHeight) return;
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
  const int32_t bottom = renderTarget.clipBottom;
  // The clip is shared by whatever draws next, so it must be put back after the call; a return in
  // between would leave later sprites cut off at this row.
  renderTarget.clipBottom = edge;
  call_sprite(SDT_ROW_SHADOWLESS, &s, x, y, spriteParam, false);
  renderTarget.clipBottom = bottom;
}

void second_figure(int32_t entry) {
  const RleSprite* s = drawListSprite[entry];
  const int32_t figure = drawList.graphic[entry];
  const Figure* f = figure_at(figure);
  const Troop* t = f != nullptr ? troop_at(f->troop.get()) : nullptr;
  if (s == nullptr || t == nullptr) return;
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  // Comes before dress_figure, so that what is drawn over a body ends up above the repeated half
  // too.
  if (t->troopClass == kOutsiderClass) upper_half(*s, x, y);
  dress_figure(figure, *s, x, y, true);
}

void battlement(int32_t entry) {
  const RleSprite* s =
      object_phase_sprite(drawList.graphic[entry], pass_object(drawList.object[entry]), frameStep, true);
  pass_sprite_now(SDT_ROW_DEFAULT, s, drawList.x[entry], drawList.y[entry], spriteParam, true);
}

void second_pass_entry(int32_t entry) {
  switch (drawList.kind[entry]) {
    case kDeadFigureKind:
      pass_sprite_now(SDT_ROW_SHADOWLESS, drawListSprite[entry], drawList.x[entry] + 21, drawList.y[entry] - 35,
                      spriteParam);
      break;
    case DL_FIGURE: second_figure(entry); break;
    case kBattlementKind:
    case kBattlementPartKind: battlement(entry); break;
    case kEffectKind: late_effect(entry); break;
    default: break;
  }
}

// The drawList position at lateList place i, -1 when it lies outside the list.
int32_t late_entry(int32_t i) {
  // The entry functions index the drawList arrays without a check of their own and rely on this
  // range test.
  const int32_t entry = lateList.entry[i];
  return entry >= 0 && entry < drawList.count ? entry : -1;
}

}  // namespace

// With 100 hit points per figure, 100 down to 91 give level 9 and sprite 0, 45 gives level 4 and
// sprite 5 (15 when big), and 0 gives level 0 and sprite 9. The clamp holds a figure above its
// full hit points at level 9.
int32_t health_bar_index(int32_t hitPoints, int32_t hitPointsPerFigure, bool big) {
  if (hitPointsPerFigure <= 0) return -1;
  const int32_t level = std::clamp((hitPoints * 100 / hitPointsPerFigure - 1) / 10, 0, 9);
  return (big ? 19 : 9) - level;
}

// The first walk must finish before the second starts: in a single walk, a figure later in the
// list would be drawn over the battlements and effects of earlier entries.
void draw_late_passes() {
  const int32_t count = std::min<int32_t>(lateList.count, kLateListCapacity);
  for (int32_t i = 0; i < count; ++i)
    if (const int32_t entry = late_entry(i); entry >= 0) first_pass_entry(entry);
  for (int32_t i = 0; i < count; ++i)
    if (const int32_t entry = late_entry(i); entry >= 0) second_pass_entry(entry);
}

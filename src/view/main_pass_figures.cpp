// Figures of the main pass (kind 127), in this order: flying figures are left to the later passes;
// a figure without a sprite is a model (classes 0xf0, 0xf1) or, with the fog off, only a covered-
// figure record; then the body (faded figures on the level row), the outline of a target or
// selected troop, the flight or reload marker, the model effects, a torch's light, and the
// covered-figure record of a figure on a cell that covers figures.
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "display/frame_present.h"
#include "gfx3d/light_map.h"
#include "gfx3d/matrix_math.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "view/frame_state.h"
#include "view/hooks.h"
#include "view/level_inputs.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"
#include "view/model_effects.h"
#include "view/pass_sprites.h"
#include "view/view_inputs.h"

namespace {

// Two bits, 0x04 and 0x08; either one is enough to keep the figure out of this pass.
constexpr uint8_t kAirborne = 0x0C;
constexpr uint8_t kFaded = 0x40;
constexpr uint8_t kFigureShowsEffects = 0x14;  // figureMarks bits that ask for the model effects alone
constexpr uint16_t kCoversFigures = 0x8000;    // map cell graphic word
constexpr int32_t kFadedLevel = 12;
constexpr int32_t kFlightMarker = 10050, kReloadMarker = 10053;
constexpr uint8_t kTorchAnim = 8;

bool is_model_class(uint8_t c) { return c == 0xF0 || c == 0xF1; }

// The model is tipped a quarter turn about x and turned about z in steps of 1.05 radians, about 60
// degrees. Facings repeat after six: facing 8 gives 8 % 6 = 2, a turn of 2.10.
void figure_as_model(const Figure& f, int32_t x, int32_t y) {
  const plat::d3d::D3DMATRIX world =
      multiply_matrices(rotation_x_matrix(1.57f), rotation_z_matrix(static_cast<float>(f.facing % 6) * 1.05f));
  // The colour belongs to the shared model 7, not to this draw, so it has to be set before the
  // call and stays set afterwards.
  call_set_model_colour(7, 0xFEFFFFFF);
  call_model(x, y, 0.0f, world, 2.0f, 7, 0);
}

bool in_selection(int32_t troop, const Troop& t) {
  if (troop == selectedTroop.load()) return true;
  // The leader is in the upper 16 bits: a link of 0x00050002 belongs to leader 5. Zero means no
  // link and must be ruled out first, or an unlinked troop would match leader 0.
  const int32_t link = t.groupLink.get();
  if (link != 0 && (link >> 16) == selectedGroupLeader.load()) return true;
  return viewHooks.testSelection(troop) > 0;
}

void outline(int32_t troop, const Troop& t, const RleSprite* s, int32_t x, int32_t y) {
  const OutlineColours c = outline_colours();
  // The target colour wins when a troop is both target and selected. A selected troop gets the
  // stronger or the passive colour depending on whether any troop is active.
  if (troop == targetTroop.load()) {
    call_sprite_recoloured(x, y, s, c.target);
  } else if (in_selection(troop, t)) {
    call_sprite_recoloured(x, y, s, activeTroop.load() >= 0 ? c.selected : c.passive);
  }
}

bool has_effect_refs(const Troop& t) {
  for (const le32& ref : t.effectRefs)
    if (ref.get() != 0) return true;
  return false;
}

void cover_record(int32_t entry, int32_t figure) { add_covered_figure(drawListCol[entry], drawListRow[entry], figure); }

}  // namespace

// Flight takes precedence over reload. The flight marker appears over every figure drawn of such a
// troop, the reload marker only over the troop's first member.
void figure_marker(int32_t figure, const Figure& f, const Troop& t, const RleSprite& s, int32_t x, int32_t y) {
  int32_t member = 0;
  if (t.fullStrength > 1 && t.state == B_FLUCHT_2)
    member = kFlightMarker;
  else if (troop_member(t, 0) == figure && f.reload > 1)
    member = kReloadMarker;
  const RleSprite* m = member != 0 ? art_sprite(member) : nullptr;
  if (m == nullptr) return;
  // Taking off the hot spot gives the body's top edge, and half the width its middle. The marker's
  // left edge starts at that middle and its bottom rests on the top edge: with y 200 and hot y 40
  // the edge is 160, so a marker 20 high covers 140 to 160.
  const int32_t topX = x - sprite_hot_x(s) + sprite_width(s) / 2, topY = y - sprite_hot_y(s);
  pass_sprite_now(SDT_ROW_DEFAULT, m, topX + sprite_hot_x(*m), topY + sprite_hot_y(*m) - sprite_height(*m),
                  spriteParam);
}

OutlineColours outline_colours() {
  const uint16_t r = static_cast<uint16_t>(channelMasks[CM_RED]), g = static_cast<uint16_t>(channelMasks[CM_GREEN]),
                 b = static_cast<uint16_t>(channelMasks[CM_BLUE]), half = static_cast<uint16_t>(channelMasks[CM_HALF]);
  // The half mask must clear each channel's lowest bit, or the shift would carry it into the
  // channel below. With 5-6-5 masks and a half mask of 0xF7DE, red 0xF800 becomes 0x7800 and the
  // first colour is 0x07E0 | 0x7800 | 0x000F = 0x7FEF.
  auto halfOf = [half](uint16_t c) { return static_cast<uint16_t>((c & half) >> 1); };
  return {static_cast<uint16_t>(g | halfOf(r) | halfOf(b)), static_cast<uint16_t>(r | halfOf(g)),
          static_cast<uint16_t>(b | halfOf(r) | halfOf(g))};
}

// Draws what goes over a body already on the screen. The result tells the caller whether to go on
// with the figure: false without a troop, or when the figure's own marks alone asked for effects,
// which also skips the torch light.
bool dress_figure(int32_t figure, const RleSprite& s, int32_t x, int32_t y, bool closeAfterEffects) {
  const Figure* f = figure_at(figure);
  const int32_t troop = f != nullptr ? f->troop.get() : -1;
  const Troop* t = troop_at(troop);
  if (t == nullptr) return false;
  outline(troop, *t, &s, x, y);
  figure_marker(figure, *f, *t, s, x, y);

  if (has_effect_refs(*t)) {
    draw_model_effects(x, y, troop, figure);
    if (closeAfterEffects && plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
  } else if ((f->figureMarks & kFigureShowsEffects) != 0) {
    draw_model_effects(x, y, troop, figure);
    return false;
  }
  // The light's scale grows with the animation: frame 0 gives 128, frame 3 gives 512.
  if (f->animKind == kTorchAnim && (t->rangedKind == 27 || t->rangedKind == 28))
    call_light_bitmap(64, 64, lightBitmap, (f->animFrame + 1) * 128, x, y);
  return true;
}

void main_figure(int32_t entry) {
  const int32_t figure = drawList.graphic[entry];
  const Figure* f = figure_at(figure);
  const int32_t troop = f != nullptr ? f->troop.get() : -1;
  const Troop* t = troop_at(troop);
  // This one test also covers a missing figure, whose troop is -1, so f may be read after it.
  if (t == nullptr || (f->figureFlags & kAirborne) != 0) return;
  int32_t x = drawList.x[entry], y = drawList.y[entry];
  const RleSprite* s = drawListSprite[entry];
  if (s == nullptr) {
    if (is_model_class(f->classLetter))
      figure_as_model(*f, x, y);
    else if ((fogOfWar.load() & FOG_OFF) != 0)
      cover_record(entry, figure);
    return;
  }
  // Adding such a hot spot cancels it in the draw, leaving the sprite's top 27 pixels above the
  // entry: y 300 with hot y -1010 becomes -737, and -737 + 1010 = 273. The outline and marker use
  // the moved y too.
  if (sprite_hot_y(*s) < -1000) y += sprite_hot_y(*s) - 27;

  if ((f->figureFlags & kFaded) != 0)
    pass_sprite_now(SDT_ROW_LEVEL, s, x, y, kFadedLevel);
  else
    pass_sprite_now(SDT_ROW_DEFAULT, s, x, y, spriteParam, true);
  // Must follow the body, since the outline and effects are painted over it.
  if (!dress_figure(figure, *s, x, y, false)) return;
  const int32_t cell = drawListCell[entry];
  if (mapCells != nullptr && cell >= 0 && cell < mapCellCount && (mapCells[cell].graphic.get() & kCoversFigures) != 0)
    cover_record(entry, figure);
}

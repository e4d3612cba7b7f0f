// draw_debug_labels alone lives here (the view's frame tests put a recording form in its place):
// numbers over the drawList entries while renderOptions bit 0 asks for them. The state and hit
// points of a building's object, the extra value (hit points) of objects whose level object is
// destructible, and a red "O" over each troop's leading figure, on the first texture font.
#include <cstdio>

#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "gfx3d/texture_font.h"
#include "view/battle_frame.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/late_pass_calls.h"
#include "view/level_inputs.h"
#include "view/pass_sprites.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint8_t kBuildingType = 25;
constexpr int kLowestLabelledHeight = 1, kHighestLabelledHeight = 47;

void number_label(int32_t entry, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  call_draw_text(drawList.x[entry], drawList.y[entry], text);
}

// The object's extra value read as unsigned, when the level object of the entry's graphic has a row
// in the destructible table.
void extra_label(int32_t entry, const MapObject& o) {
  const LevelObject* row = obj_row(drawList.graphic[entry]);
  if (row != nullptr && row->destructibleRow.get() >= 0) number_label(entry, static_cast<uint16_t>(o.extra.get()));
}

void object_label(int32_t entry) {
  const MapObject* o = pass_object(drawList.object[entry]);
  if (o == nullptr) return;
  if (o->type == kBuildingType) {
    const Complex* k = complex_at(o->graphicId.get());
    if (k == nullptr || k->heightClass < kLowestLabelledHeight || k->heightClass > kHighestLabelledHeight) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", k->complexState, static_cast<uint16_t>(o->extra.get()));
    call_draw_text(drawList.x[entry], drawList.y[entry], text);
  } else if (o->type == 0) {
    extra_label(entry, *o);
  }
}

void leader_label(int32_t entry) {
  const int32_t figure = drawList.graphic[entry];
  const FigureMotion* m = figure >= 1 && figure < kFigureSlots ? figureMotions[figure] : nullptr;
  if (m == nullptr || m->isLeader == 0) return;
  textFonts[0].SetColour(kRed);
  call_draw_text(drawList.x[entry], drawList.y[entry], "O");
  textFonts[0].SetColour(kWhite);
}

void label(int32_t entry) {
  switch (drawList.kind[entry]) {
    case 0: object_label(entry); break;
    case 4:
    case 28:
    case 29:
      if (const MapObject* o = pass_object(drawList.object[entry])) extra_label(entry, *o);
      break;
    case DL_FIGURE: leader_label(entry); break;
    default: break;
  }
}

}  // namespace

void draw_debug_labels() {
  call_open_3d_pass();
  CTextureFont& font = textFonts[0];
  font.SetBlendMode(1);
  font.SetColour(kWhite);
  font.SetScale(100, 100);
  for (int32_t i = 0; i < drawList.count; ++i) {
    if (plat::flags_test(uiFlags, UF_CURSOR_REDRAW)) draw_cursor(0);
    label(i);
  }
}

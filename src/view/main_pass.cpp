// draw_main_pass: every drawList entry in list order (the count read again before each), with the
// 3D pass opened and the cursor redrawn (while it moved) at the start of each entry, drawn by its
// kind (main_pass_kinds.h).
//
// Roofs (kind 30) are put after what they cover: a roof entry without a sprite that is not the
// last entry swaps places with its partner, the first later entry that is not a roof and whose row
// line (row * 34 + 204 - scroll y) lies below the roof's lower edge (y + offset 5 of its row), else
// the last entry unless that is a roof. The partner's kind, sprite, graphic, object and position
// move to the roof's place and are drawn next; the roof takes the partner's place with the
// partner's sprite, so behind a figure it is drawn at once when the pass reaches it. Cells stay
// with their places. A roof with a sprite, the last entry and a roof without a partner are drawn
// at once.
#include "base/shared_flags.h"
#include "battle/troops/map_tables.h"
#include "display/frame_present.h"
#include "render/blit/sprite_draw_table.h"
#include "view/battle_frame.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"

namespace {

constexpr int16_t kRoofKind = 30;
constexpr int kRoofLowerEdge = 4;  // the fifth offset of a roof's row

int32_t row_line(int32_t entry) { return drawListRow[entry] * 34 + 204 - frameScrollY; }

// The roof's partner, -1 when it has none.
int32_t roof_partner(int32_t roof) {
  const LevelObject* row = obj_row(drawList.graphic[roof]);
  if (row == nullptr) return -1;
  const int32_t edge = drawList.y[roof] + static_cast<int32_t>(row->frames[kRoofLowerEdge].value());
  const int32_t last = drawList.count - 1;
  for (int32_t j = roof + 1; j <= last; ++j)
    if (drawList.kind[j] != kRoofKind && row_line(j) > edge) return j;
  return drawList.kind[last] != kRoofKind ? last : -1;
}

// Moves the roof at `i` later; false when it is to be drawn where it is.
bool move_roof_on(int32_t i) {
  if (drawListSprite[i] != nullptr || i >= drawList.count - 1) return false;
  const int32_t j = roof_partner(i);
  if (j < 0) return false;
  const int16_t graphic = drawList.graphic[i], object = drawList.object[i], x = drawList.x[i], y = drawList.y[i];
  drawList.kind[i] = drawList.kind[j];
  drawList.graphic[i] = drawList.graphic[j];
  drawList.object[i] = drawList.object[j];
  drawList.x[i] = drawList.x[j];
  drawList.y[i] = drawList.y[j];
  drawListSprite[i] = drawListSprite[j];
  drawList.kind[j] = kRoofKind;
  drawList.graphic[j] = graphic;
  drawList.object[j] = object;
  drawList.x[j] = x;
  drawList.y[j] = y;
  return true;
}

void draw_entry(int32_t entry) {
  switch (drawList.kind[entry]) {
    case 0: main_object(entry); break;
    case 7: main_particles(entry); break;
    case 11: main_dead_figure(entry); break;
    case 12: main_effect(entry); break;
    case 18: main_tower(entry); break;
    case 19: main_item(entry); break;
    case 24: main_fire(entry); break;
    case 26: main_wall(entry); break;
    case kRoofKind: main_roof(entry); break;
    case 47: main_vehicle(entry); break;
    case DL_FIGURE: main_figure(entry); break;
    default: break;
  }
}

}  // namespace

bool seen_entry(int32_t entry) {
  const int32_t cell = drawListCell[entry];
  return viewMap != nullptr && cell >= 0 && cell < mapCellCount && viewMap[cell] != 0;
}

void pass_sprite_now(int row, const RleSprite* sprite, int32_t x, int32_t y, uint32_t param, bool secondHalf) {
  if (sprite == nullptr) return;
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
  call_sprite(row, sprite, x, y, param, secondHalf);
}

void centred_sprite(const RleSprite* sprite, int32_t x, int32_t y) {
  if (sprite == nullptr) return;
  pass_sprite_now(SDT_ROW_DEFAULT, sprite, x + sprite_hot_x(*sprite) - sprite_width(*sprite) / 2,
                  y + sprite_hot_y(*sprite) - sprite_height(*sprite) / 2, spriteParam);
}

void draw_main_pass() {
  currentEntry = -1;
  int32_t i = 0;
  while (i < drawList.count) {
    if (!plat::flags_test(runFlags, RF_3D_PASS)) begin_3d_pass();
    if (plat::flags_test(uiFlags, UF_CURSOR_REDRAW)) draw_cursor(0);
    currentEntry = i;
    if (drawList.kind[i] == kRoofKind && move_roof_on(i)) continue;
    draw_entry(i);
    ++i;
  }
  currentEntry = -1;
}

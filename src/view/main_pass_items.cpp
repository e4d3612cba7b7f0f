// Items, fire, walls, roofs and vehicles of the main pass (kinds 19, 24, 26, 30, 47).
//
// A vehicle carrying a troop (first parameter 8 or more, the troop in the object's extra value)
// shows the troop's figures standing still: the first on the vehicle's base point, the others of a
// troop that does not move as a block on the pixel steps around it, and the figures of the troop
// it carries, when that one is alive, on the same steps moved by (-21, 15). The twelve steps repeat
// for figures 12 and beyond (figure k takes step k mod 12).
#include <algorithm>
#include <cstdio>

#include "battle/troops/hex_cell.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_tables.h"
#include "core/text_table.h"
#include "render/blit/sprite_draw_table.h"
#include "view/figure_sprite.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"
#include "view/pass_sprites.h"

char itemHoverText[kItemTextSize];

namespace {

constexpr int32_t kFireFirst = 1398;
constexpr int32_t kFireLast = 39;
constexpr int32_t kRoofTexture = 1023;
constexpr int32_t kWallLow = 18052, kWallHigh = 18051;
constexpr uint8_t kWallType = 26;

int32_t p1_of(const MapObject* o) { return o != nullptr ? o->params[0] : 0; }

int32_t item_member(int32_t graphic) {
  switch (graphic) {
    case 60: return 16259;
    case 46: return 10063;
    case 51: return 12062;
    default: return (graphic & 0x7F) * 12 + 12000 + frameStep % 12;
  }
}

void name_item(int32_t graphic) {
  char key[16];
  std::snprintf(key, sizeof key, "DING%d", (graphic & 0x7F) + 1);
  std::snprintf(itemHoverText, sizeof itemHoverText, "%s", lngTable1.LookupText(key));
  hoverText = itemHoverText;
}

// The figure standing still, centred on (x, y).
void still_figure(int32_t figure, int32_t x, int32_t y) {
  Figure* f = figure_at(figure);
  if (f == nullptr) return;
  f->animKind = 0;
  f->animFrame = 0;
  centred_sprite(get_figure_sprite(figure), x, y);
}

void troop_around(const Troop& t, int32_t first, int32_t x, int32_t y) {
  for (int k = first; k < troop_figure_count(t); ++k) {
    const HexStep& step = hexPixelSteps[k % kHexDirections];
    still_figure(troop_member(t, k), x + step.dx, y + step.dy);
  }
}

}  // namespace

void main_item(int32_t entry) {
  if (!seen_entry(entry)) return;
  const int32_t graphic = drawList.graphic[entry];
  if (drawListCol[entry] == hoverCol && drawListRow[entry] == hoverRow) name_item(graphic);
  centred_sprite(art_sprite(item_member(graphic)), drawList.x[entry], drawList.y[entry]);
}

void main_fire(int32_t entry) {
  const int32_t graphic = drawList.graphic[entry];
  const MapObject* o = pass_object(drawList.object[entry]);
  if (graphic <= 1 || o == nullptr) return;
  const int32_t k = std::clamp(
      static_cast<int32_t>((static_cast<uint32_t>(p1_of(o)) + static_cast<uint32_t>(frameStep)) % 8) + graphic * 8, 0,
      kFireLast);
  int32_t w = 0, h = 0;
  plat::d3d::Texture* t = call_cache_texture(kFireFirst + k, &w, &h);
  if (t == nullptr) return;
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  call_textured_quad(x - w / 2, y - h, x + w / 2, y, t, 1, 0xFFFFFFFF, 0);
}

void main_wall(int32_t entry) {
  const int32_t p1 = p1_of(pass_object(drawList.object[entry]));
  const int32_t x = drawList.x[entry] + 21, y = drawList.y[entry] - 13;
  pass_sprite_now(SDT_ROW_DEFAULT, art_sprite(p1 < 3 ? kWallLow : kWallHigh), x, y, spriteParam);
  if (p1 == 0) return;
  const RleSprite* connector = art_sprite(p1 < 5 ? kWallLow : kWallHigh);
  const HexCell here{drawListCol[entry], drawListRow[entry]};
  for (int k = 0; k < 6; ++k) {
    const HexCell n = hex_neighbour(here, k);
    if (n.col < 0 || n.row < 0 || n.col >= mapWidth || n.row >= mapHeight) continue;
    if (find_map_object(kWallType, n.col, n.row) <= 0) continue;
    pass_sprite_now(SDT_ROW_DEFAULT, connector, x + hexPixelSteps[k].dx / 3, y - hexPixelSteps[k].dy / 3, spriteParam);
  }
}

void main_roof(int32_t entry) {
  const LevelObject* row = obj_row(drawList.graphic[entry]);
  if (row == nullptr) return;
  int32_t w = 0, h = 0;
  plat::d3d::Texture* t = call_cache_texture(kRoofTexture, &w, &h);
  if (t == nullptr) return;
  auto offset = [&](int n) { return static_cast<int32_t>(row->frames[n].value()); };
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  call_textured_quad(x + offset(0), y + offset(1), x + offset(2), y + offset(3), t, 0, 0xFFFFFFFF, 0);
}

void main_vehicle(int32_t entry) {
  const MapObject* o = pass_object(drawList.object[entry]);
  if (p1_of(o) < 8) return;
  const Troop* t = troop_at(o->extra.get());
  if (t == nullptr) return;
  const int32_t x = drawList.x[entry] + 21, y = drawList.y[entry] + 20;
  still_figure(troop_member(*t, 0), x, y);
  if (troop_figure_count(*t) > 1 && (t->moveFlags & 1) == 0) troop_around(*t, 1, x, y);
  const int32_t carried = t->transportRef.get();
  if (troop_alive(carried)) troop_around(*troops[carried], 0, x - 21, y + 15);
}

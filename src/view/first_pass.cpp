// draw_first_pass: every drawList entry in list order, drawn in software or queued, with the 3D
// pass closed and the cursor redrawn (while it moved) before each entry. By kind:
//  0 see-through objects (renderOptions 0x2000: row C over the ground cache) and the health bar of
//    an intact building that has hit points (runFlags RF_TROOP_MARKERS with renderOptions 0x8000);
//  3, 8, 15 rings, explosions and flashes (first_pass_effects.h); 4, 29, 88 deferred to lateList;
//  11 dying figures, advancing their phase to the last frame; 12 effect pictures of live kind-12
//  effect slots; 17 bridges under construction; 24 fire (a queued sprite and ambience); 28 open
//  building parts and bridges where they are seen; 31 map light sources on seen cells; 34, 37, 45,
//  46, 47 their art graphics; 87 map graphics tinted red; 89, 90 deployment markers (queued);
//  127 figures (prepare_figure_entry).
// Indexes taken from map objects are checked: an effect slot, a map graphic, an object graphic row,
// a bridge direction or an art member outside its table draws nothing.
// Alone in its file: the view's frame tests record it.
#include <algorithm>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/map_tables.h"
#include "data/map_graphics.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "render/blit/sprite_draw_table.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "view/battle_frame.h"
#include "view/figure_entry.h"
#include "view/figure_sprite.h"
#include "view/first_pass_effects.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/object_visibility.h"
#include "view/pass_sprites.h"
#include "view/view_inputs.h"

namespace {

constexpr uint32_t RO_SEE_THROUGH = 0x2000;    // renderOptions: objects see-through over the ground
constexpr uint32_t RO_BUILDING_BARS = 0x8000;  // renderOptions: building health bars
constexpr uint8_t kDestroyed = 4;
constexpr int32_t kHealthSteps = 9;
constexpr int kEffectPictureKind = 12;
constexpr int32_t kFireFirst = 1398;

int32_t p1_of(int32_t entry) {
  const MapObject* o = pass_object(drawList.object[entry]);
  return o != nullptr ? o->params[0] : -1;
}

bool odd_row(int32_t entry) { return drawListRow[entry] % 2 != 0; }

bool entry_seen(int32_t entry) {
  const int32_t cell = drawListCell[entry];
  return viewMap != nullptr && cell >= 0 && cell < mapCellCount && viewMap[cell] != 0;
}

void draw_a(const RleSprite* s, int32_t x, int32_t y) { draw_pass_sprite(SDT_ROW_DEFAULT, s, x, y, spriteParam); }

void defer(int32_t entry) {
  if (lateList.count < kLateListCapacity) lateList.entry[lateList.count++] = static_cast<int16_t>(entry);
}

void building_bar(int32_t entry, const MapObject* o) {
  const Complex* k = is_building_object(o) ? complex_at(o->graphicId) : nullptr;
  const uint32_t hp = static_cast<uint16_t>(o != nullptr ? o->extra.get() : 0);
  const RleSprite* s = obj_frame(drawList.graphic[entry], 0);
  if (k == nullptr || k->complexState == kDestroyed || hp == 0 || s == nullptr) return;
  const uint32_t maxHp = k->maxHp.get();
  const int32_t aux = maxHp == 0 ? kHealthSteps : static_cast<int32_t>(hp * kHealthSteps / maxHp);
  add_screen_sprite(kBuildingBarSprite, aux, drawList.object[entry], drawList.x[entry],
                    drawList.y[entry] + 5 + sprite_hot_y(*s) - sprite_height(*s));
}

void draw_object(int32_t entry) {
  const MapObject* o = pass_object(drawList.object[entry]);
  if (plat::flags_test(renderOptions, RO_SEE_THROUGH)) {
    renderTarget.groundBuffer = groundCache;
    draw_pass_sprite(SDT_ROW_SHADOW_LAYER, object_frame(drawList.graphic[entry], o, frameStep, false),
                     drawList.x[entry], drawList.y[entry], spriteParam);
  }
  if (plat::flags_test(runFlags, RF_TROOP_MARKERS) && plat::flags_test(renderOptions, RO_BUILDING_BARS))
    building_bar(entry, o);
}

void draw_dying_figure(int32_t entry) {
  const int32_t figure = drawList.graphic[entry];
  const RleSprite* s = get_figure_sprite(figure);
  drawListSprite[entry] = s;
  Figure* f = figure_at(figure);
  if (f != nullptr && f->animFrame + 1 < figure_animation_frames(figure)) ++f->animFrame;
  draw_a(s, drawList.x[entry] + 21, drawList.y[entry] - 35);
}

void draw_effect_picture(int32_t entry) {
  const int32_t slot = drawList.graphic[entry];
  if (slot < 0 || slot >= kEffectSlots || effect_slot_kind(slot) != kEffectPictureKind) return;
  draw_a(art_sprite(effectSlots[slot].step.get()), drawList.x[entry] + 40, drawList.y[entry] - 40);
}

void draw_bridge_building(int32_t entry) {
  static constexpr int32_t kBase[6] = {16848, 16880, 16872, 16856, 16888, 16864};
  static constexpr int32_t kDx[6] = {45, 80, 40, -15, -40, -15};
  static constexpr int32_t kDy[6] = {15, 50, 85, 120, 40, -5};
  const int32_t p1 = p1_of(entry);
  if (p1 < 0 || p1 / 16 == 0) return;
  const int32_t d = p1 % 16;
  if (d > 5) return;
  draw_a(art_sprite(kBase[d] + p1 / 32), drawList.x[entry] + kDx[d], drawList.y[entry] + kDy[d]);
}

void draw_fire(int32_t entry) {
  const int32_t graphic = drawList.graphic[entry], p1 = p1_of(entry);
  if ((graphic == 0 || graphic == 1) && p1 >= 0) {
    const int32_t id = kFireFirst + graphic * 8 + static_cast<int32_t>((static_cast<uint32_t>(p1 + frameStep)) % 8);
    add_screen_sprite(kFireSprite, 0, id, drawList.x[entry], drawList.y[entry]);
  }
  ambienceCounters[ROW_FIRE] += 5;
}

void draw_open_part(int32_t entry) {
  end_3d_pass();
  const RleSprite* s = object_frame(drawList.graphic[entry], pass_object(drawList.object[entry]), frameStep, true);
  if (s == nullptr) return;
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  const bool shown = check_object_visibility(drawListCell[entry], x + frameScrollX, y + frameScrollY,
                                             drawListRow[entry], s, viewMap, OV_NO_COVERED) != 0 ||
                     entry_seen(entry) || (fogOfWar.load() & FOG_ALL_OBJECTS) != 0;
  if (shown) draw_pass_sprite(SDT_ROW_DEFAULT, s, x, y, spriteParam, true);
}

// Kinds 34, 37, 45, 46 and 47: art graphics placed by their top-left corner or beside the cell.
void draw_art_object(int32_t entry, int kind) {
  const int32_t x = drawList.x[entry], y = drawList.y[entry], p1 = p1_of(entry);
  if (kind == 46) {
    draw_a(art_sprite(10017), x + 5, y - 34);
    return;
  }
  if (p1 <= 2) return;
  if (kind == 34) {
    draw_a(art_sprite(18044 + std::min(p1, 8) / 5), x + (odd_row(entry) ? 21 : 42), y + 20);
  } else if (kind == 37) {
    if (const RleSprite* s = art_sprite(30208)) draw_a(s, x + 21 + sprite_hot_x(*s), y - 80 + sprite_hot_y(*s));
    if (const RleSprite* s = art_sprite(30209))
      draw_a(s, x + 23 + sprite_hot_x(*s) - sprite_width(*s), y - 80 + sprite_hot_y(*s));
  } else if (const RleSprite* s = art_sprite(18009 + std::min(p1, 8))) {
    draw_a(s, x + 21 + sprite_hot_x(*s) - sprite_width(*s) / 2, y + 20 + sprite_hot_y(*s) - sprite_height(*s) / 2);
  }
}

void draw_tinted_graphic(int32_t entry) {
  const int32_t g = drawList.graphic[entry];
  const TileElement* mg = tile_element(g);
  if (mg == nullptr) return;
  const int frame = mg->frameCount >= 2 ? static_cast<int>(static_cast<uint32_t>(frameStep) % mg->frameCount) : 0;
  const RleSprite* s = tile_element_frame(*mg, frame);
  if (s == nullptr) return;
  const uint32_t tint = 8u << 16 | (channelMasks[CM_RED] & 0xFFFF);
  draw_sprite_tinted(drawList.x[entry], drawList.y[entry], s, tint);
}

void draw_entry(int32_t entry) {
  const int kind = drawList.kind[entry];
  switch (kind) {
    case 0: draw_object(entry); break;
    case 3: draw_ring_entry(entry); break;
    case 4:
    case 29:
    case 88: defer(entry); break;
    case 8: draw_explosion_entry(entry); break;
    case 11: draw_dying_figure(entry); break;
    case 12: draw_effect_picture(entry); break;
    case 15: draw_flash_entry(entry); break;
    case 17: draw_bridge_building(entry); break;
    case 24: draw_fire(entry); break;
    case 28: draw_open_part(entry); break;
    case 31:
      if (entry_seen(entry)) add_map_light(entry);
      break;
    case 34:
    case 37:
    case 45:
    case 46:
    case 47: draw_art_object(entry, kind); break;
    case 87: draw_tinted_graphic(entry); break;
    case DL_DEPLOY_LOCAL:
    case DL_DEPLOY_OTHER: add_screen_sprite(kind, 0, 0, drawList.x[entry], drawList.y[entry]); break;
    case DL_FIGURE: prepare_figure_entry(entry); break;
    default: break;
  }
}

}  // namespace

void draw_first_pass() {
  for (int32_t i = 0; i < drawList.count; ++i) {
    end_3d_pass();
    if (plat::flags_test(uiFlags, UF_CURSOR_REDRAW)) draw_cursor(0);
    currentEntry = i;
    draw_entry(i);
  }
  currentEntry = -1;
}

// The two walks over topList, each in list order reading the drawList entry at the position.
//
// First walk: 3 a ring marker (health bar sprite 9 - n / 12 at 10 pixels below, n its countdown
// byte, limited to 0..9; the countdown lowered and the object removed when it was 0 or is 127 or
// more afterwards); 11 a corpse picture's shadow layer; 127 a flying figure's shadow, black at
// half strength, moved left and down by half its altitude, and its health bar bobbing 0..5
// pixels with the frame count.
// Second walk: 11 the corpse picture without its shadow; 12 the high effect slots (14 animated
// particles, 26 model 0 sunk by value 1 / 70, 32 a sprite dropping from the sky that shrinks as
// it becomes opaque); 127 the figure with its target or selection outline and its flight or
// reload marker.
#include <algorithm>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "display/frame_present.h"
#include "render/blit/sprite_draw_table.h"
#include "view/battle_art.h"
#include "view/frame_end.h"
#include "view/frame_state.h"
#include "view/hooks.h"
#include "view/late_pass.h"
#include "view/late_pass_calls.h"
#include "view/level_inputs.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"
#include "view/pass_sprites.h"
#include "view/view_inputs.h"

namespace {

constexpr int16_t kRingKind = 3, kCorpseKind = 11, kEffectKind = 12;
constexpr uint8_t kFaded = 0x40;
constexpr int32_t kFadedLevel = 12;
constexpr uint32_t kShadowTint = 8u << 16;  // black at level 8
constexpr uint8_t kLastCount = 127;
constexpr int kTextureSlots = 1000;

int32_t top_entry(int32_t i) {
  const int32_t entry = topList.entry[i];
  return entry >= 0 && entry < drawList.count ? entry : -1;
}

void ring_marker(int32_t entry) {
  MapObject* o = pass_object(drawList.object[entry]);
  if (o == nullptr) return;
  call_close_3d_pass();
  const uint8_t before = o->params[0];
  const int32_t level = std::min<int32_t>(before / 12, 9);
  pass_sprite_now(SDT_ROW_DEFAULT, effect_sprite(9 - level), drawList.x[entry], drawList.y[entry] + 10, spriteParam);
  const uint8_t after = static_cast<uint8_t>(before - 1);
  o->params[0] = after;
  if (before == 0 || after >= kLastCount)
    call_remove_map_object(drawListCol[entry], drawListRow[entry], drawList.object[entry]);
}

void corpse(int32_t entry, int row) {
  const RleSprite* s = drawListSprite[entry];
  if (s == nullptr) return;
  call_close_3d_pass();
  pass_sprite_now(row, s, drawList.x[entry] + 21, drawList.y[entry] - 35, spriteParam);
}

// The bob of the health bar: 0..5 pixels up and down again over ten frames.
int32_t bar_bob() {
  const int32_t m = gameClock.GetFrameCount2() % 10;
  return m < 5 ? m : 10 - m;
}

void flying_shadow(int32_t entry) {
  const RleSprite* s = drawListSprite[entry];
  const Figure* f = figure_at(drawList.graphic[entry]);
  const Troop* t = f != nullptr ? troop_at(f->troop.get()) : nullptr;
  if (s == nullptr || t == nullptr) return;
  const int32_t x = drawList.x[entry], y = drawList.y[entry], half = f->altitude / 2;
  call_close_3d_pass();
  call_sprite_tinted(x - half, y + half, s, kShadowTint);
  if (!plat::flags_test(renderOptions, RO_OPTION_BIT2)) return;
  const bool big = (t->fullStrength == 1 && sprite_width(*s) > 100) || sprite_height(*s) > 150;
  const int32_t bar = health_bar_index(f->hp.get(), t->hitPoints.get(), big);
  if (bar < 0) return;
  call_close_3d_pass();
  pass_sprite_now(SDT_ROW_DEFAULT, effect_sprite(bar), x, y + 2 * half - bar_bob() + 10, spriteParam);
}

void first_entry(int32_t entry) {
  switch (drawList.kind[entry]) {
    case kRingKind: ring_marker(entry); break;
    case kCorpseKind: corpse(entry, SDT_ROW_SHADOW_LAYER); break;
    case DL_FIGURE: flying_shadow(entry); break;
    default: break;
  }
}

bool on_screen(int32_t x, int32_t y) { return x > -10 && x < screenWidth && y >= -10 && y < screenHeight; }

// Kind 32: the quad shrinks from up to 4096 pixels square to 256 while its alpha rises to 255.
void falling_sprite(const EffectSlot& s) {
  const int32_t x = s.x.get() - frameScrollX;
  int32_t y = s.y.get() - (800 - slot_value(s, 1)) / 2 - frameScrollY;
  if (!on_screen(x, y)) return;
  const int32_t slot = s.picture.get() + slot_value(s, 2);
  if (slot < 0 || slot >= kTextureSlots) return;
  plat::d3d::Texture* texture = call_slot_texture(slot);
  if (texture == nullptr) return;
  const Troop* owner = troop_at(slot_value(s, 10));
  const Figure* lead = owner != nullptr ? list_figure(*owner, 0) : nullptr;
  if (lead != nullptr) y -= lead->altitude;
  const int32_t a = std::clamp(slot_value(s, 12), 0, 255);
  const uint32_t colour = static_cast<uint32_t>(a) << 24 | 0xFFFFFF;
  if (a < 255) {
    const int32_t k = a / 16 + 1;
    call_textured_quad(x - 1536 / k, y - 2048 / k, x + 2560 / k, y + 2048 / k, texture, 1, colour, 0);
  } else {
    call_textured_quad(x - 96, y - 128, x + 160, y + 128, texture, 1, colour, 0);
  }
}

void high_effect(int32_t entry) {
  const int32_t slot = drawList.graphic[entry];
  if (slot < 0 || slot >= kEffectSlots) return;
  const EffectSlot& s = effectSlots[slot];
  switch (effect_slot_kind(slot)) {
    case 14: {
      int32_t count = 0;
      if (const Particle* p = slot_particles(s, &count)) call_animated_particles(p, count, frameScrollX, frameScrollY);
      break;
    }
    case 26: {
      const int32_t x = s.x.get() - frameScrollX, y = s.y.get() - frameScrollY;
      if (on_screen(x, y)) call_model_unrotated(x, y, -static_cast<float>(slot_value(s, 1)) / 70.0f, 4.0f, 0, 0);
      break;
    }
    case 32: falling_sprite(s); break;
    default: break;
  }
}

bool in_selection(int32_t troop, const Troop& t) {
  if (troop == selectedTroop.load()) return true;
  const int32_t link = t.groupLink.get();
  if (link != 0 && (link >> 16) == selectedGroupLeader.load()) return true;
  return viewHooks.testSelection(troop) > 0;
}

void top_figure(int32_t entry) {
  const RleSprite* s = drawListSprite[entry];
  const int32_t figure = drawList.graphic[entry];
  const Figure* f = figure_at(figure);
  const int32_t troop = f != nullptr ? f->troop.get() : -1;
  const Troop* t = troop_at(troop);
  if (s == nullptr || t == nullptr) return;
  call_close_3d_pass();
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  if ((f->figureFlags & kFaded) != 0)
    pass_sprite_now(SDT_ROW_LEVEL, s, x, y, kFadedLevel);
  else
    pass_sprite_now(SDT_ROW_SHADOWLESS, s, x, y, spriteParam, true);
  const OutlineColours c = outline_colours();
  if (troop == targetTroop.load())
    call_sprite_recoloured(x, y, s, c.target);
  else if (in_selection(troop, *t))
    call_sprite_recoloured(x, y, s, activeTroop.load() >= 0 ? c.selected : c.passive);
  figure_marker(figure, *f, *t, *s, x, y);
}

void second_entry(int32_t entry) {
  switch (drawList.kind[entry]) {
    case kCorpseKind: corpse(entry, SDT_ROW_SHADOWLESS); break;
    case kEffectKind: high_effect(entry); break;
    case DL_FIGURE: top_figure(entry); break;
    default: break;
  }
}

}  // namespace

void draw_top_list_shadows() {
  const int32_t count = std::min<int32_t>(topList.count, kTopListCapacity);
  for (int32_t i = 0; i < count; ++i)
    if (const int32_t entry = top_entry(i); entry >= 0) first_entry(entry);
}

void draw_top_list_figures() {
  const int32_t count = std::min<int32_t>(topList.count, kTopListCapacity);
  for (int32_t i = 0; i < count; ++i)
    if (const int32_t entry = top_entry(i); entry >= 0) second_entry(entry);
}

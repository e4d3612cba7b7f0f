// The second late pass's effect objects (kind 12): the object's graphic id names an effect slot,
// drawn by the slot's kind. Slot positions are map pixels; a slot is on screen when
// -10 < x < screen width and -10 <= y < screen height after the scroll is taken off.
//   26  model 0, sunk by value 1 / 70
//   37  the slot's particles, animated
//   32  a glare quad of texture slot (data + value 2) over the owner troop's first figure (value
//       10), shrinking with its alpha value 12
//   30  a picture while value 2 is below 100 and the picture exists, else 8 sparks over each
//       figure of the troop in value 12
//   34  the smoke column's two quads, at the entry's position, from value 1 = 150 on
//   39  the rising picture of value 2 and, past 50, its second picture; 40 the first alone
// Every record an index names is checked: an absent troop, a texture slot outside 0..999, a
// particle count of 0 or a negative alpha draws nothing.
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/control/particle_pool.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "platform/sys/crt_rand.h"
#include "render/blit/sprite_draw_table.h"
#include "view/frame_state.h"
#include "view/late_pass.h"
#include "view/late_pass_calls.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"

namespace {

constexpr int kTextureSlots = 1000;
constexpr int kSparksPerFigure = 8;
constexpr int32_t kRisingPicture = 10123, kRisingSecondPicture = 10147, kBurstPicture = 10000;

struct SlotPlace {
  int32_t x, y;
};

bool on_screen(SlotPlace p) { return p.x > -10 && p.x < screenWidth && p.y >= -10 && p.y < screenHeight; }

const RleSprite* sfx_sprite(int32_t member) { return lib_sprite(sfxLib, member); }

void glare(const EffectSlot& s, SlotPlace p) {
  const Troop* t = troop_at(slot_value(s, 10));
  const Figure* lead = t != nullptr ? list_figure(*t, 0) : nullptr;
  const int32_t slot = s.picture.get() + slot_value(s, 2);
  const int32_t a = slot_value(s, 12);
  if (lead == nullptr || slot < 0 || slot >= kTextureSlots || a < 0) return;
  plat::d3d::Texture* texture = call_slot_texture(slot);
  if (texture == nullptr) return;
  const int32_t y = p.y - lead->altitude;
  const uint32_t colour = static_cast<uint32_t>(a) << 24 | 0xFFFFFF;
  if (a < 255) {
    const int32_t d = (a >> 4) + 1;
    call_textured_quad(p.x - 1536 / d, y - 2048 / d, p.x + 2560 / d, y + 2048 / d, texture, 1, colour, 0);
  } else {
    call_textured_quad(p.x - 96, y - 128, p.x + 160, y + 128, texture, 1, colour, 0);
  }
}

void sparks(int32_t troop) {
  const Troop* t = troop_at(troop);
  if (t == nullptr || !call_begin_sparks()) return;
  plat::d3d::D3DTLVERTEX v[4];
  const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    v[i].sz = -25, v[i].rhw = 1, v[i].color = 0xFFFFFFFF, v[i].specular = 0;
    v[i].tu = corners[i][0], v[i].tv = corners[i][1];
  }
  const int32_t count = kSparksPerFigure * troop_figure_count(*t);
  for (int32_t k = 0; k < count; ++k) {
    constexpr int kUnknown = -0x8000;
    int col = kUnknown, row = kUnknown;
    figure_cell(troop, troop_member(*t, k / kSparksPerFigure), &col, &row);
    if (col == kUnknown || row == kUnknown) continue;
    col += 7, row += 6;
    const int32_t r1 = plat::rand(), r2 = plat::rand(), r3 = plat::rand();
    const float px = static_cast<float>(col * 42 - ((row & 1) != 0 ? 12 : 0) - frameScrollX + r1 % 61 - 30);
    const float py = static_cast<float>(row * 34 - frameScrollY + r2 % 61 - 30);
    const float size = static_cast<float>(r3 % 5 + 2);
    v[0].sx = px - size, v[0].sy = py - size;
    v[1].sx = px + size, v[1].sy = py - size;
    v[2].sx = px - size, v[2].sy = py + size;
    v[3].sx = px + size, v[3].sy = py + size;
    call_draw_spark(v);
  }
}

void burst(const EffectSlot& s, SlotPlace p) {
  const int32_t w = slot_value(s, 2);
  p.y -= slot_value(s, 1);
  if (w < 100) {
    if (const RleSprite* picture = sfx_sprite(kBurstPicture + w / 10)) {
      pass_sprite_now(SDT_ROW_DEFAULT, picture, p.x, p.y, spriteParam);
      return;
    }
  }
  sparks(slot_value(s, 12));
}

void smoke_tops(int32_t entry, const EffectSlot& s) {
  const int32_t v = slot_value(s, 1);
  const int32_t count = s.launchHeight.get();
  if (v < 150 || count <= 0) return;
  int32_t w = 0, h = 0;
  plat::d3d::Texture* t = call_cache_texture(s.picture.get() + frameStep % count, &w, &h);
  if (t == nullptr) return;
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  call_textured_quad(x - 90 - v / 2, y - 150 - v / 2, x + 90 - v / 2, y - v / 2, t, 1, 0x80000000, 90);
  call_textured_quad(x - 90, y - 300 - v, x + 90, y - v, t, 1, 0xFFFFFFFF, 0);
}

void rising(const EffectSlot& s, SlotPlace p, bool second) {
  const int32_t w = slot_value(s, 2);
  p.y -= slot_value(s, 1);
  if (w < 100) pass_sprite_now(SDT_ROW_DEFAULT, sfx_sprite(kRisingPicture + w / 10), p.x, p.y, spriteParam);
  if (second && w > 50)
    pass_sprite_now(SDT_ROW_DEFAULT, sfx_sprite(kRisingSecondPicture + (w - 50) / 5), p.x, p.y, spriteParam);
}

}  // namespace

void late_effect(int32_t entry) {
  const int32_t slot = drawList.graphic[entry];
  if (slot < 0 || slot >= kEffectSlots) return;
  const EffectSlot& s = effectSlots[slot];
  const SlotPlace p{s.x.get() - frameScrollX, s.y.get() - frameScrollY};
  const int kind = effect_slot_kind(slot);
  switch (kind) {
    case 26:
      if (on_screen(p)) call_model_unrotated(p.x, p.y, -static_cast<float>(slot_value(s, 1)) / 70.0f, 4.0f, 0, 0);
      break;
    case 37: {
      int32_t count = 0;
      const Particle* particles = slot_particles(s, &count);
      if (particles != nullptr) call_animated_particles(particles, count, frameScrollX, frameScrollY);
      break;
    }
    case 32: {
      const SlotPlace high{p.x, s.y.get() - (800 - slot_value(s, 1)) / 2 - frameScrollY};
      if (on_screen(high)) glare(s, high);
      break;
    }
    case 30:
      if (on_screen(p)) burst(s, p);
      break;
    case 34: smoke_tops(entry, s); break;
    case 39:
    case 40:
      if (on_screen(p)) rising(s, p, kind == 39);
      break;
    default: break;
  }
}

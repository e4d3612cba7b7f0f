// Map objects of the main pass: kinds 0 (objects), 7 (particles), 11 (dying outsiders), 12
// (effects by the kind of their slot) and 18 (towers under construction).
#include <algorithm>

#include "base/shared_flags.h"
#include "battle/control/particle_pool.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "display/frame_present.h"
#include "gfx3d/matrix_math.h"
#include "render/blit/sprite_draw_table.h"
#include "view/battle_art.h"
#include "view/figure_sprite.h"
#include "view/figure_visibility.h"
#include "view/frame_state.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"
#include "view/object_phase.h"
#include "view/object_visibility.h"
#include "view/pass_sprites.h"
#include "view/view_inputs.h"

namespace {

constexpr uint32_t RO_NO_SHADOWS = 0x2000;  // renderOptions: objects without their shadow runs
constexpr uint8_t kBuildingType = 25;
constexpr uint32_t kParticleShadow = 0x50000;  // colour 0 at level 5
constexpr int kCurtainTexture = 71;
constexpr uint32_t kCurtainAlphas = 0xAAAA0000;

// An object on water whose shore test fails loses its shadow.
bool shadow_on_water(int32_t entry) {
  const int32_t cell = drawListCell[entry];
  if (mapCells == nullptr || cell < 0 || cell >= mapCellCount) return false;
  const int terrain = mapCells[cell].terrain;
  return (terrain == 6 || terrain == 7) && !shore_test(drawListCol[entry], drawListRow[entry], cell);
}

// The sprite a particle shows this frame; null for a sprite count of 0 or less.
const RleSprite* particle_sprite(const Particle& p) {
  // The field age is read here as the number of sprites in the animation: with 5 of them, a frame
  // counter of 17 shows frame + 2. The early return keeps 0 out of the modulo, and the unsigned
  // casts keep the remainder from going negative.
  const int32_t m = p.age.get();
  if (m <= 0) return nullptr;
  return effect_sprite(p.frame.get() + static_cast<int32_t>(static_cast<uint32_t>(gameClock.GetFrameCount2()) %
                                                            static_cast<uint32_t>(m)));
}

// Keeps the entry's index, not its data, so drawList must stay unchanged until the list is used; a
// full list drops the entry.
void defer(DrawListRefs& list, int32_t entry) {
  if (list.count < kLateListCapacity) list.entry[list.count++] = static_cast<int16_t>(entry);
}

// Without the troop named by value 10 nothing is drawn. For side 4, params[0] counts turns of 60
// degrees, less about half a turn: 3 gives 180 degrees and so an angle near 0.
void owner_model(const EffectSlot& s, const MapObject* o, int32_t x, int32_t y) {
  const Troop* t = troop_at(slot_value(s, 10));
  if (t == nullptr) return;
  if (t->side == 4) {
    const float turn = static_cast<float>((o != nullptr ? o->params[0] : 0) * 60) * 3.1415f / 180.0f - 3.14f;
    call_model(x, y, 1.8f, multiply_matrices(rotation_x_matrix(0), rotation_z_matrix(turn)), 0.05f, 5, 0);
  } else {
    call_model(x, y, 1.0f, rotation_y_matrix(1.57f), 0.018f, 4, 0);
  }
}

void smoke_column(int32_t entry, const EffectSlot& s, int32_t x, int32_t y) {
  // Deferred before any test, so the entry goes to the late list even when value 1 has reached 150
  // and nothing is drawn here.
  defer(lateList, entry);
  const int32_t v = slot_value(s, 1);
  if (v >= 150) return;
  int32_t w = 0, h = 0;
  if (slot_value(s, 3) >= 1) {
    plat::d3d::Texture* t = call_cache_texture(-70 - frameStep % 12, &w, &h);
    if (t != nullptr) call_textured_quad(x - w / 2, y - h / 2, x + w / 2, y + h / 2, t, 1, 0xFFFFFFFF, 0);
    return;
  }
  // launchHeight is the number of textures here and picture the first of them, where
  // slot_particles reads a particle count and an address. A count of 0 must not reach the modulo.
  const int32_t count = s.launchHeight.get();
  if (count <= 0) return;
  plat::d3d::Texture* t = call_cache_texture(s.picture.get() + frameStep % count, &w, &h);
  if (t == nullptr) return;
  // The half-transparent black copy comes first so that the column covers it. With v 100 it spans
  // y - 200 to y - 50, the column y - 400 to y - 100.
  call_textured_quad(x - 90 - v / 2, y - 150 - v / 2, x + 90 - v / 2, y - v / 2, t, 1, 0x80000000, 90);
  call_textured_quad(x - 90, y - 300 - v, x + 90, y - v, t, 1, 0xFFFFFFFF, 0);
}

void lifted_particles(const EffectSlot& s) {
  int32_t count = 0;
  const Particle* p = slot_particles(s, &count);
  for (int32_t k = 0; k < count && p != nullptr; ++k)
    if (p[k].life.get() != 0)
      pass_sprite_now(SDT_ROW_DEFAULT, particle_sprite(p[k]), p[k].x.get() - frameScrollX,
                      p[k].z.get() - frameScrollY - p[k].y.get(), spriteParam);
}

// extra packs the far foot's offset as two signed bytes, x in the low one: 0xF60A gives 10 across
// and -10 down. Without an object the quad has no width.
void curtain(int32_t x, int32_t y, const MapObject* o) {
  const int32_t extra = o != nullptr ? o->extra.get() : 0;
  const int32_t dx = static_cast<int8_t>(extra & 0xFF), dy = static_cast<int8_t>((extra >> 8) & 0xFF);
  call_scrolling_quad(x, y, x + dx, y + dy, x, y - 150, x + dx, y + dy - 150, call_slot_texture(kCurtainTexture),
                      kCurtainAlphas);
}

}  // namespace

// n must be 1 to 12, since n - 1 indexes the table directly.
int32_t slot_value(const EffectSlot& s, int n) {
  static constexpr les16 EffectSlot::*kValues[12] = {
      &EffectSlot::startHeight, &EffectSlot::step,  &EffectSlot::length, &EffectSlot::signY,
      &EffectSlot::signX,       &EffectSlot::distX, &EffectSlot::distY,  &EffectSlot::accumulator,
      &EffectSlot::direction,   &EffectSlot::owner, &EffectSlot::arcA,   &EffectSlot::arcB};
  return (s.*kValues[n - 1]).get();
}

const Particle* slot_particles(const EffectSlot& s, int32_t* count) {
  const auto* p = s.picture.get() != 0 ? plat::from_addr32<const Particle>(s.picture.get()) : nullptr;
  // A launchHeight of 50 over a block with room for 32 particles gives 32; a count of 0 or less
  // gives a null result.
  const int32_t held = static_cast<int32_t>(particle_capacity(p) / kParticleBytes);
  *count = std::min<int32_t>(s.launchHeight.get(), held);
  return *count > 0 ? p : nullptr;
}

void main_object(int32_t entry) {
  const MapObject* o = pass_object(drawList.object[entry]);
  const int32_t graphic = drawList.graphic[entry];
  const RleSprite* s = object_phase_sprite(graphic, o, frameStep, false);
  if (s == nullptr) return;
  const bool seen = seen_entry(entry);
  const bool building = o != nullptr && o->type == kBuildingType;
  // An entry on an unseen cell that is no building is tested with OV_COUNT alone; the others add
  // the graphic number times 8 and the light mask.
  const int32_t flags = !seen && !building ? 0 : graphic * 8 | OV_LIGHT_MASK;
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  const int32_t shown = check_object_visibility(drawListCell[entry], x + frameScrollX, y + frameScrollY,
                                                drawListRow[entry], s, viewMap, flags | OV_COUNT);
  // A seen entry is drawn whatever the test returned; the result decides only for unseen ones.
  if (shown == 0 && !seen) return;
  const bool shadowless =
      plat::flags_test(renderOptions, RO_NO_SHADOWS) || (o != nullptr && o->type == 0 && shadow_on_water(entry));
  pass_sprite_now(shadowless ? SDT_ROW_SHADOWLESS : SDT_ROW_DEFAULT, s, x, y, spriteParam, true);
}

void main_particles(int32_t entry) {
  const int32_t slot = drawList.graphic[entry];
  if (slot < 0 || slot >= kEffectSlots) return;
  int32_t count = 0;
  const Particle* p = slot_particles(effectSlots[slot], &count);
  if (p == nullptr) return;
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
  // All shadows go first, so that none darkens a sprite of the same array. A shadow moves by half
  // of y on both axes: with y -40 it lies 20 left and 20 up, the sprite 40 up.
  for (int32_t k = 0; k < count; ++k) {
    const int32_t half = p[k].y.get() / 2;
    const int32_t x = p[k].x.get() - frameScrollX + half, y = p[k].z.get() - frameScrollY + half;
    call_sprite_tinted(x, y, particle_sprite(p[k]), kParticleShadow);
  }
  for (int32_t k = 0; k < count; ++k)
    pass_sprite_now(SDT_ROW_SHADOWLESS, particle_sprite(p[k]), p[k].x.get() - frameScrollX,
                    p[k].z.get() - frameScrollY + p[k].y.get(), spriteParam);
}

void main_dead_figure(int32_t entry) {
  const int32_t figure = drawList.graphic[entry];
  Figure* f = figure_at(figure);
  const Troop* t = f != nullptr ? troop_at(f->troop.get()) : nullptr;
  if (t == nullptr || t->troopClass != kOutsiderClass) return;
  // Drawing itself advances the dying animation, so a second call in the same frame would speed it
  // up. It holds on the last picture: 8 frames end at animFrame 7.
  if (f->animFrame + 1 < figure_animation_frames(figure)) ++f->animFrame;
  pass_sprite_now(SDT_ROW_DEFAULT, drawListSprite[entry], drawList.x[entry] + 21, drawList.y[entry] - 35, spriteParam);
}

void main_effect(int32_t entry) {
  const int32_t slot = drawList.graphic[entry];
  const int32_t x = drawList.x[entry], y = drawList.y[entry];
  // Numbers past the slot table stand for curtains, so they must be sorted out before effectSlots
  // is indexed.
  if (slot >= kEffectSlots) {
    curtain(x, y, pass_object(drawList.object[entry]));
    return;
  }
  if (slot < 0) return;
  const EffectSlot& s = effectSlots[slot];
  switch (effect_slot_kind(slot)) {
    case 12:
      if (slot_value(s, 3) == 1) call_ray_ring(x, y, slot_value(s, 4) / 2);
      break;
    case 14:
    case 32: defer(topList, entry); break;
    case 26: defer(slot_value(s, 1) < 200 ? lateList : topList, entry); break;
    case 30:
    case 37:
    case 39:
    case 40: defer(lateList, entry); break;
    case 33: owner_model(s, pass_object(drawList.object[entry]), x, y); break;
    case 34: smoke_column(entry, s, x, y); break;
    case 44: lifted_particles(s); break;
    default: break;
  }
}

void main_tower(int32_t entry) {
  const MapObject* o = pass_object(drawList.object[entry]);
  // Values 0 to 15 are stage 0 and draw nothing; 40 gives stage 2 and sprite 18032, and from 48 on
  // it stays at 18033.
  const int32_t stage = o != nullptr ? o->params[0] / 16 : 0;
  if (stage == 0) return;
  pass_sprite_now(SDT_ROW_DEFAULT, art_sprite(std::clamp(18030 + stage, 18030, 18033)), drawList.x[entry] - 35,
                  drawList.y[entry] + 70, spriteParam);
}

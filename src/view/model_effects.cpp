/*
 * Draws the looks of the effects acting on a troop over one figure, or over the figures of a whole
 * draw list. draw_model_effects looks up troop and figure and hands each reference in use to
 * draw_effect, which picks a drawer by the id and derives the strength from the referenced entry.
 * It opens no 3D pass itself; draw_list_model_effects does that, and closes it after its loop.
 * Besides drawing, a possessed figure can change its troop's state.
 */
#include "view/model_effects.h"

#include "base/shared_flags.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "display/frame_present.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "view/battle_frame.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/main_pass_calls.h"

namespace {

using plat::d3d::D3DMATRIX;

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr float kFacingStep = 1.05f;

// Rotation about X by ax, then about Z by az.
D3DMATRIX turn_x_then_z(float ax, float az) { return multiply_matrices(rotation_z_matrix(az), rotation_x_matrix(ax)); }

// Six facings of about 60 degrees: facing 5 gives 5.25 radians.
float facing_angle(const Figure& f) { return static_cast<float>(f.facing % 6) * kFacingStep; }

// Both angles run through nearly a full turn before they start again, so the jump back hardly
// shows. The figure number shifts only the first one, which keeps neighbours out of step: figure 5
// at frame 10 is at step 15 % 12 = 3.
void circling_orb(int32_t x, int32_t y, const Troop& t, int32_t figure, uint32_t colour, int variant) {
  const int32_t frames = gameClock.GetFrameCount();
  const D3DMATRIX world =
      turn_x_then_z(static_cast<float>((frames + figure) % 12) / 1.9f, static_cast<float>(frames % 24) / 3.9f);
  call_set_model_colour(1, colour);
  call_model(x, y, 1.0f, world, static_cast<float>(t.spriteSize.get()) / 30.0f, 1, variant);
}

void facing_shield(int32_t x, int32_t y, const Figure& f, int32_t v) {
  const uint32_t b = static_cast<uint32_t>(v < 999 ? v >> 2 : 255);
  const D3DMATRIX world = turn_x_then_z(1.5f, facing_angle(f));
  call_set_model_colour(3, b << 24 | kWhite);
  const uint32_t flags = call_model_flags(3);
  // The flags belong to the model, not to the draw, so they are put back for later users of model
  // 3.
  call_set_model_flags(3, flags & ~static_cast<uint32_t>(F_Schadow));
  call_model(x, y, 0.0f, world, 1.0f, 3, 0);
  call_set_model_flags(3, flags);
}

void magic_aura(int32_t x, int32_t y, const Troop& t, int32_t figure) {
  const bool fighting = t.state == B_KAMPF;
  // The angle comes straight from the tick count, so no figure has to store one; the figure number
  // sets neighbours apart.
  const float turn = static_cast<float>(gameClock.GetTicks() + figure);
  const D3DMATRIX world = turn_x_then_z(turn * (fighting ? 0.015f : 0.035f), turn * (fighting ? 0.01f : 0.03f));
  call_model(x, y - 25, 1.5f, world, static_cast<float>(t.magic + 2), 21, 0);
}

void figure_model(int32_t x, int32_t y, const Troop& t, const Figure& f, uint32_t colour, int variant) {
  call_set_model_colour(7, colour);
  call_model(x, y, 0.0f, turn_x_then_z(1.57f, facing_angle(f)), static_cast<float>(t.spriteSize.get()) / 21.0f, 7,
             variant);
}

// The sprite quad blended by its alpha; the rotation is this draw's own.
void glow_quad(int32_t x, int32_t y, plat::d3d::Texture* texture, float scale, float angleZ, uint16_t colour) {
  if (texture == nullptr) return;
  // A copy, so that texture, scale and blending set here do not change the shared state.
  SmallMeshState state = spriteQuadState;
  state.texture = texture;
  state.uv = &spriteQuad.uv[0][0];
  state.scale = scale;
  state.angleX = state.angleY = 0;
  state.angleZ = angleZ;
  state.pairs[0] = {plat::d3d::D3DRENDERSTATE_ALPHABLENDENABLE, 1};
  state.pairs[1] = {plat::d3d::D3DRENDERSTATE_SRCBLEND, plat::d3d::D3DBLEND_SRCALPHA};
  state.pairs[2] = {plat::d3d::D3DRENDERSTATE_DESTBLEND, plat::d3d::D3DBLEND_INVSRCALPHA};
  // Must match the number of pairs filled in above.
  state.pairCount = 3;
  call_sprite_quad(x, y, colour, state);
}

void explosion_glow(int32_t x, int32_t y, int32_t figure) {
  const int32_t tenths = gameClock.GetTenths();
  int32_t w = 0, h = 0;
  // Twelve textures, -423 down to -434. The figure number shifts only the rotation, so all figures
  // show the same picture; a width of 128 gives scale 40.
  plat::d3d::Texture* texture = call_cache_texture(-423 - tenths % 12, &w, &h);
  glow_quad(x, y, texture, static_cast<float>((w * 40) >> 7), static_cast<float>((tenths + figure) % 12) * 0.48f,
            0xFFFF);
}

void slot_glow(int32_t x, int32_t y) {
  const uint32_t white = channelMasks[CM_RED] | channelMasks[CM_GREEN] | channelMasks[CM_BLUE];
  const uint16_t quarter = static_cast<uint16_t>((white & channelMasks[CM_QUARTER]) >> 2);
  glow_quad(x, y, call_slot_texture(80 + gameClock.GetTenths() % 6), 127.0f, 0.0f, quarter);
}

// For ref 0x54000003 the id is 84 and the entry 3. A value of 300 there gives a = 20, which the
// shift by 25 doubles to alpha 40. Value 748 gives 49 but 749 gives 64; doubled, that is 128 and
// still fits the top byte.
void draw_effect(int32_t x, int32_t y, const Troop& t, const Figure& f, int32_t figure, uint32_t ref) {
  const uint32_t entry = ref & 0xFFFF;
  if (entry >= static_cast<uint32_t>(kTroopEffectSlots)) return;
  const int32_t v = troopEffects[entry].effectValue.get();
  const uint32_t a = static_cast<uint32_t>(v < 749 ? v / 15 : 64);
  switch (ref >> 24) {
    case 19: circling_orb(x, y, t, figure, a << 24 | kWhite, 0); break;
    case 84: circling_orb(x, y, t, figure, a << 25 | kWhite, 1); break;
    case 101: circling_orb(x, y, t, figure, a << 24 | kWhite, 2); break;
    case 131: circling_orb(x, y, t, figure, 0x80FFFFFF, 3); break;
    case 37: facing_shield(x, y, f, v); break;
    case 68: magic_aura(x, y, t, figure); break;
    case 147: figure_model(x, y, t, f, 0x70FFFFFF, 1); break;
    case 116: explosion_glow(x, y, figure); break;
    case 148: slot_glow(x, y); break;
    default: break;
  }
}

// A null result with a count means that the positions are the drawList indices themselves; an
// unknown list number has count 0.
const int16_t* list_entries(int32_t list, int32_t* count) {
  const DrawListRefs* refs = list == 1 ? &lateList : list == 2 ? &topList : nullptr;
  if (refs == nullptr) {
    *count = list == 0 ? drawList.count : 0;
    return nullptr;
  }
  *count = refs->count;
  return refs->entry;
}

}  // namespace

void draw_model_effects(int32_t x, int32_t y, int32_t troop, int32_t figure) {
  Troop* t = troop_at(troop);
  const Figure* f = figure_at(figure);
  if (t == nullptr || f == nullptr) return;
  spriteX = x;
  spriteY = y;
  for (int i = 0; i < kTroopEffectRefs; ++i) {
    const uint32_t ref = t->effectRefs[i].get();
    if (ref != 0) draw_effect(x, y, *t, *f, figure, ref);
  }
  if ((f->figureMarks & kFigurePossessed) == 0) return;
  // The timer is joined by OR at half its value to the base alpha 0x30: 20 gives 0x0A and so 0x3A.
  figure_model(x, y, *t, *f, static_cast<uint32_t>(f->actionTimer) << 23 | 0x30FFFFFF, 2);
  // The state test keeps the call from being repeated for each further possessed figure and frame
  // once the troop fights.
  if (t->state != B_KAMPF) call_set_troop_state(troop, B_KAMPF, troop);
}

void draw_list_model_effects(int32_t list) {
  if (!plat::flags_test(runFlags, RF_3D_PASS)) begin_3d_pass();
  call_effect_camera();
  int32_t count = 0;
  const int16_t* entries = list_entries(list, &count);
  for (int32_t i = 0; i < count; ++i) {
    if (plat::flags_test(uiFlags, UF_CURSOR_REDRAW)) draw_cursor(0);
    const int32_t e = entries != nullptr ? entries[i] : i;
    // The late lists also hold effect entries, whose graphic is a slot number and must not be
    // taken for a figure.
    if (e < 0 || e >= drawList.count || drawList.kind[e] != DL_FIGURE) continue;
    const Figure* f = figure_at(drawList.graphic[e]);
    if (f != nullptr) draw_model_effects(drawList.x[e], drawList.y[e], f->troop.get(), drawList.graphic[e]);
  }
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
}

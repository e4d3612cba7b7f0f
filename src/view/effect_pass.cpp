// The effect pass's walk over the slots and the rules its kinds share (effect_pass.h).
#include "view/effect_pass.h"

#include <algorithm>

#include "base/screen_mode.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "gfx3d/own_scene.h"
#include "gfx3d/sprite_quad.h"
#include "platform/d3d/d3d_types.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/crt_rand.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/late_pass_calls.h"
#include "view/main_pass_calls.h"
#include "view/main_pass_kinds.h"

namespace effectpass {

namespace {

// Cells are 42 by 34 pixels, and every second row is shifted left by half a cell, 21. A remainder
// by kJitter runs from 0 to 42.
constexpr int32_t kCellWidth = 42, kHalfCell = 21, kCellHeight = 34, kJitter = 43;
constexpr int32_t kBoltAmbience = 2;
constexpr int32_t kOwnDataTextures = 999;
// Put into col and row before figure_cell is called; a value still there afterwards means no cell
// was found.
constexpr int kUnknown = -0x8000;

}  // namespace

// Word 13 is read from launchHeight, the others through slot_value.
int32_t p(const EffectSlot& s, int n) { return n == 13 ? s.launchHeight.get() : slot_value(s, n); }
int32_t data(const EffectSlot& s) { return s.picture.get(); }
Point view_point(const EffectSlot& s) { return {s.x.get() - frameScrollX, s.y.get() - frameScrollY}; }

bool three_d() { return direct3d_path(); }
void open_pass() { call_open_3d_pass(); }
void close_pass() { call_close_3d_pass(); }

bool on_screen(Point v, int32_t m) { return v.x >= -m && v.x < screenWidth + m && v.y >= -m && v.y < screenHeight + m; }
// The two axes differ at the edge: x = -10 fails while y = -10 passes.
bool near_screen(Point v) { return v.x > -10 && v.x < screenWidth && v.y >= -10 && v.y < screenHeight; }

const Troop* owner(const EffectSlot& s) { return troop_at(p(s, 10)); }
int32_t owner_colour(const EffectSlot& s) {
  const Troop* t = owner(s);
  return t != nullptr && t->side == 4 ? 1 : 0;
}

// The value holds for four tenths of a second, so a bolt keeps its seed over several frames:
// tenths 100 to 103 give slot 5 the seed 30. Adding the slot gives neighbouring slots different
// seeds at the same moment.
uint32_t bolt_seed(int slot) { return static_cast<uint32_t>(gameClock.GetTenths() / 4 + slot); }

void count_end(Point v) {
  if (v.x >= 0 && v.x < screenWidth && v.y >= 0 && v.y < screenHeight) ++ambienceCounters[kBoltAmbience];
}

// With 5 figures and a random value of 13, member 3 is taken; one figure or none uses up no random
// number. The figure may already be filled in when the result is not found, so callers must test
// found first.
Member random_member(int troop) {
  Member m;
  const Troop* t = troop_at(troop);
  if (t == nullptr) return m;
  const int n = troop_figure_count(*t);
  m.figure = troop_member(*t, n > 1 ? plat::rand() % n : 0);
  int col = kUnknown, row = kUnknown;
  figure_cell(troop, m.figure, &col, &row);
  if (col == kUnknown || row == kUnknown || figure_at(m.figure) == nullptr) return m;
  m.col = col, m.row = row, m.found = true;
  return m;
}

// The two random numbers are drawn in separate statements because the order of evaluation inside
// one expression is not something to rely on. Column 3, row 4: 4 + 7 is odd, so x is 420 - 21 plus
// 0 to 42, and y is 374 plus 0 to 42. Scroll is not taken off here.
Point jittered_cell_point(int32_t col, int32_t row) {
  const int32_t q = ((row + 7) & 1) != 0 ? 1 : 0;
  const int32_t j = plat::rand() % kJitter;
  const int32_t k = plat::rand() % kJitter;
  return {(col + 7) * kCellWidth - kHalfCell * q + j, (row + 7) * kCellHeight + k};
}

// Uses row + 6 for both the height and the half-cell shift, where jittered_cell_point uses row +
// 7, so the opposite rows are shifted. Column 3, row 4 gives x 455 and y 345 before scrolling. On
// false, out is left untouched.
bool figure_point(int32_t figure, bool withOffset, Point* out) {
  const Figure* f = figure_at(figure);
  if (f == nullptr) return false;
  const int32_t c = f->col.get(), r = f->row.get();
  const int32_t q = ((r + 6) & 1) != 0 ? 1 : 0;
  out->x = (c + 7) * kCellWidth + 35 - kHalfCell * q - frameScrollX;
  out->y = (r + 6) * kCellHeight + 5 - frameScrollY;
  if (withOffset) out->x -= f->pixelX.get(), out->y -= f->pixelY.get();
  return true;
}

// The data word holds a 32-bit address. The count is the smaller of p3 and what the pool holds
// there: p3 = 40 with 64 bytes gives 32 entries. A count of 0 or below returns null.
const les16* figure_list(const EffectSlot& s, int32_t* count) {
  const uint32_t at = static_cast<uint32_t>(data(s));
  const auto* list = at != 0 ? plat::from_addr32<const les16>(at) : nullptr;
  const int32_t held = static_cast<int32_t>(particle_capacity(list) / sizeof(les16));
  *count = std::min<int32_t>(p(s, 3), held);
  return *count > 0 ? list : nullptr;
}

const Particle* particles(const EffectSlot& s, int32_t* count) { return slot_particles(s, count); }

// Only the width is passed on as the size; the height is dropped.
plat::d3d::Texture* cache_texture(int32_t id, int32_t* size) {
  int32_t w = 0, h = 0;
  plat::d3d::Texture* t = call_cache_texture(id, &w, &h);
  *size = w;
  return t;
}

// Negative ids pass through unchanged, while 0 becomes 999 and 5 becomes 1004.
int32_t data_texture_id(int32_t value) { return value < 0 ? value : value + kOwnDataTextures; }

// Works on the shared spriteQuadState, so texture, scale and blend values stay set after the call.
// The blend values are changed only in pairs already listed there; none are added. Rotations must
// be set by the caller beforehand.
void sprite_quad(Point v, plat::d3d::Texture* texture, float scale, uint16_t colour) {
  SmallMeshState& q = spriteQuadState;
  q.texture = texture;
  q.scale = scale;
  for (int i = 0; i < q.pairCount && i < kSmallMeshStatePairs; ++i) {
    if (q.pairs[i].state == plat::d3d::D3DRENDERSTATE_SRCBLEND) q.pairs[i].value = plat::d3d::D3DBLEND_SRCALPHA;
    if (q.pairs[i].state == plat::d3d::D3DRENDERSTATE_DESTBLEND) q.pairs[i].value = plat::d3d::D3DBLEND_INVSRCALPHA;
  }
  call_sprite_quad(v.x, v.y, colour, q);
}

namespace {

// Kinds that share a drawing function pass their number on so it can tell them apart. The bolt
// kinds also need the slot index, which goes into their seed. A kind not listed draws nothing.
void draw_slot(int slot) {
  EffectSlot& s = effectSlots[slot];
  const int kind = effect_slot_kind(slot);
  switch (kind) {
    case 1:
    case 8: draw_missile(slot, s, kind); break;
    case 2: draw_animation(s); break;
    case 3:
    case 10: draw_dot(s); break;
    case 4:
    case 5:
    case 18:
    case 19: draw_textured_missile(s, kind); break;
    case 6: draw_target_bolt(slot, s); break;
    case 11: draw_turning_bolts(slot, s); break;
    case 13:
    case 20:
    case 28:
    case 51: draw_simple_particles(s, kind); break;
    case 15: draw_centre_and_parts(s); break;
    case 16: draw_smoke(s); break;
    case 17:
    case 24:
    case 25:
    case 27:
    case 42: draw_particle_effect(s, kind); break;
    case 22: draw_flying_model(s); break;
    case 23: draw_direct_quads(s); break;
    case 29: draw_portal(s); break;
    case 31: draw_spider(s); break;
    case 33: draw_random_bolts(slot, s); break;
    case 38: draw_star_burst(s); break;
    case 43:
    case 54:
    case 55: draw_turning_quad(s, kind); break;
    case 45:
    case 48:
    case 56:
    case 58:
    case 59: draw_creatures(slot, s, kind); break;
    case 46: draw_vertical_bolt(slot, s); break;
    case 49: draw_star_beams(s); break;
    case 50: draw_glow_bolts(slot, s); break;
    case 52: draw_point_bolt(slot, s); break;
    case 53: draw_art_animation(s); break;
    case 57: draw_guardian(s); break;
    default: break;
  }
}

}  // namespace

}  // namespace effectpass

// The walk has no early end, so unused slots between used ones do not matter.
void draw_effect_slots() {
  for (int slot = 0; slot < kEffectSlots; ++slot) effectpass::draw_slot(slot);
}

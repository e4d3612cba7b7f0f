// The effect pass: the 300 effect slots drawn in index order after the late passes, each by its
// kind (draw_effect_slots, declared in frame_passes.h). This header holds the rules the kinds
// share; the kinds themselves live in effect_pass_missiles.cpp, effect_pass_bolts.cpp,
// effect_pass_glows.cpp, effect_pass_models.cpp and effect_pass_particles.cpp.
//
// Slot words p1..p13 are the 16-bit words after x and y (slot_value), `data` the last word. Every
// record a slot names is checked before it is read: an absent owner troop gives bolt colour 0 and
// skips the parts that need the troop, an absent listed figure is skipped, a sprite index outside
// its table, a texture that cannot be supplied or an array outside the particle pool draws nothing.
#pragma once

#include <cstdint>

#include "battle/control/particle_pool.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/troop_records.h"
#include "platform/d3d/texture.h"
#include "view/effect_pass_calls.h"

namespace effectpass {

// A point on the view (screen pixels).
struct Point {
  int32_t x, y;
};

// Slot word pn (1..13) and the data word.
int32_t p(const EffectSlot& s, int n);
int32_t data(const EffectSlot& s);
// The slot's position on the view.
Point view_point(const EffectSlot& s);

// Direct3D drawing is available.
bool three_d();
void open_pass();
void close_pass();
// -m <= X < screen width + m and -m <= Y < screen height + m.
bool on_screen(Point v, int32_t m);
// -10 < X < screen width and -10 <= Y < screen height (the models' and glows' test).
bool near_screen(Point v);

// The owner troop of word p10, null when absent.
const Troop* owner(const EffectSlot& s);
// Bolt colour index: 1 for an owner of side 4, else 0 (also without an owner).
int32_t owner_colour(const EffectSlot& s);

// The seed of slot's bolts this frame: game clock tenths / 4 + the slot index.
uint32_t bolt_seed(int slot);
// A bolt from a to b; `lights` runs between its start and its drawing.
template <class Lights>
void bolt(int slot, Point a, Point b, int32_t thickness, int32_t spread, int32_t colourIndex, uint32_t glow,
          Lights lights) {
  const int32_t count = call_start_lightning(a.x, a.y, b.x, b.y, thickness, spread, bolt_seed(slot));
  lights();
  call_draw_lightning(a.x, a.y, b.x, b.y, count, colourIndex, glow);
}
// Adds 1 to ambience counter 2 when the point lies on the screen.
void count_end(Point v);

// A cell and a figure standing in it.
struct Member {
  int32_t figure = 0;
  int32_t col = 0, row = 0;
  bool found = false;
};
// A random member of the troop and its cell: figure rand() % n of the list when it has n > 1
// figures, else its first. Not found when the troop, the figure or its cell is missing.
Member random_member(int troop);
// The cell's point jittered by rand() % 43 on x, then on y (map pixels).
Point jittered_cell_point(int32_t col, int32_t row);
// Figure f's point on the view (kinds 49, 50, 57); with its pixel offset taken off when asked.
// False for an absent figure.
bool figure_point(int32_t figure, bool withOffset, Point* out);
// The 16-bit figure indices of a list slot (p3 of them in data), null outside the particle pool.
const les16* figure_list(const EffectSlot& s, int32_t* count);
// The slot's particle array, null when there is none.
const Particle* particles(const EffectSlot& s, int32_t* count);

// A texture of the cache and its size S; a data id n >= 0 is the cache id n + 999.
plat::d3d::Texture* cache_texture(int32_t id, int32_t* size);
int32_t data_texture_id(int32_t value);
// The sprite quad at v with the texture and scale given and the rotations spriteQuadState holds,
// alpha-blended.
void sprite_quad(Point v, plat::d3d::Texture* texture, float scale, uint16_t colour = 0xFFFF);

// The kinds, by file.
void draw_missile(int slot, const EffectSlot& s, int kind);    // 1, 8
void draw_dot(const EffectSlot& s);                            // 3, 10
void draw_textured_missile(const EffectSlot& s, int kind);     // 4, 5, 18, 19
void draw_animation(const EffectSlot& s);                      // 2
void draw_centre_and_parts(const EffectSlot& s);               // 15
void draw_art_animation(const EffectSlot& s);                  // 53
void draw_turning_quad(const EffectSlot& s, int kind);         // 43, 54, 55
void draw_target_bolt(int slot, EffectSlot& s);                // 6
void draw_point_bolt(int slot, const EffectSlot& s);           // 52
void draw_random_bolts(int slot, const EffectSlot& s);         // 33
void draw_turning_bolts(int slot, const EffectSlot& s);        // 11
void draw_vertical_bolt(int slot, const EffectSlot& s);        // 46
void draw_glow_bolts(int slot, const EffectSlot& s);           // 50
void draw_star_burst(const EffectSlot& s);                     // 38
void draw_star_beams(const EffectSlot& s);                     // 49
void draw_guardian(const EffectSlot& s);                       // 57
void draw_flying_model(const EffectSlot& s);                   // 22
void draw_portal(const EffectSlot& s);                         // 29
void draw_spider(const EffectSlot& s);                         // 31
void draw_creatures(int slot, const EffectSlot& s, int kind);  // 45, 48, 56, 58, 59
void draw_direct_quads(const EffectSlot& s);                   // 23
void draw_smoke(const EffectSlot& s);                          // 16
void draw_particle_effect(const EffectSlot& s, int kind);      // 17, 24, 25, 27, 42
void draw_simple_particles(const EffectSlot& s, int kind);     // 13, 20, 28, 51

}  // namespace effectpass
